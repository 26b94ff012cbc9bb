#pragma once

#include <string>

namespace platform
{

// The lock that lets one process at a time own a folder. It is an advisory lock (flock) on the folder itself, so
// nothing put in the folder or taken out of it can defeat it; the system lets go of it when the process ends,
// however it ends. A file system that cannot lock a folder opened for reading at all (NFS emulates flock with write
// locks, and refuses them on a descriptor opened for reading) gets the lock on the regular file kFileName in the
// folder instead; any other failure takes no lock. A folder that the user may search and write but not read (its
// owner took the read bit) cannot be opened for a flock either: there, too, the file is locked. So that a folder lock
// and a file lock never let two copies in, a copy that locks the folder then looks for a lock on the file, and a copy
// that locks the file looks for a lock on the folder (in /proc/locks): of two copies starting at once, one sees the
// other. While it is held, the folder is the owned folder of FileLocation, which keeps its descriptors, and no child
// process keeps it alive (a started program never gets the descriptors, a forked one closes them at once).
class FolderLock
{
public:
    //! The file that carries the lock where the folder itself cannot.
    static constexpr const char* kFileName = "savefolder.lock";

    enum class Result
    {
        Taken,         //!< this object holds the lock
        HeldElsewhere, //!< another process holds it
        Impossible,    //!< no lock can be taken here; Failure() says why
    };

    FolderLock() = default;
    //! Lets go of the lock.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    //! Takes the lock of folder (which ends in a separator), letting go of any lock held before.
    Result Acquire(const std::string& folder);
    void Release();
    //! True while this object holds a lock (never in a forked child).
    bool IsHeld() const;
    //! Why the last Acquire could take no lock at all.
    const std::string& Failure() const { return m_failure; }
    //! Why the last Acquire locked the file kFileName instead of the folder; empty when it locked the folder.
    const std::string& FileLockReason() const { return m_fileLockReason; }

private:
    //! A folder that may be searched and written but not read (chmod 311) cannot be locked itself: kFileName is
    //! locked instead, and the system's table of locks says whether another copy holds the folder's own lock.
    Result LockFolderWithoutReading(const std::string& folder);
    //! Locks kFileName in the folder open as folderFd, which it takes over.
    Result LockFileIn(const std::string& folder, int folderFd, const std::string& folderFault);
    void Hold(const std::string& folder, int folderFd, int lockFd);

    int m_folderFd = -1; //!< the key of the descriptors FileLocation keeps; -1 for none
    std::string m_failure;
    std::string m_fileLockReason;
};

} // namespace platform
