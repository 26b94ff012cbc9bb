#include "platform/Paths.h"

#include "platform/FileLocation.h"
#include "platform/TextHelpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform
{
namespace
{

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// The entry of folder whose name equals name ignoring ASCII letter case; when several do, the smallest name
// wins so the choice does not depend on the order of the folder listing.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool any = false;
    while (const dirent* entry = ::readdir(dir))
    {
        if (EqualIgnoringCase(entry->d_name, name) && (!any || found.compare(entry->d_name) > 0))
        {
            found = entry->d_name;
            any = true;
        }
    }
    ::closedir(dir);
    return any;
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The open(2) flags of a stdio mode; -1 for a mode not served here.
int OpenFlags(const std::string& mode)
{
    if (mode == "r" || mode == "rb")
        return O_RDONLY;
    if (mode == "a" || mode == "ab")
        return O_WRONLY | O_CREAT | O_APPEND;
    if (mode == "w" || mode == "wb")
        return O_WRONLY | O_CREAT;
    if (mode == "r+" || mode == "rb+" || mode == "r+b")
        return O_RDWR;
    return -1;
}

// Temporary files are the target's name followed by ".tmp-" and six random letters: a save cut short leaves one
// behind, which the next start can tell from every other file.
const char* const kTemporaryMarker = ".tmp-";
constexpr std::size_t kRandomLength = 6;
const char* const kRandomLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsTemporaryFileName(const std::string& name)
{
    const std::size_t markerLength = std::strlen(kTemporaryMarker);
    if (name.size() <= markerLength + kRandomLength)
        return false;
    const std::size_t marker = name.size() - markerLength - kRandomLength;
    return name.compare(marker, markerLength, kTemporaryMarker) == 0 &&
           name.find_first_not_of(kRandomLetters, marker + markerLength) == std::string::npos;
}

//! A new temporary file beside where's file, made exclusively (never through a link), readable by the owner only
//! until its mode is set; its name goes to temp. -1 with errno when none can be made.
int CreateTemporaryFile(const FileLocation& where, std::string& temp)
{
    constexpr int kAttempts = 100;
    const std::size_t letterCount = std::strlen(kRandomLetters);
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        unsigned char random[kRandomLength];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        temp = where.Name() + kTemporaryMarker;
        for (const unsigned char value : random)
            temp += kRandomLetters[value % letterCount];
        const int fd =
            ::openat(where.Folder(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

//! The mode the old file has, for the new one to keep; the usual one for a new file.
mode_t ModeToKeep(const FileLocation& where)
{
    struct stat old;
    if (::fstatat(where.Folder(), where.Name().c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string ResolvePath(const std::string& path)
{
    std::string normalised = path;
    for (char& c : normalised)
    {
        if (c == '\\')
            c = '/';
    }
    if (normalised.empty() || Exists(normalised))
        return normalised;

    const std::vector<std::string> parts = SplitComponents(normalised);
    std::string resolved = normalised[0] == '/' ? "/" : "";
    bool matching = true;
    for (std::size_t i = normalised[0] == '/' ? 1 : 0; i < parts.size(); ++i)
    {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        std::string name = part;
        if (matching && !part.empty() && part != "." && part != ".." && !Exists(Join(resolved, part)))
        {
            std::string found;
            if (FindIgnoringCase(resolved, part, found))
                name = found;
            else
                matching = false; // nothing below a missing folder can exist
        }
        resolved = Join(resolved, name);
        if (!last && (resolved.empty() || resolved.back() != '/'))
            resolved += '/';
    }
    return resolved;
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

namespace
{

std::string& ExecutableFolderOverride()
{
    static std::string folder;
    return folder;
}

std::string RealExecutableFolder()
{
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return "./";
    std::string exe(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
}

} // namespace

std::string ExecutableFolder()
{
    const std::string& folder = ExecutableFolderOverride();
    return folder.empty() ? RealExecutableFolder() : folder;
}

void SetExecutableFolder(const std::string& folder)
{
    ExecutableFolderOverride() = folder;
}

std::FILE* OpenRegularFile(const std::string& path, const char* mode)
{
    const std::string how = mode ? mode : "";
    const int flags = OpenFlags(how);
    if (flags < 0)
    {
        errno = EINVAL;
        return nullptr;
    }
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    const FileLocation where(ResolvePath(path), writing ? FileLocation::Use::Write : FileLocation::Use::Read);
    if (where.Folder() < 0)
        return nullptr;
    // Without O_NONBLOCK opening a FIFO waits for its other end; with it, writing to one without a reader fails.
    // A writer never follows a link: it would write into whatever file the link names.
    const int fd = ::openat(where.Folder(), where.Name().c_str(),
                            flags | O_NONBLOCK | O_CLOEXEC | (writing ? O_NOFOLLOW : 0), 0666);
    if (fd < 0)
        return nullptr;
    struct stat info;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // Truncated only once known to be a regular file.
    const bool truncate = (flags & O_CREAT) != 0 && (flags & O_APPEND) == 0;
    const bool ready = regular && ::fcntl(fd, F_SETFL, flags & O_APPEND) == 0 && (!truncate || ::ftruncate(fd, 0) == 0);
    std::FILE* file = ready ? ::fdopen(fd, how.c_str()) : nullptr;
    if (!file)
    {
        const int why = regular ? errno : EINVAL;
        ::close(fd);
        errno = why;
    }
    return file;
}

FileState ReadRegularFile(const std::string& path, std::string& data)
{
    data.clear();
    std::FILE* file = OpenRegularFile(path, "rb");
    if (!file)
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        data.clear();
    return failed ? FileState::Unreadable : FileState::Read;
}

bool WriteFileAtomically(const std::string& path, const std::string& data)
{
    const FileLocation where(ResolvePath(path), FileLocation::Use::Write);
    std::string temp;
    const int fd = where.Folder() < 0 ? -1 : CreateTemporaryFile(where, temp);
    if (fd < 0)
        return false;

    bool ok = ::fchmod(fd, ModeToKeep(where)) == 0;
    std::size_t written = 0;
    while (ok && written < data.size())
    {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (n == 0)
            errno = ENOSPC;
        if (ok)
            written += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // The rename replaces whatever stands under the name, a link as a link.
    ok = ok && ::renameat(where.Folder(), temp.c_str(), where.Folder(), where.Name().c_str()) == 0;
    if (!ok)
    {
        const int failure = errno;
        ::unlinkat(where.Folder(), temp.c_str(), 0);
        errno = failure;
        return false;
    }
    ::fsync(where.Folder()); // makes the rename itself survive a crash
    return true;
}

bool CreateFolderOf(const std::string& path)
{
    return FileLocation(ResolvePath(path), FileLocation::Use::WriteCreatingFolders).Folder() >= 0;
}

bool RemoveFile(const std::string& path)
{
    const FileLocation where(ResolvePath(path), FileLocation::Use::Write);
    return where.Folder() >= 0 && ::unlinkat(where.Folder(), where.Name().c_str(), 0) == 0;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    const FileLocation source(ResolvePath(from), FileLocation::Use::Write);
    const FileLocation target(to, FileLocation::Use::Write); // a name in another letter case is another file
    return source.Folder() >= 0 && target.Folder() >= 0 &&
           ::renameat(source.Folder(), source.Name().c_str(), target.Folder(), target.Name().c_str()) == 0;
}

int RemoveTemporaryFiles(const std::string& folder)
{
    const int fd = FileLocation::OpenFolder(ResolvePath(folder), FileLocation::Use::Write);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir)
    {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir))
    {
        struct stat info;
        if (IsTemporaryFileName(entry->d_name) && ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && ::unlinkat(fd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace platform
