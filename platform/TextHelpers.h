#pragma once

#include <string>
#include <string_view>

// Byte-wise text helpers that follow no locale: only ASCII letters and digits count as such.
namespace platform
{

//! text without its leading and trailing white space (space, tab, CR, LF, vertical tab, form feed).
std::string Trim(const std::string& text);
//! 'A'..'Z' as 'a'..'z'; every other byte unchanged.
char LowerAscii(char c);
//! 'a'..'z' as 'A'..'Z'; every other byte unchanged.
char UpperAscii(char c);
//! Whether a and b hold the same bytes when ASCII letters are compared without case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);
//! The value of a hexadecimal digit (either case), -1 for any other character.
int HexDigit(char c);

} // namespace platform
