#include "platform/Paths.h"

#include "platform/FileLocation.h"
#include "platform/TextHelpers.h"

#include <dirent.h>
#include <fcntl.h>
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

// The entry of folder (a path) whose name equals name ignoring ASCII letter case.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool any = fd >= 0 && FileLocation::FindIgnoringCase(fd, name, found);
    if (fd >= 0)
        ::close(fd);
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

//! The mode the old file (null for none) has, for the new one to keep when it is a regular file; else the usual one
//! for a new file.
mode_t ModeToKeep(const struct stat* old)
{
    if (old && S_ISREG(old->st_mode))
        return old->st_mode & 07777;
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
    std::string resolved;
    if (normalised.empty())
        return normalised;
    if (FileLocation::ResolveBelowOwnedFolder(normalised, resolved))
        return resolved;
    if (Exists(normalised))
        return normalised;

    const std::vector<std::string> parts = SplitComponents(normalised);
    resolved = normalised[0] == '/' ? "/" : "";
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

namespace
{

//! What stands under a name, links not followed.
enum class Standing
{
    Missing,
    Replaceable, //!< a regular file, or a folder (which no rename replaces)
    Link,
    Special, //!< a device, a FIFO or a socket: never replaced, never written
};

Standing Classify(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return Standing::Link;
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISBLK(info.st_mode) || S_ISSOCK(info.st_mode))
        return Standing::Special;
    return Standing::Replaceable;
}

Standing WhatStands(const FileLocation& where)
{
    struct stat info;
    if (::fstatat(where.Folder(), where.Name().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Standing::Missing;
    return Classify(info);
}

bool WriteAll(int fd, const std::string& data)
{
    std::size_t written = 0;
    while (written < data.size())
    {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            errno = n == 0 ? ENOSPC : errno;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

//! Makes a rename in the folder survive a crash; a folder that cannot be opened for it is left as it is.
void SyncFolder(int folderFd)
{
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

//! Writes data through a temporary file put in the place of what stands under where's name: old as fstat gave it (a
//! regular file or a link not followed), null for nothing.
bool ReplaceWithNewFile(const FileLocation& where, const std::string& data, const struct stat* old)
{
    std::string temp;
    const int fd = where.CreateTemporaryFile(O_WRONLY, 0600, temp);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, ModeToKeep(old)) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok)
    {
        const int failure = errno;
        ::unlinkat(where.Folder(), temp.c_str(), 0);
        errno = failure;
        return false;
    }
    if (!where.Replace(temp, old))
        return false;
    SyncFolder(where.Folder());
    return true;
}

//! WriteFileAtomically once; false with EAGAIN when what stood under the name changed meanwhile.
bool WriteOnce(const std::string& path, const std::string& data)
{
    FileLocation where(ResolvePath(path), FileLocation::Use::Existing);
    const int fd = where.Open(O_PATH); // a link followed leads to its target, one not followed is opened itself
    struct stat standing;
    const bool known = fd >= 0 && ::fstat(fd, &standing) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!known && (fd >= 0 || errno != ENOENT || where.Folder() < 0))
        return false;
    switch (known ? Classify(standing) : Standing::Missing)
    {
    case Standing::Special:
        errno = ENOTSUP; // what the game saves never goes into a device or a FIFO, which may hold it or lose it
        return false;
    case Standing::Link:
    case Standing::Missing:
    case Standing::Replaceable:
        break;
    }
    return ReplaceWithNewFile(where, data, known ? &standing : nullptr);
}

} // namespace

std::FILE* OpenRegularFile(const std::string& path, const char* mode)
{
    const std::string how = mode ? mode : "";
    const int flags = OpenFlags(how);
    if (flags < 0)
    {
        errno = EINVAL;
        return nullptr;
    }
    const bool creating = (flags & O_CREAT) != 0;
    FileLocation where(ResolvePath(path), FileLocation::Use::Existing);
    if (where.Folder() < 0)
        return nullptr;
    // Without O_NONBLOCK opening a FIFO waits for its other end; with it, writing to one without a reader fails.
    const int fd = where.Open(flags | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0)
        return nullptr;
    struct stat info;
    const bool known = ::fstat(fd, &info) == 0;
    const bool regular = known && S_ISREG(info.st_mode);
    // A log set to /dev/null or to a FIFO is written as it stands, and never waited on.
    const bool stream = known && creating && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode));
    // Truncated only once known to be a regular file.
    const bool truncate = regular && creating && (flags & O_APPEND) == 0;
    const bool ready = (regular || stream) &&
                       ::fcntl(fd, F_SETFL, (flags & O_APPEND) | (stream ? O_NONBLOCK : 0)) == 0 &&
                       (!truncate || ::ftruncate(fd, 0) == 0);
    std::FILE* file = ready ? ::fdopen(fd, how.c_str()) : nullptr;
    if (!file)
    {
        const int why = regular || stream ? errno : EINVAL;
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
    constexpr int kAttempts = 3; // others may change what stands under the name meanwhile
    for (int attempt = 1;; ++attempt)
    {
        if (WriteOnce(path, data))
            return true;
        if (errno != EAGAIN || attempt == kAttempts)
            return false;
    }
}

bool AppendToFile(const std::string& path, const std::string& data)
{
    std::FILE* file = OpenRegularFile(path, "ab");
    if (!file)
        return false;
    const bool written = WriteAll(::fileno(file), data);
    const int why = errno;
    const bool closed = std::fclose(file) == 0;
    errno = written ? errno : why;
    return written && closed;
}

bool CreateFolderOf(const std::string& path)
{
    return FileLocation(ResolvePath(path), FileLocation::Use::CreatingFolders).Folder() >= 0;
}

bool CreateFolder(const std::string& path, unsigned mode)
{
    const FileLocation where(ResolvePath(path), FileLocation::Use::CreatingFolders);
    return where.Folder() >= 0 && (::mkdirat(where.Folder(), where.Name().c_str(), mode) == 0 || errno == EEXIST) &&
           IsFolder(path);
}

bool IsFolder(const std::string& path)
{
    const int fd = FileLocation::OpenFolder(ResolvePath(path), FileLocation::Use::Existing);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool PathExists(const std::string& path)
{
    const FileLocation where(path, FileLocation::Use::Existing);
    return where.Folder() >= 0 && WhatStands(where) != Standing::Missing;
}

std::vector<std::string> ListFolder(const std::string& path)
{
    const int fd = FileLocation::OpenFolder(ResolvePath(path), FileLocation::Use::Existing);
    if (fd < 0)
        return {};
    std::vector<std::string> names = FileLocation::ListNames(fd);
    ::close(fd);
    return names;
}

std::string FindFileCreationFault(const std::string& path)
{
    const FileLocation where(ResolvePath(path), FileLocation::Use::Existing);
    if (where.Folder() < 0)
        return std::string("a file cannot be created there: ") + std::strerror(errno);
    const char* name = where.Name().c_str();
    // A file left by a run that stopped half-way is removed first; a link goes as a link, its target untouched.
    struct stat stale;
    if (::fstatat(where.Folder(), name, &stale, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(stale.st_mode))
        ::unlinkat(where.Folder(), name, 0);
    const int fd = ::openat(where.Folder(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::string("a file cannot be created there: ") + std::strerror(errno);
    const char data[5] = {};
    std::string fault;
    if (!WriteAll(fd, std::string(data, sizeof data)) || ::fsync(fd) != 0)
        fault = std::string("a file cannot be written there: ") + std::strerror(errno);
    if (::close(fd) != 0 && fault.empty())
        fault = std::string("a file cannot be written there: ") + std::strerror(errno);
    ::unlinkat(where.Folder(), name, 0);
    return fault;
}

bool RemoveFile(const std::string& path)
{
    const FileLocation where(ResolvePath(path), FileLocation::Use::Existing);
    return where.Folder() >= 0 && ::unlinkat(where.Folder(), where.Name().c_str(), 0) == 0;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    const FileLocation source(ResolvePath(from), FileLocation::Use::Existing);
    const FileLocation target(to, FileLocation::Use::Existing); // a name in another letter case is another file
    if (source.Folder() < 0 || target.Folder() < 0)
        return false;
    if (WhatStands(target) == Standing::Special)
    {
        errno = EEXIST; // a device, a FIFO or a socket is never replaced
        return false;
    }
    return ::renameat(source.Folder(), source.Name().c_str(), target.Folder(), target.Name().c_str()) == 0;
}

int RemoveTemporaryFiles(const std::string& folder, const std::function<bool(const std::string&)>& isSavedHere)
{
    const int fd = FileLocation::OpenFolder(ResolvePath(folder), FileLocation::Use::Existing);
    if (fd < 0)
        return 0;
    int removed = 0;
    for (const std::string& name : FileLocation::ListNames(fd))
    {
        const std::string target = FileLocation::TargetOfTemporaryName(name);
        struct stat info;
        if (!target.empty() && isSavedHere(target) && ::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && ::unlinkat(fd, name.c_str(), 0) == 0)
            ++removed;
    }
    ::close(fd);
    return removed;
}

void SetLinkReporter(std::function<void(const std::string&)> reporter)
{
    FileLocation::SetLinkReporter(std::move(reporter));
}

} // namespace platform
