#pragma once

#include <string>

// One copy of the game at a time owns a save folder: two copies saving into one folder would each write over
// what the other saved. The owner holds an advisory lock (flock) on the folder itself, so nothing put in the
// folder or taken out of it can defeat the lock; the system lets go of it when the process ends, however it
// ends. A file system that cannot lock a folder opened for reading (NFS emulates flock with write locks) gets
// the lock on the regular file "savefolder.lock" in the folder instead.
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
    bool IsHeld() const { return m_fd >= 0; }
    //! Why the last Acquire could take no lock at all.
    const std::string& Failure() const { return m_failure; }

private:
    //! Locks the open descriptor fd (-1: opening failed, fault says why); fault says why no lock was taken.
    Result Lock(int fd, std::string& fault);
    void Hold(int fd);
    void Release();
    //! In a child process just forked: closes its copies of the descriptors of every held lock.
    static void ForgetInChild();
    //! Makes every fork from now on call ForgetInChild in the child. False when the system refuses.
    static bool WatchForks();

    int m_fd = -1;                        //!< the locked folder or file; -1 for none
    SaveFolderLock* m_nextHeld = nullptr; //!< the next lock this process holds
    std::string m_failure;
};
