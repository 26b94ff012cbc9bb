#pragma once

#include <string>

// The save folder: the first application-data folder in which the game can create a file. The three shell folders
// tried, in this order, are the user's roaming application data, $XDG_DATA_HOME (default ~/.local/share); the
// application data of all users, /var/games; and the user's local application data, $XDG_STATE_HOME (default
// ~/.local/state). The user's own two are created when missing, as the XDG rules say; the machine-wide one never
// is. Every file is reached through platform/Paths.h.

constexpr int CSIDL_APPDATA = 0x1A;        //!< the user's roaming application data
constexpr int CSIDL_COMMON_APPDATA = 0x23; //!< application data of all users
constexpr int CSIDL_LOCAL_APPDATA = 0x1C;  //!< the user's local application data

//! The first writable of the three shell folders followed by subPath (e.g. "Maker\\Product\\"), ending in "/";
//! when none is, logs a warning and returns fallback ending in "/" ("./" for "." or the empty text). Every folder
//! passed over is logged with the reason.
std::string FindSaveFolder(const std::string& subPath, const std::string& fallback);

//! The shell folder + "/" + subPath + "/" with every level of subPath created; empty when the shell folder is
//! unknown, or does not exist and is not the user's own or cannot be created.
std::string GetShellFolderPath(int folderId, std::string subPath);

//! The shell folder's location on this platform, whether it exists or not; empty when it cannot be told.
std::string GetShellFolderBase(int folderId);

//! Points the machine-wide folder (CSIDL_COMMON_APPDATA, "/var/games") elsewhere; the empty text restores it.
//! For tests, which must not write to system folders.
void SetCommonDataFolder(const std::string& folder);

//! Why folder cannot take the game's files; empty when a test file "writetest.dat" could be created there anew
//! (never through a link) and written (platform::FindFileCreationFault, which removes it again).
std::string GetFolderWriteFault(const std::string& folder);

//! path with a final "/", each of its levels created where missing (folders that exist with another letter
//! case are used as they are).
std::string CreateFolderPath(const std::string& path);
