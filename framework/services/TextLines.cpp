/*
 * Counts lines as one more than the line feeds in the text.
 */
#include "framework/services/TextLines.h"

#include <algorithm>

namespace Bellwright
{

unsigned CountLines(const std::string& text)
{
    return 1u + static_cast<unsigned>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace Bellwright
