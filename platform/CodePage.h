#pragma once

#include <string>

// Text inside the game is single bytes in the game's code page: Windows-1251 when the user's locale is
// Cyrillic (ru, uk, be, bg, sr), else Windows-1252. Text shown by the system is UTF-8.

namespace platform
{

enum class CodePage
{
    Windows1252,
    Windows1251,
};

CodePage ActiveCodePage(); //!< from LC_ALL, LC_CTYPE, LANG
void SetActiveCodePage(CodePage page); //!< for tests

std::string CodePageToUtf8(const std::string& text);
//! Characters the code page lacks become '?'.
std::string Utf8ToCodePage(const std::string& utf8);

} // namespace platform
