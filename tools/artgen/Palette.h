#pragma once

#include "Canvas.h"
#include "Shapes.h"

// The one palette of the game: dark and light woods, brass, paper, ink and a few accents.
namespace palette
{
inline Color WoodDark()
{
    return Rgb(0x2e1b10);
}
inline Color WoodMid()
{
    return Rgb(0x5e3a20);
}
inline Color WoodLight()
{
    return Rgb(0x9a6a3c);
}
inline Color Brass()
{
    return Rgb(0xc9a04a);
}
inline Color BrassDark()
{
    return Rgb(0x6e4f1c);
}
inline Color BrassLight()
{
    return Rgb(0xf6e09a);
}
inline Color Paper()
{
    return Rgb(0xecdcb6);
}
inline Color PaperDark()
{
    return Rgb(0xc4a678);
}
inline Color Ink()
{
    return Rgb(0x2a170c);
}
inline Color Velvet()
{
    return Rgb(0x7c1f22);
}
inline Color Teal()
{
    return Rgb(0x2f5a5a);
}
inline Color Sky()
{
    return Rgb(0xffe7b0);
}
inline Color Iron()
{
    return Rgb(0x4a4540);
}
inline Color Steel()
{
    return Rgb(0x9aa0a4);
}
} // namespace palette

//! Polished brass over a shape: a diagonal light-to-dark gradient across the box with a bevelled rim.
Paint BrassPaint(const Shape& shape, float bevel = 3.0f);
//! Dark iron with a soft bevel.
Paint IronPaint(const Shape& shape, float bevel = 2.0f);
//! Varnished wood across the shape's box.
Paint WoodPaint(const Shape& shape, const Color& light, const Color& dark, bool vertical, int seed);
