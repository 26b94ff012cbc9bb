/*
 * The vector's in-place operations: the compound operators change and return the vector itself,
 * Normalize and Angle use the approximate InvSqrt, and Length uses the exact square root.
 */
#include "engine/oakVector.h"

#include <cmath>
#include <cstdint>
#include <cstring>

float InvSqrt(float x)
{
    std::int32_t i;
    // The bits are copied with memcpy, not read through a cast pointer, so the float is never
    // accessed through an integer type.
    std::memcpy(&i, &x, sizeof i);
    // Unsigned arithmetic: the magic subtraction must wrap, not overflow, for negative inputs.
    const std::uint32_t j = 0x5f3759dfu - static_cast<std::uint32_t>(i >> 1);
    float y;
    std::memcpy(&y, &j, sizeof y);
    return y * (1.5f - 0.4999f * x * y * y);
}

oakVector& oakVector::operator+=(const oakVector& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

oakVector& oakVector::operator*=(float s)
{
    x *= s;
    y *= s;
    return *this;
}

float oakVector::Length() const
{
    const float sum = x * x + y * y;
    return std::sqrt(sum);
}

oakVector* oakVector::Normalize()
{
    const float rc = InvSqrt(x * x + y * y);
    x *= rc;
    y *= rc;
    return this;
}

float oakVector::Angle(const oakVector* v) const
{
    if (v == nullptr)
        return std::atan2(y, x);
    // Works on copies so neither operand changes; a zero vector stays zero after Normalize (0
    // times the huge but finite InvSqrt(0)), so its angle to any vector comes out acos(0), pi/2.
    oakVector s = *this;
    oakVector t = *v;
    s.Normalize();
    t.Normalize();
    return std::acos(s.Dot(&t));
}

oakVector* oakVector::Rotate(float a)
{
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Both results are computed before either field is written, so ry still uses the old x.
    const float rx = x * c - y * s;
    const float ry = x * s + y * c;
    x = rx;
    y = ry;
    return this;
}
