#include "platform/FolderLock.h"

#include "platform/FileLocation.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform
{
namespace
{

//! Never through a link, and never waiting on a FIFO that stands under that name.
int OpenLockFile(int folderFd, std::string& fault)
{
    const int fd =
        ::openat(folderFd, FolderLock::kFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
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

FolderLock::~FolderLock()
{
    Release();
}

FolderLock::Result FolderLock::Acquire(const std::string& folder)
{
    Release();
    m_failure.clear();
    m_fileLockReason.clear();
    const std::string folderPath = ResolvePath(folder);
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

FolderLock::Result FolderLock::LockFileIn(const std::string& folder, int folderFd, const std::string& folderFault)
{
    const std::string filePath = folder + kFileName;
    std::string fileFault;
    const int fd = OpenLockFile(folderFd, fileFault);
    if (fd >= 0 && LockWholeFile(fd))
    {
        Hold(folder, folderFd, fd);
        m_fileLockReason = folderFault;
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

void FolderLock::Hold(const std::string& folder, int folderFd, int lockFd)
{
    m_folderFd = folderFd;
    FileLocation::OwnFolder(folder, folderFd, lockFd);
}

void FolderLock::Release()
{
    if (m_folderFd < 0)
        return;
    FileLocation::ReleaseFolder(m_folderFd);
    m_folderFd = -1;
}

bool FolderLock::IsHeld() const
{
    return m_folderFd >= 0 && FileLocation::Holds(m_folderFd);
}

} // namespace platform
