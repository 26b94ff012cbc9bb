/*
 * Compares two packed 32-bit colours channel by channel; each of the four 8-bit fields may differ
 * by at most tol.
 */
#include "tests/support/Colours.h"

namespace test_support
{

bool Near(std::uint32_t a, std::uint32_t b, int tol)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (ca - cb > tol || cb - ca > tol)
            return false;
    }
    return true;
}

} // namespace test_support
