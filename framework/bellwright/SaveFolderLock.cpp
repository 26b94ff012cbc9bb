#include "framework/bellwright/SaveFolderLock.h"

#include "framework/services/CGameLog.h"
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

int OpenFolder(const std::string& path, std::string& fault)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fault = std::strerror(errno);
    return fd;
}

//! Never through a link, and never waiting on a FIFO that stands under that name.
int OpenLockFile(const std::string& path, std::string& fault)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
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
    std::string folderFault;
    const Result onFolder = Lock(OpenFolder(folderPath, folderFault), folderFault);
    if (onFolder != Result::Impossible)
        return onFolder;

    const std::string filePath = platform::ResolvePath(folder + kFileName);
    std::string fileFault;
    const Result onFile = Lock(OpenLockFile(filePath, fileFault), fileFault);
    if (onFile == Result::Impossible)
        m_failure = folderPath + ": " + folderFault + "; " + filePath + ": " + fileFault;
    else if (onFile == Result::Taken)
        CGameLog::Instance()->Info("The save folder itself cannot be locked (" + folderFault + "): " + filePath +
                                   " carries its lock");
    return onFile;
}

SaveFolderLock::Result SaveFolderLock::Lock(int fd, std::string& fault)
{
    if (fd < 0)
        return Result::Impossible;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        Hold(fd);
        return Result::Taken;
    }
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK)
        return Result::HeldElsewhere;
    fault = std::strerror(why);
    return Result::Impossible;
}

void SaveFolderLock::Hold(int fd)
{
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    m_fd = fd;
    m_nextHeld = g_firstHeld;
    g_firstHeld = this;
}

void SaveFolderLock::Release()
{
    if (m_fd < 0)
        return;
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    SaveFolderLock** link = &g_firstHeld;
    while (*link != this)
        link = &(*link)->m_nextHeld;
    *link = m_nextHeld;
    m_nextHeld = nullptr;
    ::close(m_fd);
    m_fd = -1;
}

void SaveFolderLock::ForgetInChild()
{
    // Closing only the child's copy: the lock stays with the parent's descriptor (an unlock would free it).
    for (SaveFolderLock* lock = g_firstHeld; lock;)
    {
        SaveFolderLock* next = lock->m_nextHeld;
        ::close(lock->m_fd);
        lock->m_fd = -1;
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
