/*
 * Stores and reads int, float and string settings in the ini file named by m_iniFile. Each call
 * does nothing, or returns the default, when that name is empty or section or name is null.
 * Numbers are written with std::to_string and std::to_chars and read with std::from_chars after
 * skipping whitespace. An empty value reads as the default, while a value with no leading number
 * reads as 0.
 */
#include "engine/OAK_Impl.h"

#include "platform/IniFile.h"

#include <charconv>
#include <climits>

// Numbers in the ini file are read and written the same way whatever the user's locale.

namespace
{

// Skips exactly the six whitespace characters of the C locale's isspace.
const char* SkipToNumber(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    return text;
}

//! The leading decimal integer of text, 0 when there is none; out-of-range values are clamped.
int ParseLeadingInt(const std::string& text)
{
    const char* first = SkipToNumber(text.c_str());
    const char* last = text.c_str() + text.size();
    // from_chars rejects a leading plus, so a single one is skipped. "+-" is left in place, so it
    // fails instead of reading as negative. For example, " +42abc" gives 42.
    if (*first == '+' && first[1] != '-')
        ++first;
    long long value = 0;
    const auto result = std::from_chars(first, last, value);
    // Overflow is clamped by sign, so "-99999999999999999999" gives INT_MIN.
    if (result.ec == std::errc::result_out_of_range)
        return *first == '-' ? INT_MIN : INT_MAX;
    if (result.ec != std::errc())
        return 0;
    // Values that fit long long but not int clamp too; 3000000000 gives INT_MAX.
    if (value < INT_MIN)
        return INT_MIN;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

//! The leading decimal floating-point number of text, 0 when there is none.
float ParseLeadingFloat(const std::string& text)
{
    const char* first = SkipToNumber(text.c_str());
    const char* last = text.c_str() + text.size();
    if (*first == '+' && first[1] != '-')
        ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    // No digits, or a value out of double's range, gives 0.
    return result.ec == std::errc() ? static_cast<float>(value) : 0.0f;
}

//! As printf's "%f": six decimals, a point as the separator.
std::string FormatFixed(float value)
{
    // 64 characters hold any float in fixed notation with six decimals.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

} // namespace

void OAK_Impl::Ini_SetInt(const char* section, const char* name, int value)
{
    Ini_SetString(section, name, std::to_string(value).c_str());
}

int OAK_Impl::Ini_GetInt(const char* section, const char* name, int def_val)
{
    if (m_iniFile.empty() || !section || !name)
        return def_val;
    const std::string text = platform::IniRead(m_iniFile, section, name, "");
    return text.empty() ? def_val : ParseLeadingInt(text);
}

void OAK_Impl::Ini_SetFloat(const char* section, const char* name, float value)
{
    Ini_SetString(section, name, FormatFixed(value).c_str());
}

float OAK_Impl::Ini_GetFloat(const char* section, const char* name, float def_val)
{
    if (m_iniFile.empty() || !section || !name)
        return def_val;
    const std::string text = platform::IniRead(m_iniFile, section, name, "");
    return text.empty() ? def_val : ParseLeadingFloat(text);
}

void OAK_Impl::Ini_SetString(const char* section, const char* name, const char* value)
{
    if (m_iniFile.empty() || !section || !name)
        return;
    if (!platform::IniWrite(m_iniFile, section, name, value ? value : ""))
        System_Log("Failed to write ini file: %s ([%s] %s)", m_iniFile.c_str(), section, name);
}

// Returns a pointer into m_iniString, so each call overwrites the text returned by the previous
// one.
char* OAK_Impl::Ini_GetString(const char* section, const char* name, const char* def_val)
{
    const std::string def = def_val ? def_val : "";
    if (m_iniFile.empty() || !section || !name)
        m_iniString = def;
    else
        m_iniString = platform::IniRead(m_iniFile, section, name, def);
    return m_iniString.data();
}
