#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small text jobs shared by the whole system: numbers, angles and colours written as text, and splitting texts.
// None of these keeps state or reports an error; number parsing never depends on the locale.

//! A float read from the start of text (leading blanks skipped, the rest ignored); a text whose one "d" is its
//! last character is an angle in degrees and comes back in radians. 0 when the text holds no number.
float StringToFloat(const std::string& text);

//! Every character of text is one hexadecimal nibble, most significant first, prefix included: "0xFF00FF00" and
//! "FF00FF00" are the same colour, "0xFF" is 0xFFF. Characters that are no hexadecimal digit count as 15.
std::uint32_t HexStringToColor(const char* text);

//! "0x" followed by eight upper-case hexadecimal digits.
std::string ColorToHexString(std::uint32_t value);

//! A text beginning with "0x" is read by HexStringToColor, any other as an unsigned decimal number (0 when none).
std::uint32_t ColorFromString(const std::string& text);

//! Splits text at each character of the delimiter set. Empty pieces are dropped, except the last one, which is
//! always present (the empty text gives one empty piece).
std::vector<std::string> ExplodeString(const std::string& delimiters, const std::string& text);

//! Splits the trimmed text after each separator, keeping the separator at the end of its piece; where two
//! separators start at the same place the longer one wins. No separators give an empty list.
std::vector<std::string> ExplodeStringWithSeparators(const std::vector<std::string>& separators,
                                                     const std::string& text);
