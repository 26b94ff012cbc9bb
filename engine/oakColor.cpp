#include "engine/oakColor.h"

namespace
{
// Particles drift their channels past the ends; clamping keeps each channel in its own byte.
DWORD ChannelByte(float channel)
{
    if (!(channel > 0.0f)) // also catches NaN
        return 0;
    if (channel >= 1.0f)
        return 255;
    return static_cast<DWORD>(channel * 255.0f);
}
} // namespace

oakColor& oakColor::operator+=(const oakColor& c)
{
    r += c.r;
    g += c.g;
    b += c.b;
    a += c.a;
    return *this;
}

DWORD oakColor::GetHWColor() const
{
    return (ChannelByte(a) << 24) | (ChannelByte(r) << 16) | (ChannelByte(g) << 8) | ChannelByte(b);
}
