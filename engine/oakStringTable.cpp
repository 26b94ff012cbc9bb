/*
 * Loads a text file of name = "value" entries into a list and looks strings up by name. The file
 * must start with a fixed header; after it, blanks are skipped, lines beginning with ';' are
 * comments, and each entry is a name, '=' and a quoted value with backslash escapes. Parsing stops
 * at the first malformed entry and logs it, keeping the entries read so far. New entries go to the
 * front, so a later duplicate name hides an earlier one.
 */
#include "engine/oakStringTable.h"

#include <cstring>

OAK* oakStringTable::oak = nullptr;

namespace
{
const char kHeader[] = "[OAKSTRINGTABLE]";
// sizeof counts the terminating null, hence the minus 1.
const std::size_t kHeaderSize = sizeof kHeader - 1;
// Longer names keep only their first 64 characters, and values stop growing at kMaxValue
// characters; the rest is read but dropped.
const std::size_t kMaxName = 64;
const std::size_t kMaxValue = 8191;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// A cursor over the loaded text; reading past the end yields '\0' so the parser never overruns.
class Reader
{
public:
    Reader(const char* data, std::size_t size, std::size_t pos) : m_data(data), m_size(size), m_pos(pos) {}

    bool AtEnd() const { return m_pos >= m_size; }
    char Peek() const { return AtEnd() ? '\0' : m_data[m_pos]; }
    // Past the end, Next returns '\0' and does not advance.
    char Next() { return AtEnd() ? '\0' : m_data[m_pos++]; }
    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(Peek()))
            ++m_pos;
    }
    void SkipLine()
    {
        // This stops on the '\n' itself; the next SkipBlanks consumes it.
        while (!AtEnd() && Peek() != '\n')
            ++m_pos;
    }

private:
    const char* m_data;
    std::size_t m_size;
    std::size_t m_pos;
};

void Append(std::string& value, char c)
{
    if (value.size() < kMaxValue)
        value += c;
}

// A line break inside a value folds, with the blanks around it, into one space.
void FoldLineBreak(Reader& in, std::string& value)
{
    // E.g. "a \n  b" becomes "a b": trailing blanks go, leading blanks on the next line are
    // skipped, and one space is added.
    while (!value.empty() && IsBlank(value.back()))
        value.pop_back();
    in.SkipBlanks();
    Append(value, ' ');
}

// Reads a value up to its closing quote or the end of the text.
std::string ReadValue(Reader& in)
{
    std::string value;
    while (!in.AtEnd())
    {
        const char c = in.Next();
        if (c == '"')
            break;
        if (c == '\\')
        {
            // A backslash as the last character of the text is dropped.
            if (in.AtEnd())
                break;
            const char escaped = in.Next();
            // Only n is translated; any other escaped character, such as a quote or a backslash,
            // is kept as it is.
            Append(value, escaped == 'n' ? '\n' : escaped);
        }
        else if (IsLineBreak(c))
        {
            FoldLineBreak(in, value);
        }
        else
        {
            Append(value, c);
        }
    }
    return value;
}
} // namespace

oakStringTable::oakStringTable(const char* filename)
{
    oak = oakCreate(OAK_VERSION);
    DWORD size = 0;
    void* data = oak->Resource_Load(filename, &size);
    // A file that cannot be loaded leaves the table empty, and nothing is logged here.
    if (data == nullptr)
        return;
    Parse(filename, static_cast<const char*>(data), size);
    // The entries hold their own strings, so the loaded buffer can be released after parsing.
    oak->Resource_Free(data);
}

oakStringTable::~oakStringTable()
{
    oak->Release();
}

void oakStringTable::Parse(const char* filename, const char* data, std::size_t size)
{
    if (size < kHeaderSize || std::memcmp(data, kHeader, kHeaderSize) != 0)
    {
        oak->System_Log("String table %s has incorrect format.", filename);
        return;
    }
    // The character after the header (its line break) is skipped unseen.
    Reader in(data, size, kHeaderSize + 1);
    for (;;)
    {
        in.SkipBlanks();
        if (in.AtEnd())
            return;
        if (in.Peek() == ';')
        {
            in.SkipLine();
            continue;
        }

        std::string name;
        while (!in.AtEnd() && in.Peek() != '=' && !IsBlank(in.Peek()))
        {
            const char c = in.Next();
            if (name.size() < kMaxName)
                name += c;
        }
        in.SkipBlanks();
        // Text that ends right after a name or an '=' ends parsing without a log message.
        if (in.AtEnd())
            return;
        // Anything other than '=' after a name leaves the loop and logs the format error.
        if (in.Next() != '=')
            break;
        in.SkipBlanks();
        if (in.AtEnd())
            return;
        if (in.Next() != '"')
            break;
        // Pushed at the front so GetString finds the newest entry with a name first.
        m_entries.push_front(Entry{std::move(name), ReadValue(in)});
    }
    oak->System_Log("String table %s has incorrect format.", filename);
}

const char* oakStringTable::GetString(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const Entry& entry : m_entries)
    {
        if (entry.name == name)
            return entry.text.c_str();
    }
    return nullptr;
}

void oakStringTable::AddString(const char* name, const char* text)
{
    if (name == nullptr || text == nullptr)
        return;
    // The name is cut to kMaxName, the same limit the parser applies.
    m_entries.push_front(Entry{std::string(name).substr(0, kMaxName), text});
}
