#include "platform/Paths.h"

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

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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
    return -1;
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
    // Without O_NONBLOCK opening a FIFO waits for its other end; with it, writing to one without a reader fails.
    const int fd = ::open(ResolvePath(path).c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat info;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // Truncated only once known to be a regular file.
    const bool truncate = (flags & O_CREAT) != 0 && (flags & O_APPEND) == 0;
    const bool ready =
        regular && ::fcntl(fd, F_SETFL, flags & O_APPEND) == 0 && (!truncate || ::ftruncate(fd, 0) == 0);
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
    const std::string target = ResolvePath(path);
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return false;

    // mkstemp makes the file private; give it the mode the old file had, or the usual one for a new file.
    struct stat old;
    mode_t mode;
    if (::stat(target.c_str(), &old) == 0)
    {
        mode = old.st_mode & 07777;
    }
    else
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0;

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
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
    {
        const int failure = errno;
        ::unlink(temp.c_str());
        errno = failure;
        return false;
    }

    // Make the rename itself survive a crash.
    const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace platform
