#pragma once

#include <cstdint>

namespace test_support
{

//! True when both ARGB colours match within tol in every channel.
bool Near(std::uint32_t a, std::uint32_t b, int tol = 2);

} // namespace test_support
