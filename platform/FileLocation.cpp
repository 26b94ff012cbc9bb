#include "platform/FileLocation.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace platform
{

namespace
{

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// The owned folder: its absolute path and the descriptor its owner holds (-1: none). A fork takes the mutex, so
// the child finds both whole.
std::mutex g_ownedMutex;
std::string g_ownedPath;
int g_ownedFd = -1;

void ForgetInChild()
{
    g_ownedFd = -1; // the descriptor is the owner's; it closes its copy in the child itself
    g_ownedMutex.unlock();
}

void WatchForks()
{
    static const bool watching =
        ::pthread_atfork([] { g_ownedMutex.lock(); }, [] { g_ownedMutex.unlock(); }, &ForgetInChild) == 0;
    (void)watching;
}

//! path made absolute (against the working folder) and lexically normal, without a final "/" (but "/" itself).
std::string AbsolutePath(const std::string& path)
{
    std::filesystem::path absolute(path);
    if (absolute.is_relative())
    {
        std::error_code error;
        absolute = std::filesystem::current_path(error) / absolute;
    }
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

//! When absolute is the owned folder or lies below it: true, fd a new open file of the owned folder (not the
//! owner's, whose lock it would share) and below the path's part below it ("" for the folder itself).
bool OpenOwnedFolder(const std::string& absolute, int& fd, std::string& below)
{
    const std::lock_guard<std::mutex> guard(g_ownedMutex);
    if (g_ownedFd < 0)
        return false;
    if (absolute != g_ownedPath)
    {
        const std::string prefix = g_ownedPath == "/" ? g_ownedPath : g_ownedPath + "/";
        if (absolute.compare(0, prefix.size(), prefix) != 0)
            return false;
        below = absolute.substr(prefix.size());
    }
    fd = ::openat(g_ownedFd, ".", kFolderFlags);
    return true;
}

int OpenSubfolder(int parent, const std::string& name, FileLocation::Use use)
{
    const int flags = kFolderFlags | (use == FileLocation::Use::Read ? 0 : O_NOFOLLOW);
    int fd = ::openat(parent, name.c_str(), flags);
    if (fd < 0 && errno == ENOENT && use == FileLocation::Use::WriteCreatingFolders &&
        (::mkdirat(parent, name.c_str(), 0777) == 0 || errno == EEXIST))
        fd = ::openat(parent, name.c_str(), flags);
    return fd;
}

//! Closes fd, keeping errno.
void CloseQuietly(int fd)
{
    const int why = errno;
    if (fd >= 0)
        ::close(fd);
    errno = why;
}

int OpenByPath(const std::string& absolute, FileLocation::Use use)
{
    if (use == FileLocation::Use::WriteCreatingFolders)
    {
        std::error_code ignored; // the open says whether the folder is there
        std::filesystem::create_directories(absolute, ignored);
    }
    return ::open(absolute.c_str(), kFolderFlags);
}

} // namespace

FileLocation::FileLocation(const std::string& path, Use use)
{
    const std::string absolute = AbsolutePath(path);
    const std::size_t slash = absolute.rfind('/');
    m_name = absolute.substr(slash + 1);
    m_folder = OpenFolder(slash == 0 ? "/" : absolute.substr(0, slash), use);
}

FileLocation::~FileLocation()
{
    CloseQuietly(m_folder);
}

int FileLocation::OpenFolder(const std::string& path, Use use)
{
    const std::string absolute = AbsolutePath(path);
    int fd = -1;
    std::string below;
    if (!OpenOwnedFolder(absolute, fd, below))
        return OpenByPath(absolute, use);
    std::size_t start = 0;
    while (fd >= 0 && start < below.size())
    {
        const std::size_t end = below.find('/', start);
        const std::size_t length = (end == std::string::npos ? below.size() : end) - start;
        const int next = OpenSubfolder(fd, below.substr(start, length), use);
        CloseQuietly(fd);
        fd = next;
        start += length + 1;
    }
    return fd;
}

void FileLocation::OwnFolder(const std::string& folder, int folderFd)
{
    WatchForks();
    const std::string absolute = AbsolutePath(folder);
    const std::lock_guard<std::mutex> guard(g_ownedMutex);
    g_ownedPath = absolute;
    g_ownedFd = folderFd;
}

void FileLocation::ForgetOwnedFolder(int folderFd)
{
    const std::lock_guard<std::mutex> guard(g_ownedMutex);
    if (g_ownedFd != folderFd)
        return;
    g_ownedFd = -1;
    g_ownedPath.clear();
}

} // namespace platform
