#include "platform/UserFolders.h"

#include "platform/TextHelpers.h"

#include <cstdlib>
#include <fstream>

namespace platform
{
namespace
{

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) : std::string();
}

std::string UserDirsFile(const std::string& home)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder = config && config[0] == '/' ? std::string(config) : home + "/.config";
    return folder + "/user-dirs.dirs";
}

// The folder of a line such as XDG_DOCUMENTS_DIR="$HOME/Documents" (the file is written for a shell to source:
// the value is quoted, a backslash escapes the next character, and it starts with "$HOME" or "/"). Empty when the
// line names another folder or is not of that form.
std::string ReadDocumentsLine(const std::string& line, const std::string& home)
{
    static const std::string kKey = "XDG_DOCUMENTS_DIR";
    std::string text = Trim(line);
    if (text.compare(0, kKey.size(), kKey) != 0)
        return std::string();
    text = Trim(text.substr(kKey.size()));
    if (text.empty() || text[0] != '=')
        return std::string();
    text = Trim(text.substr(1));
    if (text.size() < 2 || text[0] != '"')
        return std::string();
    std::string value;
    std::size_t i = 1;
    for (; i < text.size() && text[i] != '"'; ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        value += text[i];
    }
    if (i == text.size())
        return std::string(); // no closing quote
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
        value = home + value.substr(5);
    if (value.empty() || value[0] != '/')
        return std::string();
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    return value;
}

} // namespace

std::string DocumentsFolder()
{
    const std::string home = HomeFolder();
    if (home.empty())
        return std::string();
    std::string folder = home + "/Documents";
    std::ifstream file(UserDirsFile(home));
    std::string line;
    while (std::getline(file, line))
    {
        const std::string named = ReadDocumentsLine(line, home);
        if (!named.empty())
            folder = named; // as when the shell sources the file, the last line wins
    }
    return folder;
}

} // namespace platform
