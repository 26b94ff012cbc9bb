/*
 * Draws the game's cursors, window icon and particle sprites and saves each as a PNG texture
 * through Output::Texture. Each cursor picture is painted on a Big canvas, edged by Outlined, then
 * passed to Finish. Finish puts a blurred drop shadow beneath it and box-filters it down to 32 x
 * 32. The icon is drawn at 256 and shrunk to 64; the sparkle and ring particles are drawn at 128
 * and shrunk to 32, while the glow is drawn directly at 32.
 */
#include "Generators.h"
#include "Objects.h"
#include "Palette.h"

#include <cmath>

// Cursors are drawn at four times their size and shrunk, so thin outlines stay smooth at 32 x 32.
namespace
{
// 128 is four times the 32-pixel cursor size.
constexpr int Big = 128;

Canvas Finish(const Canvas& big)
{
    Canvas shadow(Big, Big);
    // The shadow is offset by (5, 7) at this size, about (1.25, 1.75) pixels once shrunk to 32.
    Canvas soft = big.Silhouette(Color{0, 0, 0, 0.45f});
    soft.Blur(3);
    shadow.Draw(soft, 5, 7);
    // The picture is drawn at (0, 0) over its own shadow, so only the offset part of the shadow
    // shows.
    shadow.Draw(big, 0, 0);
    return shadow.Resized(32, 32);
}

void Outlined(Canvas& c, const Shape& shape, const Paint& paint)
{
    // The dark outline is the shape grown by 6, about 1.5 pixels after the 4x shrink; the shape is
    // filled over it.
    Fill(c, Grow(shape, 6), Rgb(0x1a0c04));
    Fill(c, shape, paint);
}

Canvas Arrow()
{
    Canvas c(Big, Big);
    const Shape arrow = Polygon({{8, 6}, {8, 92}, {30, 72}, {46, 106}, {62, 98}, {47, 66}, {76, 64}});
    Outlined(c, arrow, Bevel(arrow, Linear(8, 6, palette::BrassLight(), 70, 100, palette::BrassDark()), 8, 0.5f));
    return c;
}

Shape HandShape(bool pointing)
{
    Shape palm = Rect(30, 56, 62, 56, 18);
    if (pointing)
    {
        // The pointing hand has one long finger from y 14 down into the palm, three short knuckle
        // stubs at x 58, 70 and 82, and a thumb.
        Shape hand = Union(palm, Segment(44, 14, 44, 64, 9));
        for (int i = 0; i < 3; ++i)
            hand = Union(hand, Segment(58 + i * 12.0f, 52, 58 + i * 12.0f, 64, 8));
        return Union(hand, Segment(30, 86, 16, 66, 8));
    }
    Shape hand = palm;
    // The open hand has four equal fingers 13 apart, starting at x 38, plus a thumb.
    for (int i = 0; i < 4; ++i)
        hand = Union(hand, Segment(38 + i * 13.0f, 44, 38 + i * 13.0f, 60, 8));
    return Union(hand, Segment(30, 84, 20, 70, 8));
}

Canvas Hand(bool pointing)
{
    Canvas c(Big, Big);
    const Shape hand = HandShape(pointing);
    Outlined(c, hand, Bevel(hand, Linear(20, 10, Rgb(0xfff6e8), 90, 110, Rgb(0xc8b8a0)), 8, 0.4f));
    for (int i = 0; i < 3; ++i)
        Fill(c, Segment(52 + i * 13.0f, pointing ? 60 : 48, 52 + i * 13.0f, 76, 1.5f), WithAlpha(Rgb(0x8a7a64), 0.8f));
    const Shape cuff = Rect(32, 106, 58, 16, 4);
    Outlined(c, cuff, BrassPaint(cuff, 4));
    return c;
}

Canvas Magnifier()
{
    Canvas c(Big, Big);
    const Shape handle = Segment(74, 74, 116, 116, 11);
    Outlined(c, handle, WoodPaint(handle, Rgb(0x5a3220), Rgb(0x1e0e06), false, 7));
    Fill(c, Circle(48, 48, 42), Rgb(0x1a0c04));
    // A translucent lens disc with a small white highlight, then the brass rim drawn over the lens
    // edge.
    Fill(c, Circle(48, 48, 30), Color{0.75f, 0.9f, 1.0f, 0.45f});
    Fill(c, Segment(34, 30, 44, 24, 4), Color{1, 1, 1, 0.8f});
    const Shape rim = Ring(48, 48, 33, 6);
    Fill(c, rim, BrassPaint(rim, 4));
    return c;
}

Canvas Wait()
{
    Canvas c(Big, Big);
    Fill(c, Circle(64, 64, 50), Rgb(0x1a0c04));
    const Shape rim = Ring(64, 64, 44, 6);
    Fill(c, Circle(64, 64, 40), Radial(54, 54, 60, Rgb(0xfdf5dc), Rgb(0xc4ad84)));
    Fill(c, rim, BrassPaint(rim, 4));
    // Twelve tick marks, one every π/6 (30°), each running from radius 30 to 36.
    for (int i = 0; i < 12; ++i)
    {
        const float a = i * 3.14159f / 6;
        Fill(c,
             Segment(64 + std::cos(a) * 30, 64 + std::sin(a) * 30, 64 + std::cos(a) * 36, 64 + std::sin(a) * 36, 2.5f),
             palette::Ink());
    }
    Fill(c, Union(Segment(64, 64, 64, 34, 4), Segment(64, 64, 84, 70, 5)), palette::Ink());
    Fill(c, Circle(64, 64, 5), palette::BrassDark());
    return c;
}

Canvas Icon()
{
    Canvas c(256, 256);
    const Shape gear = GearShape(128, 128, 120, 18, 0.1f, false);
    Fill(c, gear, BrassPaint(gear, 8));
    // A dark disc of radius 88 under the face of radius 82 leaves a 6-pixel ring inside the brass
    // gear.
    Fill(c, Circle(128, 128, 88), Rgb(0x2a1206));
    // The face is painted on its own canvas, then drawn over c in one step.
    Canvas face(256, 256);
    Fill(face, Circle(128, 128, 82), Radial(100, 100, 140, Rgb(0xfdf5dc), Rgb(0xc4ad84)));
    for (int i = 0; i < 12; ++i)
    {
        const float a = i * 3.14159f / 6;
        Fill(face,
             Segment(128 + std::cos(a) * 62, 128 + std::sin(a) * 62, 128 + std::cos(a) * 74, 128 + std::sin(a) * 74, 5),
             palette::Ink());
    }
    Fill(face, Union(Segment(128, 128, 128, 70, 8), Segment(128, 128, 170, 150, 10)), palette::Ink());
    Fill(face, Circle(128, 128, 10), BrassPaint(Circle(128, 128, 10), 3));
    c.Draw(face, 0, 0);
    // Shrinking 256 to 64 averages 4 x 4 blocks, the same factor the cursors use.
    return c.Resized(64, 64);
}
} // namespace

void MakeCursors(const Output& out)
{
    // Each cursor goes through Finish; the icon does not, so it has no drop shadow.
    Finish(Arrow()).SavePng(out.Texture("cursors/default.png"));
    Finish(Hand(true)).SavePng(out.Texture("cursors/hand.png"));
    Finish(Magnifier()).SavePng(out.Texture("cursors/magnifier.png"));
    Finish(Hand(false)).SavePng(out.Texture("cursors/grab.png"));
    Finish(Wait()).SavePng(out.Texture("cursors/wait.png"));
    Icon().SavePng(out.Texture("cursors/icon.png"));
}

void MakeParticles(const Output& out)
{
    Canvas glow(32, 32);
    Glow(glow, 16, 16, 16, Color{1, 1, 1, 1}, true);
    glow.SavePng(out.Texture("particles/glow.png"));

    Canvas big(128, 128);
    Glow(big, 64, 64, 40, Color{1, 1, 1, 0.7f}, true);
    // Two crossed bars at angles 0 and π/2, then two fainter ones at the diagonals π/4 and 3π/4,
    // with a bright circle at the centre.
    for (float a : {0.0f, 1.5707963f})
        Fill(big, Box(64, 64, 62, 5, 5, a), Color{1, 1, 1, 1}, 10);
    for (float a : {0.785398f, 2.356194f})
        Fill(big, Box(64, 64, 34, 3, 3, a), Color{1, 1, 1, 0.8f}, 8);
    Fill(big, Circle(64, 64, 10), Color{1, 1, 1, 1}, 4);
    // The sparkle is drawn at 128 and shrunk to 32, so its thin bars come out smooth.
    big.Resized(32, 32).SavePng(out.Texture("particles/sparkle.png"));

    Canvas ring(128, 128);
    Fill(ring, Ring(64, 64, 50, 6), Color{1, 1, 1, 1}, 8);
    ring.Resized(32, 32).SavePng(out.Texture("particles/ring.png"));
}
