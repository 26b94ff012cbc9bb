#pragma once

#include <string>

// One copy of the game at a time owns a save folder: two copies saving into one folder would each write over
// what the other saved. The owner holds an advisory lock (flock) on the folder itself, so nothing put in the
// folder or taken out of it can defeat the lock; the system lets go of it when the process ends, however it
// ends. A file system that cannot lock a folder opened for reading at all (NFS emulates flock with write locks,
// and refuses them on a descriptor opened for reading) gets the lock on the regular file "savefolder.lock" in the
// folder instead; any other failure takes no lock, so that a folder lock and a file lock never both guard one
// folder.
// While the lock is held, the folder that was locked is the process's owned folder (platform::FileLocation):
// every file of the save folder is written into that folder, even once it has been moved, and never into a
// folder that has taken its place under the path.
// No child process keeps the lock alive: a started program never gets the descriptor, and a process forked
// without starting one (as SDL shows a message box) closes its copy at once.

class SaveFolderLock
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

    SaveFolderLock() = default;
    //! Lets go of the lock.
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    //! Takes the lock of folder (which ends in a separator), letting go of any lock held before.
    Result Acquire(const std::string& folder);
    //! True while this object holds a lock.
    bool IsHeld() const { return m_folderFd >= 0; }
    //! Why the last Acquire could take no lock at all.
    const std::string& Failure() const { return m_failure; }

private:
    //! Locks "savefolder.lock" in the folder open as folderFd, which it takes over.
    Result LockFileIn(const std::string& folder, int folderFd, const std::string& folderFault);
    //! Takes over the open folder and the locked descriptor (the folder's own or the lock file's).
    void Hold(const std::string& folder, int folderFd, int lockFd);
    void Release();
    //! Closes the folder and the lock's descriptors: in a child that means only its copies.
    void CloseDescriptors();
    //! In a child process just forked: closes its copies of the descriptors of every held lock.
    static void ForgetInChild();
    //! Makes every fork from now on call ForgetInChild in the child. False when the system refuses.
    static bool WatchForks();

    int m_folderFd = -1;                  //!< the locked folder; -1 for none
    int m_lockFd = -1;                    //!< the descriptor that holds the lock: m_folderFd or the lock file
    SaveFolderLock* m_nextHeld = nullptr; //!< the next lock this process holds
    std::string m_failure;
};
