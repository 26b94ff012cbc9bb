#include "framework/bellwright/SaveFolder.h"

#include "framework/services/CGameLog.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{

constexpr const char* kSeparators = "/\\";

std::string& CommonDataFolder()
{
    static std::string folder;
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path, else the default below the home folder.
std::string XdgFolder(const char* variable, const char* homeDefault)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return std::string();
    return std::string(home) + "/" + homeDefault;
}

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

const char* const kWriteTestName = "writetest.dat";

// A candidate as the log names it: where it is, or where it would be.
std::string DescribeCandidate(int folderId, const std::string& subPath, const std::string& found)
{
    if (!found.empty())
        return found;
    const std::string base = GetShellFolderBase(folderId);
    return base.empty() ? std::string("a user folder (HOME is not set)") : platform::ResolvePath(base + "/" + subPath);
}

bool IsUserFolder(int folderId)
{
    return folderId == CSIDL_APPDATA || folderId == CSIDL_LOCAL_APPDATA;
}

// A fresh account often lacks ~/.local/share: the XDG rules ask for the user's own base to be made, readable by
// the owner only. False when it is still missing.
bool CreateUserBase(const std::string& base)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::create_directories(base, error))
        fs::permissions(base, fs::perms::owner_all, fs::perm_options::replace, error);
    return IsFolder(base);
}

} // namespace

std::string GetShellFolderBase(int folderId)
{
    switch (folderId)
    {
    case CSIDL_APPDATA:
        return XdgFolder("XDG_DATA_HOME", ".local/share");
    case CSIDL_COMMON_APPDATA:
        return CommonDataFolder().empty() ? std::string("/var/games") : CommonDataFolder();
    case CSIDL_LOCAL_APPDATA:
        return XdgFolder("XDG_STATE_HOME", ".local/state");
    default:
        return std::string();
    }
}

void SetCommonDataFolder(const std::string& folder)
{
    CommonDataFolder() = folder;
}

std::string GetShellFolderPath(int folderId, std::string subPath)
{
    const std::string base = GetShellFolderBase(folderId);
    if (base.empty())
        return std::string();
    const std::string resolved = platform::ResolvePath(base);
    if (!IsFolder(resolved) && !(IsUserFolder(folderId) && CreateUserBase(resolved)))
        return std::string();
    return CreateFolderPath(base + "/" + subPath);
}

std::string CreateFolderPath(const std::string& path)
{
    std::string result = platform::IsAbsolutePath(path) ? "/" : "";
    std::size_t start = path.find_first_not_of(kSeparators);
    while (start != std::string::npos)
    {
        const std::size_t end = path.find_first_of(kSeparators, start);
        const std::string level = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        result = platform::ResolvePath(result + level) + "/";
        std::error_code error;
        std::filesystem::create_directory(result, error); // an existing folder is fine; the caller tests the rest
        start = end == std::string::npos ? end : path.find_first_not_of(kSeparators, end);
    }
    return result;
}

std::string GetFolderWriteFault(const std::string& folder)
{
    const std::string path = platform::ResolvePath(folder + kWriteTestName);
    // A test file left by a run that stopped half-way is removed first; a link of that name goes as a link, its
    // target untouched.
    struct stat stale;
    if (::lstat(path.c_str(), &stale) == 0 && !S_ISDIR(stale.st_mode))
        ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::string("a file cannot be created there: ") + std::strerror(errno);
    const char data[5] = {};
    std::string fault;
    if (::write(fd, data, sizeof data) != static_cast<ssize_t>(sizeof data) || ::fsync(fd) != 0)
        fault = std::string("a file cannot be written there: ") + std::strerror(errno);
    if (::close(fd) != 0 && fault.empty())
        fault = std::string("a file cannot be written there: ") + std::strerror(errno);
    ::unlink(path.c_str());
    return fault;
}

std::string FindSaveFolder(const std::string& subPath, const std::string& fallback)
{
    std::string passedOver; // the folders not taken, each with why, for the log
    for (const int folderId : {CSIDL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_LOCAL_APPDATA})
    {
        const std::string candidate = GetShellFolderPath(folderId, subPath);
        const std::string fault =
            candidate.empty() ? "the folder is missing and cannot be made" : GetFolderWriteFault(candidate);
        if (fault.empty())
        {
            if (!passedOver.empty())
                CGameLog::Instance()->Warning("Saving to " + candidate + " instead of" + passedOver);
            return candidate;
        }
        passedOver += " " + DescribeCandidate(folderId, subPath, candidate) + " (" + fault + ")";
    }
    CGameLog::Instance()->Warning("Unable to find suitable folder to save data.");
    CGameLog::Instance()->Warning("No save folder can be used:" + passedOver);
    if (fallback.empty() || fallback == ".")
        return "./";
    const char last = fallback.back();
    return last == '/' || last == '\\' ? fallback : fallback + "/";
}
