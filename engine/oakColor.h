#pragma once

#include "engine/OAK.h"

//! A colour as four float channels, nominally 0..1, converted to the ARGB value the graphics layer takes.
class oakColor
{
public:
    float r;
    float g;
    float b;
    float a;

    oakColor() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    oakColor(float _r, float _g, float _b, float _a) : r(_r), g(_g), b(_b), a(_a) {}

    oakColor& operator+=(const oakColor& c);
    oakColor operator*(float s) const { return oakColor(r * s, g * s, b * s, a * s); }

    //! ARGB with each channel times 255, truncated; channels outside 0..1 are clamped first.
    DWORD GetHWColor() const;
};
