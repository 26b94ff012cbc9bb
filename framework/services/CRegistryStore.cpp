/*
 * Holds registry keys as a map of name-to-value maps whose keys ignore ASCII letter case. When a
 * file is set, the whole map is written to it after each change. The format is a "[key]" line
 * followed by "name=value" lines, with line-breaking bytes written as %XX. UseFile reads the file
 * through Load. CreateKey and SetValue change the map, then Persist writes it, and each undoes its
 * change when the write fails, so memory and file keep the same content.
 */
#include "framework/services/CRegistryStore.h"

#include "framework/services/CGameLog.h"
#include "platform/Paths.h"
#include "platform/TextHelpers.h"

#include <cstdio>
#include <sstream>

using platform::HexDigit;
using platform::LowerAscii;

namespace
{

// Key paths, names and values may hold any byte; those that would break a line of the file are written as %XX.
bool NeedsEscape(unsigned char c)
{
    // Control bytes cover newline and carriage return. '%' is escaped so unescaping cannot misread
    // a literal percent. '=' splits name from value, and brackets mark key lines.
    return c < 0x20 || c == '%' || c == '=' || c == '[' || c == ']';
}

std::string Escape(const std::string& text)
{
    std::string out;
    for (const char c : text)
    {
        if (NeedsEscape(static_cast<unsigned char>(c)))
        {
            char code[4];
            // A newline (0x0A) becomes "%0A". The four-byte buffer fits three characters and the
            // terminator.
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            out += code;
        }
        else
        {
            out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A '%' not followed by two hex digits is kept as it is. "%3D" turns back into '='.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0)
        {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}

} // namespace

bool CRegistryStore::LessIgnoringCase::operator()(const std::string& a, const std::string& b) const
{
    const std::size_t length = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < length; ++i)
    {
        // "Control" and "control" compare equal at every position. If they also have the same
        // length, neither is less, so the maps treat them as one entry.
        const char x = LowerAscii(a[i]);
        const char y = LowerAscii(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    // When one string is a prefix of the other, ignoring case, the shorter one sorts first: "Desk"
    // before "Desktop".
    return a.size() < b.size();
}

CRegistryStore& CRegistryStore::Instance()
{
    static CRegistryStore store;
    return store;
}

void CRegistryStore::UseMemory()
{
    // Clearing the file name makes Persist succeed without writing anything.
    m_keys.clear();
    m_file.clear();
}

void CRegistryStore::UseFile(const std::string& path)
{
    m_keys.clear();
    m_file = path;
    // Read as every file of the save folder is: never through a stranger's link, never waiting on a FIFO.
    std::string text;
    // When the file is absent or cannot be read, the store starts empty but still writes to path
    // on the next change.
    if (platform::ReadRegularFile(path, text) == platform::FileState::Read)
        Load(text);
}

void CRegistryStore::Load(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    Values* current = nullptr;
    int skipped = 0;
    while (std::getline(lines, line))
    {
        // Stripping the carriage return lets files with CRLF line endings read the same as LF
        // files.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
        {
            // operator[] creates the key when missing. Repeated sections for one key, even with
            // different letter case, merge into the same values.
            current = &m_keys[Unescape(line.substr(1, line.size() - 2))];
            continue;
        }
        const std::size_t equals = line.find('=');
        // The split is at the first '='. Written names never hold a raw '=' because it is escaped.
        // Value lines before any section, and non-empty lines without '=', count as damaged; blank
        // lines are ignored.
        if (current && equals != std::string::npos)
            (*current)[Unescape(line.substr(0, equals))] = Unescape(line.substr(equals + 1));
        else if (!line.empty())
            ++skipped;
    }
    if (skipped > 0)
        CGameLog::Instance()->Warning("Failed to read registry file: " + std::to_string(skipped) +
                                      " damaged lines skipped (" + m_file + ")");
}

std::string CRegistryStore::Serialize() const
{
    std::string text;
    for (const auto& key : m_keys)
    {
        text += "[" + Escape(key.first) + "]\n";
        for (const auto& value : key.second)
            text += Escape(value.first) + "=" + Escape(value.second) + "\n";
    }
    return text;
}

bool CRegistryStore::Persist() const
{
    // A memory-only store counts as written.
    return m_file.empty() || platform::WriteFileAtomically(m_file, Serialize());
}

bool CRegistryStore::CreateKey(const std::string& key, bool& createdNew)
{
    createdNew = m_keys.find(key) == m_keys.end();
    if (!createdNew)
        return true;
    // The key is inserted before writing so that Serialize includes it. It is erased again if the
    // write fails.
    m_keys[key];
    if (Persist())
        return true;
    m_keys.erase(key);
    return false;
}

bool CRegistryStore::GetValue(const std::string& key, const std::string& name, std::string& value) const
{
    const auto found = m_keys.find(key);
    if (found == m_keys.end())
        return false;
    const auto entry = found->second.find(name);
    if (entry == found->second.end())
        return false;
    value = entry->second;
    return true;
}

bool CRegistryStore::SetValue(const std::string& key, const std::string& name, const std::string& value)
{
    const auto found = m_keys.find(key);
    if (found == m_keys.end())
        return false;
    Values& values = found->second;
    // A copy of the whole value map lets a failed write restore it exactly, including removing a
    // name that was just added.
    const Values before = values;
    values[name] = value;
    if (Persist())
        return true;
    values = before;
    return false;
}
