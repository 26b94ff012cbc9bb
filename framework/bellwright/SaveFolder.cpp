#include "framework/bellwright/SaveFolder.h"

#include "framework/services/CGameLog.h"
#include "platform/Paths.h"

#include <cstdlib>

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
    return platform::CreateFolder(base, 0700);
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
    if (!platform::IsFolder(resolved) && !(IsUserFolder(folderId) && CreateUserBase(resolved)))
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
        platform::CreateFolder(result, 0777); // an existing folder is fine; the caller tests the rest
        start = end == std::string::npos ? end : path.find_first_not_of(kSeparators, end);
    }
    return result;
}

std::string GetFolderWriteFault(const std::string& folder)
{
    return platform::FindFileCreationFault(folder + kWriteTestName);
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
