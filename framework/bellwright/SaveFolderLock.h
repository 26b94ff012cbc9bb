#pragma once

#include <string>

// One copy of the game at a time owns a save folder: two copies saving into one folder would each write over
// what the other saved. The owner holds an advisory lock on a file in the folder; the system lets go of it when
// the process ends, however it ends.

class SaveFolderLock
{
public:
    //! The file in the save folder that carries the lock.
    static constexpr const char* kFileName = "savefolder.lock";

    SaveFolderLock() = default;
    //! Lets go of the lock.
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    //! Takes the lock of folder (which ends in a separator). False only when another process holds it; a lock
    //! file that cannot be made or locked is logged and the folder counts as free, since nothing shows that
    //! another copy uses it.
    bool Acquire(const std::string& folder);
    //! True while this object holds a lock.
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1; //!< the open lock file; -1 for none
};
