/*
 * Converts between text and floats, radian angles and 32-bit colours, and splits texts into
 * pieces. Every number is read through one stream helper fixed to the classic locale, and none of
 * the functions share state.
 */
#include "framework/services/TextUtils.h"

#include "platform/TextHelpers.h"

#include <locale>
#include <sstream>

namespace
{

// pi / 180 as the single-precision constant the data files were written against.
constexpr double kRadiansPerDegree = 0.01745329238474369;

// The classic locale makes the decimal point "." whatever the program's global locale is.
template <typename Number> Number ReadNumber(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    Number value = 0;
    stream >> value; // a text with no number leaves 0 (an out-of-range one the type's limit)
    return value;
}


} // namespace

float StringToFloat(const std::string& text)
{
    // Only a text whose first "d" is also its last character counts as degrees: "90d" reads 90 and
    // converts it, while "1d5" reads 1 and "dd" reads 0.
    const std::size_t d = text.find('d');
    if (d != std::string::npos && d + 1 == text.size())
    {
        const float degrees = ReadNumber<float>(text.substr(0, d));
        return static_cast<float>(degrees * kRadiansPerDegree);
    }
    return ReadNumber<float>(text);
}

std::uint32_t HexStringToColor(const char* text)
{
    std::uint32_t value = 0;
    for (const char* p = text; p && *p != '\0'; ++p)
    {
        // Unsigned arithmetic: characters below "0" wrap around and, like every other non-digit, count as 15.
        std::uint32_t c = static_cast<unsigned char>(*p);
        // Both letter cases fold onto the digits: 'f' is 102, minus 0x27 gives 63, which is below
        // 'A', so the nibble is 63 - 48 = 15; 'F' is 70, minus 7 also gives 63. 'x' ends at 26 and
        // is clamped to 15.
        if (c >= 'a')
            c -= 0x27;
        if (c >= 'A')
            c -= 7;
        std::uint32_t nibble = c - '0';
        if (nibble > 15)
            nibble = 15;
        // More than eight characters shift the earliest nibbles out of the 32 bits, which is how a
        // "0x" prefix before eight digits disappears.
        value = (value << 4) | nibble;
    }
    return value;
}

std::string ColorToHexString(std::uint32_t value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    // Eight nibbles, from shift 28 down to 0, so leading zeros are kept.
    for (int shift = 28; shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 0xF];
    return text;
}

std::uint32_t ColorFromString(const std::string& text)
{
    if (text.find("0x") == 0)
        return HexStringToColor(text.c_str());
    return ReadNumber<std::uint32_t>(text);
}

std::vector<std::string> ExplodeString(const std::string& delimiters, const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t position = 0;
    for (;;)
    {
        const std::size_t delimiter = text.find_first_of(delimiters, position);
        if (delimiter == std::string::npos)
        {
            pieces.push_back(text.substr(position));
            return pieces;
        }
        // Adjacent delimiters give no piece: "a,,b" split at "," yields "a" and "b", while "a,"
        // yields "a" and an empty last piece.
        if (delimiter > position)
            pieces.push_back(text.substr(position, delimiter - position));
        position = delimiter + 1;
    }
}

std::vector<std::string> ExplodeStringWithSeparators(const std::vector<std::string>& separators,
                                                     const std::string& text)
{
    std::vector<std::string> pieces;
    if (separators.empty())
        return pieces;

    const std::string trimmed = platform::Trim(text);
    std::size_t position = 0;
    for (;;)
    {
        std::size_t found = std::string::npos;
        std::size_t foundLength = 0;
        for (const std::string& separator : separators)
        {
            if (separator.empty())
                continue; // it would match without advancing
            const std::size_t at = trimmed.find(separator, position);
            // The earliest match wins and ties go to the longer separator: with "." and "..." over
            // "Hi... ok.", both match at 2, so the pieces are "Hi..." and then " ok." with its
            // leading blank.
            if (at < found || (at == found && at != std::string::npos && separator.size() > foundLength))
            {
                found = at;
                foundLength = separator.size();
            }
        }
        if (found == std::string::npos)
        {
            if (position < trimmed.size())
                pieces.push_back(trimmed.substr(position));
            return pieces;
        }
        pieces.push_back(trimmed.substr(position, found - position + foundLength));
        position = found + foundLength;
    }
}
