#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Data paths in the code and in data files are written Windows-style ("data\\Font\\a.fnt", any letter case).
// Every file open in the system goes through ResolvePath. Every file below the save folder is read, written,
// checked (identity, access, a free name, a listing), created, renamed and removed through the functions below and
// platform/FileIdentity.h, and so is every file the game writes anywhere. Below the save folder they reach every
// file through the descriptor of the folder that was locked, letter-case lookups included (FileLocation).
// Links go by their owner everywhere: one that belongs to the user running the game or to root is followed, for
// reading and writing alike (the link that was judged is the one read and followed); any other, the folder owner's
// included, counts as missing (the link reporter hears of it), and a write replaces that link, never its target.
// Nothing replaces a character or block device, a FIFO or a socket, and nothing the game saves goes into one: only
// a log is written into a character device or a FIFO as it stands (a log to /dev/null), and never waits on it.

namespace platform
{

//! "\\" becomes "/"; when the exact path does not exist, each component is looked up ignoring letter case. Below
//! the save folder the lookup runs inside the locked folder, component by component, and the path it returns is
//! absolute; a folder that cannot be listed keeps the exact name. Returns the path to open (the normalised one
//! when nothing matches, so the open fails as it should).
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
//! it is a regular file (or, for "a" and "w", missing and so created, or a character device or a FIFO with a reader,
//! written as it stands and without waiting: a write that would have to wait fails with EAGAIN): a FIFO, a device or
//! a folder is never opened in a way that could block or read without end. Null otherwise, errno telling why (EINVAL
//! for a file that is not regular, ENOENT for a link not followed, ENXIO for a FIFO without a reader).
std::FILE* OpenRegularFile(const std::string& path, const char* mode);

//! The regular file at path (resolved) read whole into data; data is left empty unless the result is Read.
FileState ReadRegularFile(const std::string& path, std::string& data);

//! Writes data to a temporary file beside path, flushes it and renames it over path, replacing the regular file or
//! the link not followed that stood there, or nothing (only that one: what another puts there meanwhile stays). A
//! link followed has its target written so. A device, a FIFO or a socket is left alone and takes nothing (ENOTSUP):
//! what is saved must be there to read back, and a FIFO's reader could hold the game. False on any failure, leaving
//! the old file whole, errno telling why.
//! The temporary file is hidden and marked as the game's own: "." + name + ".oak-" + six random letters.
bool WriteFileAtomically(const std::string& path, const std::string& data);

//! Appends data to the file at path (resolved), opened for this alone as OpenRegularFile opens it with "ab": a
//! regular file (created when missing), or a character device or a FIFO, which never makes the caller wait. False
//! with errno when not all of data went in: EAGAIN when the rest would have to wait (a FIFO whose reader does not
//! keep up), ENXIO for a FIFO without a reader, EPIPE for one whose reader went away (see IgnoreBrokenPipes).
bool AppendToFile(const std::string& path, const std::string& data);

//! Makes the missing folders of path's folder; false with errno when that folder cannot be reached.
bool CreateFolderOf(const std::string& path);

//! Makes the folder path (resolved) with mode (less the umask) and its missing folders; true when it is a folder.
bool CreateFolder(const std::string& path, unsigned mode);

//! Whether path (resolved) is a folder that can be reached.
bool IsFolder(const std::string& path);

//! Whether anything stands at path exactly as it is written (no letter-case lookup), a link taken as it is.
bool PathExists(const std::string& path);

//! The names in the folder at path (resolved), without "." and ".."; none when it cannot be listed.
std::vector<std::string> ListFolder(const std::string& path);

//! Why a new file cannot be created at path (resolved) and written; empty when it can. Whatever stood there before,
//! other than a folder, is removed first (a link as a link: its target is never touched), and so is the new file.
std::string FindFileCreationFault(const std::string& path);

//! Removes the file (or link) at path; false with errno when it cannot.
bool RemoveFile(const std::string& path);

//! Renames the file at from (resolved) to the path to as it stands, replacing a regular file or a link (as a link)
//! there; false with errno (EEXIST for a device, a FIFO or a socket, which is left alone).
bool RenameFile(const std::string& from, const std::string& to);

//! Removes from folder (not from its sub-folders) the temporary files that WriteFileAtomically cut short left
//! behind, and nothing else; returns how many. Only the temporary files of the names the game saves in folder are
//! its own (isSavedHere says which): a user's file that looks like one ("." + name + ".oak-" + six letters) stays.
//! Only the one process that writes into the folder may call it.
int RemoveTemporaryFiles(const std::string& folder, const std::function<bool(const std::string&)>& isSavedHere);

//! Called with the text of a warning for every link that is not followed (the empty function: no one). The
//! reporter may write files itself: a link it meets meanwhile is not reported again.
void SetLinkReporter(std::function<void(const std::string&)> reporter);

} // namespace platform
