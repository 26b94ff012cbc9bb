#pragma once

#include <string>

namespace Bellwright
{

//! One plus the number of line feeds: the empty text has one line, and a final line feed starts an empty line.
unsigned CountLines(const std::string& text);

} // namespace Bellwright
