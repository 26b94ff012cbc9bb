#pragma once

#include <string>

// Data paths in the code and in data files are written Windows-style ("data\\Font\\a.fnt", any letter case).
// Every file open in the system goes through ResolvePath.

namespace platform
{

//! "\\" becomes "/"; when the exact path does not exist, each component is looked up ignoring letter case.
//! Returns the path to open (the normalised one when nothing matches, so the open fails as it should).
std::string ResolvePath(const std::string& path);

//! True for a path that starts with "/" (or "\\", which becomes "/").
bool IsAbsolutePath(const std::string& path);

//! The folder of the running executable, with a final "/".
std::string ExecutableFolder();
//! Makes ExecutableFolder answer folder (which ends in "/"); the empty text brings back the real one. For tests
//! that run the game on a game folder of their own.
void SetExecutableFolder(const std::string& folder);

//! Writes data to a temporary file beside path, flushes it and renames it over path; false on any failure,
//! leaving the old file whole.
bool WriteFileAtomically(const std::string& path, const std::string& data);

} // namespace platform
