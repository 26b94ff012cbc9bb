#include "framework/bellwright/SaveFolderLock.h"

#include "framework/services/CGameLog.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

SaveFolderLock::~SaveFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SaveFolderLock::Acquire(const std::string& folder)
{
    const std::string path = platform::ResolvePath(folder + kFileName);
    // Never through a link, and never waiting on a FIFO that stands under that name.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        CGameLog::Instance()->Warning("Failed to lock the save folder: " + path + " cannot be made a lock file (" +
                                      std::strerror(fd < 0 ? errno : EINVAL) + ")");
        if (fd >= 0)
            ::close(fd);
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
        return true;
    }
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK)
        return false;
    CGameLog::Instance()->Warning("Failed to lock the save folder: " + std::string(std::strerror(why)) + " (" + path +
                                  ")");
    return true;
}
