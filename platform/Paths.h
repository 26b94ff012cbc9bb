#pragma once

#include <cstdio>
#include <string>

// Data paths in the code and in data files are written Windows-style ("data\\Font\\a.fnt", any letter case).
// Every file open in the system goes through ResolvePath. Every file written, created, renamed or removed goes
// through the functions below, which reach the save folder through the descriptor of the folder that was locked
// and never write through a link there (FileLocation).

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

//! What is at a path when a file is to be read from it.
enum class FileState
{
    Missing,    //!< nothing is there
    Unreadable, //!< something is there, but not a regular file that can be read (a folder, a FIFO, a device, no
                //!< read permission)
    Read        //!< a regular file, read
};

//! Opens path (resolved) as a stdio file with mode "r", "rb", "r+", "rb+", "a", "ab", "w" or "wb", but only when
//! it is a regular file (or, for "a" and "w", missing and so created): a FIFO, a device or a folder is never opened
//! in a way that could block or read without end, and a file is never opened for writing through a link. Null
//! otherwise, errno telling why (EINVAL for a file that is not regular, ELOOP for a link).
std::FILE* OpenRegularFile(const std::string& path, const char* mode);

//! The regular file at path (resolved) read whole into data; data is left empty unless the result is Read.
FileState ReadRegularFile(const std::string& path, std::string& data);

//! Writes data to a temporary file beside path ("<name>.tmp-" and six random letters), flushes it and renames it
//! over path, replacing whatever stood there (a link as a link); false on any failure, leaving the old file whole,
//! errno telling why.
bool WriteFileAtomically(const std::string& path, const std::string& data);

//! Makes the missing folders of path's folder; false with errno when that folder cannot be reached.
bool CreateFolderOf(const std::string& path);

//! Removes the file (or link) at path; false with errno when it cannot.
bool RemoveFile(const std::string& path);

//! Renames the file at from (resolved) to the path to as it stands, replacing what is there; false with errno.
bool RenameFile(const std::string& from, const std::string& to);

//! Removes from folder (not from its sub-folders) the temporary files that writes cut short left behind; returns
//! how many. Only the one process that writes into the folder may call it.
int RemoveTemporaryFiles(const std::string& folder);

} // namespace platform
