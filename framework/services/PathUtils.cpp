/*
 * String helpers that take paths apart by either separator, plus absolute-path building and an
 * existence check on the resolved path.
 */
#include "framework/services/PathUtils.h"

#include "platform/Paths.h"

#include <filesystem>
#include <system_error>

namespace
{

constexpr const char* kSeparators = "/\\";

} // namespace

void GetAbsolutePath(std::string& path)
{
    if (!platform::IsAbsolutePath(path))
        path.insert(0, platform::ExecutableFolder());
    for (char& c : path)
    {
        // Runs after the insert, so the separators in the executable folder are normalised too.
        if (c == '\\')
            c = '/';
    }
}

std::string ExtractFilePath(const std::string& path)
{
    const std::size_t last = path.find_last_of(kSeparators);
    if (last == std::string::npos)
        return std::string();
    // Skips a run of separators: "data//wall.png" gives "data", not "data/".
    const std::size_t end = path.find_last_not_of(kSeparators, last);
    if (end == std::string::npos)
        return path.substr(0, 1); // the root folder itself
    return path.substr(0, end + 1);
}

std::string ExtractFileName(const std::string& path)
{
    const std::size_t last = path.find_last_of(kSeparators);
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string ExtractFileExtention(const std::string& path)
{
    const std::string name = ExtractFileName(path);
    // Searching the name only keeps a dot in a folder out: "v1.2/readme" has no extension.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    // The error_code overload reports failures as false instead of throwing.
    return !path.empty() && std::filesystem::exists(platform::ResolvePath(path), error);
}
