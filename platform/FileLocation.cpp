#include "platform/FileLocation.h"

#include "platform/TextHelpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform
{

namespace
{

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

struct SOwnedFolder
{
    std::string path; //!< absolute
    int folderFd = -1;
    int lockFd = -1; //!< folderFd or a descriptor of its own
};

// The folders handed over, the last one the owned folder. A fork takes the mutex, so the child finds the list
// whole.
std::mutex g_ownedMutex;
std::vector<SOwnedFolder> g_owned;

std::mutex g_reporterMutex;
std::function<void(const std::string&)> g_linkReporter;

void CloseOwnedInChild()
{
    // Only the child's copies close: the lock stays with the parent's descriptor (an unlock would free it).
    for (const SOwnedFolder& owned : g_owned)
    {
        if (owned.lockFd != owned.folderFd)
            ::close(owned.lockFd);
        ::close(owned.folderFd);
    }
    g_owned.clear();
    g_ownedMutex.unlock();
}

void WatchForks()
{
    static const bool watching =
        ::pthread_atfork([] { g_ownedMutex.lock(); }, [] { g_ownedMutex.unlock(); }, &CloseOwnedInChild) == 0;
    (void)watching;
}

void ReportRefusedLink(const std::string& text)
{
    thread_local bool reporting = false; // the reporter's own writes may meet a refused link again
    if (reporting)
        return;
    std::function<void(const std::string&)> reporter;
    {
        const std::lock_guard<std::mutex> guard(g_reporterMutex);
        reporter = g_linkReporter;
    }
    if (!reporter)
        return;
    reporting = true;
    reporter(text);
    reporting = false;
}

//! Closes fd, keeping errno.
void CloseQuietly(int fd)
{
    const int why = errno;
    if (fd >= 0)
        ::close(fd);
    errno = why;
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

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

//! Whether the link name in folderFd may be followed: it belongs to the user running the game or to the folder's
//! owner. path names it for the report.
FileLocation::Link JudgeLinkAt(int folderFd, const std::string& name, const std::string& path)
{
    struct stat link;
    if (::fstatat(folderFd, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode))
        return FileLocation::Link::None;
    struct stat folder;
    if (link.st_uid == ::geteuid() || (::fstat(folderFd, &folder) == 0 && link.st_uid == folder.st_uid))
        return FileLocation::Link::Followed;
    ReportRefusedLink("The link " + path + " belongs to user " + std::to_string(link.st_uid) +
                      ", neither the user running the game nor the owner of its folder: it counts as missing");
    return FileLocation::Link::Refused;
}

//! When absolute is the owned folder or lies below it: true, fd a new descriptor of the owned folder, ownedPath
//! its path and below the path's part below it ("" for the folder itself).
bool OpenOwnedFolder(const std::string& absolute, int& fd, std::string& ownedPath, std::string& below)
{
    const std::lock_guard<std::mutex> guard(g_ownedMutex);
    if (g_owned.empty())
        return false;
    ownedPath = g_owned.back().path;
    if (absolute != ownedPath)
    {
        const std::string prefix = JoinPath(ownedPath, "");
        if (absolute.compare(0, prefix.size(), prefix) != 0)
            return false;
        below = absolute.substr(prefix.size());
    }
    fd = ::openat(g_owned.back().folderFd, ".", kFolderFlags);
    return true;
}

int OpenSubfolder(int parent, const std::string& name, const std::string& path, FileLocation::Use use)
{
    int fd = ::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW);
    if (fd >= 0 || errno != ENOTDIR)
    {
        if (fd < 0 && errno == ENOENT && use == FileLocation::Use::CreatingFolders &&
            (::mkdirat(parent, name.c_str(), 0777) == 0 || errno == EEXIST))
            fd = ::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW);
        return fd;
    }
    switch (JudgeLinkAt(parent, name, path))
    {
    case FileLocation::Link::Followed:
        return ::openat(parent, name.c_str(), kFolderFlags);
    case FileLocation::Link::Refused:
        // Counts as missing: a writer that makes folders puts one in the link's place.
        if (use == FileLocation::Use::CreatingFolders && ::unlinkat(parent, name.c_str(), 0) == 0 &&
            ::mkdirat(parent, name.c_str(), 0777) == 0)
            return ::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW);
        errno = ENOENT;
        return -1;
    case FileLocation::Link::None:
        break;
    }
    errno = ENOTDIR;
    return -1;
}

int OpenByPath(const std::string& absolute, FileLocation::Use use)
{
    if (use == FileLocation::Use::CreatingFolders)
    {
        std::error_code ignored; // the open says whether the folder is there
        std::filesystem::create_directories(absolute, ignored);
    }
    return ::open(absolute.c_str(), kFolderFlags);
}

//! The parts of a relative path between its "/".
std::vector<std::string> SplitBelow(const std::string& below)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < below.size())
    {
        const std::size_t end = below.find('/', start);
        const std::size_t length = (end == std::string::npos ? below.size() : end) - start;
        parts.push_back(below.substr(start, length));
        start += length + 1;
    }
    return parts;
}

} // namespace

FileLocation::FileLocation(const std::string& path, Use use)
    : m_path(path)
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

FileLocation::Link FileLocation::JudgeLink() const
{
    return m_folder < 0 ? Link::None : JudgeLinkAt(m_folder, m_name, m_path);
}

int FileLocation::OpenFolder(const std::string& path, Use use)
{
    const std::string absolute = AbsolutePath(path);
    int fd = -1;
    std::string ownedPath;
    std::string below;
    if (!OpenOwnedFolder(absolute, fd, ownedPath, below))
        return OpenByPath(absolute, use);
    std::string reached = ownedPath;
    for (const std::string& part : SplitBelow(below))
    {
        if (fd < 0)
            break;
        reached = JoinPath(reached, part);
        const int next = OpenSubfolder(fd, part, reached, use);
        CloseQuietly(fd);
        fd = next;
    }
    return fd;
}

bool FileLocation::ResolveBelowOwnedFolder(const std::string& path, std::string& resolved)
{
    int fd = -1;
    std::string ownedPath;
    std::string below;
    if (!OpenOwnedFolder(AbsolutePath(path), fd, ownedPath, below))
        return false;
    resolved = ownedPath;
    for (const std::string& part : SplitBelow(below))
    {
        std::string name = part;
        struct stat info;
        if (fd >= 0 && ::fstatat(fd, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
            !FindIgnoringCase(fd, part, name))
            name = part; // nothing matches: the exact name, so that opening it fails as it should
        resolved = JoinPath(resolved, name);
        const int next = fd < 0 ? -1 : OpenSubfolder(fd, name, resolved, Use::Existing);
        CloseQuietly(fd);
        fd = next;
    }
    CloseQuietly(fd);
    if (!path.empty() && path.back() == '/' && resolved.back() != '/')
        resolved += '/';
    return true;
}

std::vector<std::string> FileLocation::ListNames(int folderFd)
{
    std::vector<std::string> names;
    const int listing = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir)
    {
        CloseQuietly(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool FileLocation::FindIgnoringCase(int folderFd, const std::string& name, std::string& found)
{
    bool any = false;
    for (const std::string& entry : ListNames(folderFd))
    {
        // The smallest name wins, so the choice does not depend on the order of the listing.
        if (EqualIgnoringCase(entry, name) && (!any || found.compare(entry) > 0))
        {
            found = entry;
            any = true;
        }
    }
    return any;
}

void FileLocation::OwnFolder(const std::string& folder, int folderFd, int lockFd)
{
    WatchForks();
    const std::lock_guard<std::mutex> guard(g_ownedMutex);
    g_owned.push_back(SOwnedFolder{AbsolutePath(folder), folderFd, lockFd});
}

void FileLocation::ReleaseFolder(int folderFd)
{
    const std::lock_guard<std::mutex> guard(g_ownedMutex);
    for (auto owned = g_owned.begin(); owned != g_owned.end(); ++owned)
    {
        if (owned->folderFd != folderFd)
            continue;
        if (owned->lockFd != owned->folderFd)
            ::close(owned->lockFd);
        ::close(owned->folderFd);
        g_owned.erase(owned);
        return;
    }
}

bool FileLocation::Holds(int folderFd)
{
    const std::lock_guard<std::mutex> guard(g_ownedMutex);
    for (const SOwnedFolder& owned : g_owned)
    {
        if (owned.folderFd == folderFd)
            return true;
    }
    return false;
}

void FileLocation::SetLinkReporter(std::function<void(const std::string&)> reporter)
{
    const std::lock_guard<std::mutex> guard(g_reporterMutex);
    g_linkReporter = std::move(reporter);
}

} // namespace platform
