#include "platform/FolderLock.h"

#include "platform/FileLocation.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

//! Whether another open file holds a lock on the regular file kFileName in the folder open as folderFd: a copy of
//! the game that cannot read the folder locks that file instead of the folder.
bool LockFileHeldElsewhere(int folderFd)
{
    const int fd = ::openat(folderFd, FolderLock::kFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const bool held = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fcntl(fd, F_OFD_GETLK, &whole) == 0 &&
                      whole.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

//! Whether some process holds a flock on the file (the folder) described by info, as the system's table of locks
//! lists it ("<id>: [-> ]FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> <start> <end>", numbers of the device
//! in hexadecimal); false with errno when the table cannot be read. The one way to learn of a folder's lock
//! without being allowed to open the folder for reading.
bool ReadFlockListedFor(const struct stat& info, bool& listed)
{
    std::FILE* table = std::fopen("/proc/locks", "re");
    if (!table)
        return false;
    listed = false;
    char line[256];
    while (!listed && std::fgets(line, sizeof line, table))
    {
        const char* kind = std::strstr(line, "FLOCK ");
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long long inode = 0;
        listed = kind && std::sscanf(kind, "FLOCK %*s %*s %*d %x:%x:%llu", &major, &minor, &inode) == 3 &&
                 major == major(info.st_dev) && minor == minor(info.st_dev) && inode == info.st_ino;
    }
    const bool read = !std::ferror(table);
    std::fclose(table);
    return read;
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
    if (folderFd < 0 && errno == EACCES)
        return LockFolderWithoutReading(folderPath);
    if (folderFd < 0)
    {
        m_failure = folderPath + ": " + std::strerror(errno);
        return Result::Impossible;
    }
    if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0)
    {
        // Taken before looking, as the copy that locks the file looks after taking: one of two sees the other.
        if (LockFileHeldElsewhere(folderFd))
        {
            ::close(folderFd);
            return Result::HeldElsewhere;
        }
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

FolderLock::Result FolderLock::LockFolderWithoutReading(const std::string& folder)
{
    const std::string readFault = std::strerror(EACCES);
    const int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (folderFd < 0 || ::fstat(folderFd, &info) != 0)
    {
        m_failure = folder + ": " + std::strerror(errno);
        if (folderFd >= 0)
            ::close(folderFd);
        return Result::Impossible;
    }
    const Result result = LockFileIn(folder, folderFd, readFault);
    if (result != Result::Taken)
        return result;
    bool folderLocked = false;
    if (ReadFlockListedFor(info, folderLocked) && !folderLocked)
        return Result::Taken;
    const std::string why = folderLocked ? std::string() : std::strerror(errno);
    Release();
    if (folderLocked)
        return Result::HeldElsewhere;
    m_failure = folder + ": " + readFault + "; the system's locks cannot be read: " + why;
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
