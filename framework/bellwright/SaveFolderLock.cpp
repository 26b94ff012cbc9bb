#include "framework/bellwright/SaveFolderLock.h"

#include "framework/services/CGameLog.h"
#include "platform/FileLocation.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace
{

// The locks this process holds, linked through m_nextHeld. A fork takes the mutex, so the child finds the list
// whole.
std::mutex g_heldMutex;
SaveFolderLock* g_firstHeld = nullptr;

//! Never through a link, and never waiting on a FIFO that stands under that name.
int OpenLockFile(int folderFd, std::string& fault)
{
    const int fd =
        ::openat(folderFd, SaveFolderLock::kFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        fault = std::strerror(errno);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        return fd;
    ::close(fd);
    fault = "not a regular file";
    return -1;
}

//! Whether a failed flock of a folder (errno why) means that the file system cannot lock a folder opened for
//! reading at all, whoever tries: NFS answers EBADF, as it turns flock into a write lock on the server. Every
//! other failure (no locks left, a permission) may pass or hit another copy differently, so it takes no lock.
bool FileSystemCannotLockFolders(int why)
{
    return why == EBADF || why == EOPNOTSUPP;
}

//! A lock on the whole file open as fd, held by that open file as a flock is (a write lock, which is what NFS
//! makes of a flock anyway); errno says why it was not taken.
bool LockWholeFile(int fd)
{
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

} // namespace

SaveFolderLock::~SaveFolderLock()
{
    Release();
}

SaveFolderLock::Result SaveFolderLock::Acquire(const std::string& folder)
{
    Release();
    m_failure.clear();
    if (!WatchForks())
    {
        m_failure = "child processes would keep the lock";
        return Result::Impossible;
    }
    const std::string folderPath = platform::ResolvePath(folder);
    const int folderFd = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
    {
        m_failure = folderPath + ": " + std::strerror(errno);
        return Result::Impossible;
    }
    if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0)
    {
        Hold(folderPath, folderFd, folderFd);
        return Result::Taken;
    }
    const int why = errno;
    if (FileSystemCannotLockFolders(why))
        return LockFileIn(folderPath, folderFd, std::strerror(why));
    ::close(folderFd);
    if (why == EWOULDBLOCK)
        return Result::HeldElsewhere;
    m_failure = folderPath + ": " + std::strerror(why);
    return Result::Impossible;
}

SaveFolderLock::Result SaveFolderLock::LockFileIn(const std::string& folder, int folderFd,
                                                  const std::string& folderFault)
{
    const std::string filePath = folder + kFileName;
    std::string fileFault;
    const int fd = OpenLockFile(folderFd, fileFault);
    if (fd >= 0 && LockWholeFile(fd))
    {
        Hold(folder, folderFd, fd);
        CGameLog::Instance()->Info("The save folder itself cannot be locked (" + folderFault + "): " + filePath +
                                   " carries its lock");
        return Result::Taken;
    }
    const int why = errno;
    if (fd >= 0)
        ::close(fd);
    ::close(folderFd);
    if (fd >= 0 && (why == EAGAIN || why == EACCES))
        return Result::HeldElsewhere;
    m_failure = folder + ": " + folderFault + "; " + filePath + ": " + (fd >= 0 ? std::strerror(why) : fileFault);
    return Result::Impossible;
}

// The owned folder is set and forgotten outside the mutex: a fork takes the owned folder's mutex before this one.
void SaveFolderLock::Hold(const std::string& folder, int folderFd, int lockFd)
{
    {
        const std::lock_guard<std::mutex> guard(g_heldMutex);
        m_folderFd = folderFd;
        m_lockFd = lockFd;
        m_nextHeld = g_firstHeld;
        g_firstHeld = this;
    }
    platform::FileLocation::OwnFolder(folder, folderFd);
}

void SaveFolderLock::Release()
{
    if (m_folderFd < 0)
        return;
    platform::FileLocation::ForgetOwnedFolder(m_folderFd);
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    SaveFolderLock** link = &g_firstHeld;
    while (*link != this)
        link = &(*link)->m_nextHeld;
    *link = m_nextHeld;
    m_nextHeld = nullptr;
    CloseDescriptors();
}

void SaveFolderLock::CloseDescriptors()
{
    if (m_lockFd != m_folderFd)
        ::close(m_lockFd);
    ::close(m_folderFd);
    m_lockFd = -1;
    m_folderFd = -1;
}

void SaveFolderLock::ForgetInChild()
{
    // Closing only the child's copy: the lock stays with the parent's descriptor (an unlock would free it).
    for (SaveFolderLock* lock = g_firstHeld; lock;)
    {
        SaveFolderLock* next = lock->m_nextHeld;
        lock->CloseDescriptors();
        lock->m_nextHeld = nullptr;
        lock = next;
    }
    g_firstHeld = nullptr;
    g_heldMutex.unlock();
}

bool SaveFolderLock::WatchForks()
{
    static const bool watching =
        ::pthread_atfork([] { g_heldMutex.lock(); }, [] { g_heldMutex.unlock(); }, &ForgetInChild) == 0;
    return watching;
}
