#pragma once

#include "platform/FileIdentity.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// File chores of the players list and the player state files: which names can form a state file name, whether
// a file can be read, moving a damaged file aside, finding the state files present in the data folder, and telling
// whether a file still holds what a save would write. Paths are written Windows-style and resolved by the platform
// layer.

//! Why name cannot be a player's name, empty when it can: a name must be able to form a file name inside the
//! data folder, so it is not empty, not overlong, and holds no path separator, no ".." and no control character.
std::string GetPlayerNameFault(const std::string& name);

//! The suffix that follows a player's name in the name of the player's state file.
extern const char* const kStateFileSuffix;

enum class EFileAccess
{
    Missing,    //!< nothing at the path
    Unreadable, //!< something is there but it cannot be read as a file
    Readable
};

EFileAccess GetFileAccess(const std::string& path);

//! What follows the name of a file moved aside because its player's name differs only in letter case from a
//! player that stays.
extern const char* const kTwinAsideSuffix;

//! Renames a file to its name followed by suffix (then suffix + "-2", "-3", ... so that no earlier one is
//! replaced) and logs where it went. False (logged) when it could not be moved.
bool MoveFileAside(const std::string& path, const std::string& suffix = ".damaged");

//! Whether file (a name in the data folder) is the name of a player's state file: a player's name and the suffix.
bool IsStateFileName(const std::string& file);

//! The player names that the state files in folder stand for, in byte order; names that cannot be players' names
//! are left out with a log line.
std::vector<std::string> FindStateFileNames(const std::string& folder);

//! What a save knows of a file it last read or wrote: a fingerprint (a hash) of the content and the file's
//! identity on disk then. A save compares them with the fingerprint of what it would write and the identity of
//! the file there now, so that it writes only the files whose content changed, and every file that changed on
//! disk since (edited, replaced or removed). Empty when it is not known.
struct SFileMark
{
    std::size_t contentHash = 0;
    platform::FileIdentity file;
};
using FileMark = std::optional<SFileMark>;

//! The mark of the file at path as it is now; empty when it cannot be read or changes while it is read.
FileMark MarkOfFile(const std::string& path);
//! Whether the file at path is the very file marked, unchanged since, and content is what it held then.
bool StillHolds(const std::string& path, const std::string& content, const FileMark& mark);
