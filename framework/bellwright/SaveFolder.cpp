#include "framework/bellwright/SaveFolder.h"

#include "framework/services/CGameLog.h"
#include "platform/Paths.h"

#include <cstdio>
#include <cstdlib>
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

bool TestFolderWritable(const std::string& folder)
{
    const std::string path = platform::ResolvePath(folder + "writetest.dat");
    std::FILE* file = std::fopen(path.c_str(), "wb"); // replaces a stale test file
    if (!file)
        return false;
    const char data[5] = {};
    bool written = std::fwrite(data, 1, sizeof data, file) == sizeof data && std::fflush(file) == 0;
    written = std::fclose(file) == 0 && written;
    std::remove(path.c_str());
    return written;
}

std::string FindSaveFolder(const std::string& subPath, const std::string& fallback)
{
    for (const int folderId : {CSIDL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_LOCAL_APPDATA})
    {
        const std::string candidate = GetShellFolderPath(folderId, subPath);
        if (!candidate.empty() && TestFolderWritable(candidate))
            return candidate;
    }
    CGameLog::Instance()->Warning("Unable to find suitable folder to save data.");
    if (fallback.empty() || fallback == ".")
        return "./";
    const char last = fallback.back();
    return last == '/' || last == '\\' ? fallback : fallback + "/";
}
