#include "platform/IniFile.h"

#include "platform/Paths.h"
#include "platform/TextHelpers.h"

#include <sstream>
#include <vector>

namespace platform
{
namespace
{

// The file's lines without their line ends (LF or CR LF) and without a leading UTF-8 byte-order mark, which goes
// to bom when given. A missing file has no lines.
FileState ReadLines(const std::string& file, std::vector<std::string>& lines, std::string* bom = nullptr)
{
    std::string text;
    const FileState state = ReadRegularFile(file, text);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    if (!lines.empty() && lines.front().compare(0, 3, "\xEF\xBB\xBF") == 0)
    {
        lines.front().erase(0, 3);
        if (bom)
            *bom = "\xEF\xBB\xBF";
    }
    return state;
}

// "[name]" gives name; anything else is no section header.
bool SectionName(const std::string& line, std::string& name)
{
    const std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[')
        return false;
    const std::size_t close = trimmed.find(']');
    if (close == std::string::npos)
        return false;
    name = Trim(trimmed.substr(1, close - 1));
    return true;
}

// "key = value" gives key and value, both trimmed; comments and lines without "=" give nothing.
bool KeyValue(const std::string& line, std::string& key, std::string& value)
{
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';')
        return false;
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return false;
    key = Trim(trimmed.substr(0, equals));
    value = Trim(trimmed.substr(equals + 1));
    return true;
}

// A value in matching quotes is read without them, as Windows does.
std::string Unquote(const std::string& value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

struct Location
{
    std::size_t section = std::string::npos; //!< line of the section header
    std::size_t sectionEnd = 0;              //!< one past the section's last non-blank line
    std::size_t key = std::string::npos;     //!< line of the key
};

// Where section and key sit in lines; the first section of that name counts, as on Windows.
Location Find(const std::vector<std::string>& lines, const std::string& section, const std::string& key)
{
    Location where;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        std::string name;
        if (SectionName(lines[i], name))
        {
            if (where.section != std::string::npos)
                break;
            if (EqualIgnoringCase(name, section))
            {
                where.section = i;
                where.sectionEnd = i + 1;
            }
            continue;
        }
        if (where.section == std::string::npos)
            continue;
        if (!Trim(lines[i]).empty())
            where.sectionEnd = i + 1;
        std::string lineKey;
        std::string value;
        if (where.key == std::string::npos && KeyValue(lines[i], lineKey, value) && EqualIgnoringCase(lineKey, key))
            where.key = i;
    }
    return where;
}

} // namespace

std::string IniRead(const std::string& file, const std::string& section, const std::string& key, const std::string& def)
{
    std::vector<std::string> lines;
    if (ReadLines(file, lines) != FileState::Read)
        return def;
    const Location where = Find(lines, section, key);
    if (where.key == std::string::npos)
        return def;
    std::string lineKey;
    std::string value;
    KeyValue(lines[where.key], lineKey, value);
    return Unquote(value);
}

bool IniWrite(const std::string& file, const std::string& section, const std::string& key, const std::string& value)
{
    std::vector<std::string> lines;
    std::string text; // the file keeps its byte-order mark, or a second one would become its first
    // A missing file is created; one that is there but cannot be read may hold the player's settings: it stays.
    if (ReadLines(file, lines, &text) == FileState::Unreadable)
        return false;
    const std::string entry = key + "=" + value;
    const Location where = Find(lines, section, key);
    if (where.key != std::string::npos)
    {
        lines[where.key] = entry;
    }
    else if (where.section != std::string::npos)
    {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(where.sectionEnd), entry);
    }
    else
    {
        if (!lines.empty() && !Trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }

    for (const std::string& line : lines)
        text += line + "\n";
    return WriteFileAtomically(file, text);
}

} // namespace platform
