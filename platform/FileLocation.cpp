#include "platform/FileLocation.h"

#include "platform/TextHelpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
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

void ReportLink(const std::string& text)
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

int OpenByPath(const std::string& absolute, FileLocation::Use use)
{
    if (use == FileLocation::Use::CreatingFolders)
    {
        std::error_code ignored; // the open says whether the folder is there
        std::filesystem::create_directories(absolute, ignored);
    }
    return ::open(absolute.c_str(), kFolderFlags);
}

// Temporary files are hidden and carry the game's own mark: "." + the target's name + ".oak-" + six random letters.
// A save cut short leaves one behind, which the next start can tell from every file a user makes.
const char* const kTemporaryMarker = ".oak-";
constexpr std::size_t kRandomLength = 6;
const char* const kRandomLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

//! Makes an entry beside name under a new temporary name, which goes to temp, with make (which fails with EEXIST
//! when the name is taken); make's result, -1 with errno when nothing could be made.
int MakeUnderTemporaryName(const std::string& name, std::string& temp, const std::function<int(const char*)>& make)
{
    constexpr int kAttempts = 100;
    const std::size_t letterCount = std::strlen(kRandomLetters);
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        unsigned char random[kRandomLength];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        temp = "." + name + kTemporaryMarker;
        for (const unsigned char value : random)
            temp += kRandomLetters[value % letterCount];
        const int result = make(temp.c_str());
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    return -1;
}

// As the system's own path lookup: a chain of links longer than this is taken for a loop.
constexpr int kMostLinksFollowed = 40;

// The user running the game made the link, or root, whom every user trusts anyway; root running the game follows
// root's links only.
bool MayFollow(const struct stat& link)
{
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

void ReportRefusedLink(const std::string& path, const struct stat& link)
{
    ReportLink("The link " + path + " belongs to user " + std::to_string(link.st_uid) +
               ", neither the user running the game nor root: it counts as missing");
}

//! The link itself under name in folderFd, opened for its path only, its status going to link; -1 when no link
//! stands there.
int OpenLinkItself(int folderFd, const std::string& name, struct stat& link)
{
    const int fd = ::openat(folderFd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &link) == 0 && S_ISLNK(link.st_mode))
        return fd;
    CloseQuietly(fd);
    return -1;
}

//! The text of the link open as linkFd, read once; false with errno when it cannot be read.
bool ReadLink(int linkFd, std::string& text)
{
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = ::readlinkat(linkFd, "", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
    {
        errno = length < 0 ? errno : ENAMETOOLONG;
        return false;
    }
    text.assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

bool SameEntry(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

//! Removes the entry under name in folderFd when it is still made, keeping errno.
void RemoveIfStill(int folderFd, const std::string& name, const struct stat& made)
{
    const int why = errno;
    struct stat now;
    if (::fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameEntry(now, made))
        ::unlinkat(folderFd, name.c_str(), S_ISDIR(made.st_mode) ? AT_REMOVEDIR : 0);
    errno = why;
}

//! Puts the new entry under temp in the place of the entry old (as fstat gave it; null for none; never a folder)
//! under name in folderFd, and removes old. Whatever else stands under the name by then stays there (false, EAGAIN).
//! The new entry is removed again when it does not take the name.
bool ReplaceEntryAt(int folderFd, const std::string& name, const std::string& temp, const struct stat* old)
{
    struct stat made;
    if (::fstatat(folderFd, temp.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (old && S_ISDIR(old->st_mode))
    {
        errno = EISDIR; // as a rename answers: an exchange would put the folder aside
        RemoveIfStill(folderFd, temp, made);
        return false;
    }
    // Two names are exchanged, so that the entry taken out is checked before it is removed (or put back).
    if (::renameat2(folderFd, temp.c_str(), folderFd, name.c_str(), old ? RENAME_EXCHANGE : RENAME_NOREPLACE) != 0)
    {
        // A file system that cannot do that (NFS) has the name replaced as it stands, never a target.
        if (errno == EINVAL && ::renameat(folderFd, temp.c_str(), folderFd, name.c_str()) == 0)
            return true;
        errno = errno == EEXIST ? EAGAIN : errno;
        RemoveIfStill(folderFd, temp, made);
        return false;
    }
    if (!old)
        return true;
    struct stat out;
    if (::fstatat(folderFd, temp.c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0 && SameEntry(out, *old))
    {
        ::unlinkat(folderFd, temp.c_str(), 0);
        return true;
    }
    ::renameat2(folderFd, temp.c_str(), folderFd, name.c_str(), RENAME_EXCHANGE);
    errno = EAGAIN;
    RemoveIfStill(folderFd, temp, made);
    return false;
}

//! A new file put in the place of the link not followed under name in folderFd (link being its status), opened
//! with flags and mode; -1 with errno (EAGAIN when something else took the link's place meanwhile).
int OpenInPlaceOfLink(int folderFd, const std::string& name, const struct stat& link, int flags, mode_t mode)
{
    std::string temp;
    const int fd = MakeUnderTemporaryName(
        name, temp,
        [&](const char* made)
        { return ::openat(folderFd, made, flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode); });
    if (fd < 0 || ReplaceEntryAt(folderFd, name, temp, &link))
        return fd;
    CloseQuietly(fd);
    return -1;
}

//! A new folder put in the place of the link not followed under name in folderFd (link being its status).
bool ReplaceLinkWithFolder(int folderFd, const std::string& name, const struct stat& link)
{
    std::string temp;
    return MakeUnderTemporaryName(name, temp, [&](const char* made) { return ::mkdirat(folderFd, made, 0777); }) == 0 &&
           ReplaceEntryAt(folderFd, name, temp, &link);
}

int OpenFolderAt(const std::string& absolute, FileLocation::Use use, int& linksLeft);
int OpenBelow(int fd, const std::string& below, std::string reached, FileLocation::Use use, int& linksLeft);

//! Moves the place that held a link (its folder, name and path) to the link's text: an absolute target as any
//! path, a relative one from the link's folder.
void MoveToTarget(std::string text, int& folder, std::string& name, std::string& path, int& linksLeft)
{
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    const std::size_t slash = text.rfind('/');
    const std::string linkFolder = path.substr(0, path.rfind('/') + 1);
    path = text[0] == '/' ? text : linkFolder + text;
    name = slash == std::string::npos ? text : text.substr(slash + 1);
    if (name.empty())
        name = "."; // the link names "/"
    int next = -1;
    if (text[0] == '/')
        next = OpenFolderAt(slash == 0 ? "/" : AbsolutePath(text.substr(0, slash)), FileLocation::Use::Existing,
                            linksLeft);
    else
        next = OpenBelow(::fcntl(folder, F_DUPFD_CLOEXEC, 0),
                         slash == std::string::npos ? std::string() : text.substr(0, slash), linkFolder,
                         FileLocation::Use::Existing, linksLeft);
    CloseQuietly(folder);
    folder = next;
}

//! Opens name in folder as openat with flags and mode, never letting the system follow a link: a link met is
//! opened itself, judged, read once and its text opened in turn, the place (folder, name, path) moving to it. A
//! link not followed counts as missing; with O_PATH it is opened itself, with O_CREAT a new file takes its place.
int OpenFollowing(int& folder, std::string& name, std::string& path, int& linksLeft, int flags, mode_t mode)
{
    for (;;)
    {
        if (folder < 0)
            return -1;
        const int fd = ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
        struct stat link;
        int linkFd = fd; // O_PATH opens a link itself
        if (fd >= 0 && ((flags & O_PATH) == 0 || ::fstat(fd, &link) != 0 || !S_ISLNK(link.st_mode)))
            return fd;
        if (fd < 0)
        {
            const int why = errno;
            if (why != ELOOP)
                return -1;
            linkFd = OpenLinkItself(folder, name, link);
            if (linkFd < 0 && linksLeft-- > 0)
                continue; // the link made way for something else meanwhile: that is opened
            if (linkFd < 0)
            {
                errno = why;
                return -1;
            }
        }
        if (!MayFollow(link))
        {
            ReportRefusedLink(path, link);
            if ((flags & O_PATH) != 0)
                return linkFd;
            ::close(linkFd);
            if ((flags & O_CREAT) == 0)
            {
                errno = ENOENT;
                return -1;
            }
            const int created = OpenInPlaceOfLink(folder, name, link, flags, mode);
            if (created >= 0 || errno != EAGAIN || linksLeft-- <= 0)
                return created;
            continue; // something else took the link's place meanwhile: that is opened
        }
        std::string text;
        errno = ELOOP;
        const bool read = linksLeft-- > 0 && ReadLink(linkFd, text);
        CloseQuietly(linkFd);
        if (!read)
            return -1;
        MoveToTarget(text, folder, name, path, linksLeft);
    }
}

//! The folder name in parent (path naming it), its links judged as every file's are; with CreatingFolders a missing
//! folder, or a link not followed, gives way to a new folder. -1 with errno (ENOENT for a link not followed).
int OpenSubfolder(int parent, const std::string& name, const std::string& path, FileLocation::Use use, int& linksLeft)
{
    constexpr int kAttempts = 3; // others may change what stands under the name meanwhile
    const bool creating = use == FileLocation::Use::CreatingFolders;
    int folder = ::fcntl(parent, F_DUPFD_CLOEXEC, 0);
    std::string entry = name;
    std::string entryPath = path;
    int result = -1;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        const int fd = OpenFollowing(folder, entry, entryPath, linksLeft, O_PATH, 0);
        struct stat info;
        if (fd < 0)
        {
            if (errno != ENOENT || !creating || folder < 0 ||
                (::mkdirat(folder, entry.c_str(), 0777) != 0 && errno != EEXIST))
                break;
            continue;
        }
        const bool known = ::fstat(fd, &info) == 0;
        if (known && S_ISDIR(info.st_mode))
        {
            result = fd;
            break;
        }
        ::close(fd);
        const bool refusedLink = known && S_ISLNK(info.st_mode); // a link not followed counts as missing
        errno = refusedLink ? ENOENT : ENOTDIR;
        if (!refusedLink || !creating || (!ReplaceLinkWithFolder(folder, entry, info) && errno != EAGAIN))
            break;
    }
    CloseQuietly(folder);
    return result;
}

int OpenBelow(int fd, const std::string& below, std::string reached, FileLocation::Use use, int& linksLeft)
{
    for (const std::string& part : SplitBelow(below))
    {
        if (fd < 0)
            break;
        if (part.empty() || part == ".")
            continue;
        reached = JoinPath(reached, part);
        const int next = OpenSubfolder(fd, part, reached, use, linksLeft);
        CloseQuietly(fd);
        fd = next;
    }
    return fd;
}

//! The folder at absolute: below the owned folder from its descriptor, elsewhere by its path.
int OpenFolderAt(const std::string& absolute, FileLocation::Use use, int& linksLeft)
{
    int fd = -1;
    std::string ownedPath;
    std::string below;
    if (!OpenOwnedFolder(absolute, fd, ownedPath, below))
        return OpenByPath(absolute, use);
    return OpenBelow(fd, below, ownedPath, use, linksLeft);
}

} // namespace

FileLocation::FileLocation(const std::string& path, Use use) : m_path(path), m_linksLeft(kMostLinksFollowed)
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

int FileLocation::Open(int flags, unsigned mode)
{
    return OpenFollowing(m_folder, m_name, m_path, m_linksLeft, flags, mode);
}

int FileLocation::CreateTemporaryFile(int flags, unsigned mode, std::string& temp) const
{
    return MakeUnderTemporaryName(
        m_name, temp,
        [&](const char* made)
        { return ::openat(m_folder, made, flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode); });
}

std::string FileLocation::TargetOfTemporaryName(const std::string& name)
{
    const std::size_t markerLength = std::strlen(kTemporaryMarker);
    if (name.size() <= 1 + markerLength + kRandomLength || name[0] != '.')
        return std::string();
    const std::size_t marker = name.size() - markerLength - kRandomLength;
    if (name.compare(marker, markerLength, kTemporaryMarker) != 0 ||
        name.find_first_not_of(kRandomLetters, marker + markerLength) != std::string::npos)
        return std::string();
    return name.substr(1, marker - 1);
}

bool FileLocation::Replace(const std::string& temp, const struct stat* old) const
{
    return ReplaceEntryAt(m_folder, m_name, temp, old);
}

int FileLocation::OpenFolder(const std::string& path, Use use)
{
    int linksLeft = kMostLinksFollowed;
    return OpenFolderAt(AbsolutePath(path), use, linksLeft);
}

bool FileLocation::ResolveBelowOwnedFolder(const std::string& path, std::string& resolved)
{
    int fd = -1;
    std::string ownedPath;
    std::string below;
    if (!OpenOwnedFolder(AbsolutePath(path), fd, ownedPath, below))
        return false;
    resolved = ownedPath;
    int linksLeft = kMostLinksFollowed;
    for (const std::string& part : SplitBelow(below))
    {
        std::string name = part;
        struct stat info;
        if (fd >= 0 && ::fstatat(fd, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
            !FindIgnoringCase(fd, part, name))
            name = part; // nothing matches: the exact name, so that opening it fails as it should
        resolved = JoinPath(resolved, name);
        const int next = fd < 0 ? -1 : OpenSubfolder(fd, name, resolved, Use::Existing, linksLeft);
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
