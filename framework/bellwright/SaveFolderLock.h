#pragma once

#include "platform/FolderLock.h"

#include <string>

// One copy of the game at a time owns a save folder: two copies saving into one folder would each write over
// what the other saved. The lock is platform::FolderLock's; while it is held, every file below the save folder is
// read and written through the descriptor of the folder that was locked (platform::FileLocation), even once that
// folder has been moved, and never in a folder that has taken its place under the path.

class SaveFolderLock
{
public:
    //! The file that carries the lock where the folder itself cannot.
    static constexpr const char* kFileName = platform::FolderLock::kFileName;

    using Result = platform::FolderLock::Result;

    //! Takes the lock of folder (which ends in a separator), letting go of any lock held before; logs when a file
    //! carries the lock.
    Result Acquire(const std::string& folder);
    //! True while this object holds a lock.
    bool IsHeld() const { return m_lock.IsHeld(); }
    //! Why the last Acquire could take no lock at all.
    const std::string& Failure() const { return m_lock.Failure(); }

private:
    platform::FolderLock m_lock;
};
