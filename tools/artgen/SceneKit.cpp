/*
 * Draws reusable room pieces and props straight onto the caller's canvas by layering filled
 * signed-distance shapes with gradient, wood and grain paints. Each function paints back to front
 * in a fixed order, so later fills cover earlier ones: soft shadows come first and highlights
 * last. Random placement comes from a Random or Hash seeded with the caller's seed or with fixed
 * constants. Nothing is kept between calls, and the only state they share is the canvas.
 */
#include "SceneKit.h"

#include "Noise.h"
#include "Objects.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float Pi = 3.14159265f;
}

void DrawPlankWall(Canvas& c, float x0, float y0, float x1, float y1, const Color& light, const Color& dark, int seed)
{
    // Boards are laid left to right with random widths of 46 to 74 until x reaches x1, so the last
    // board can overhang x1 by up to 73 pixels.
    Random rnd(seed);
    float x = x0;
    while (x < x1)
    {
        const float w = rnd.Range(46, 74);
        const float tone = rnd.Range(0.8f, 1.12f);
        const Shape board = Rect(x, y0, w, y1 - y0);
        // Each board gets its own tone, 0.8 to 1.12 times both wood colours, and its own grain,
        // because its left edge is added to the seed.
        Fill(c, board, Grain(Wood(Scale(light, tone), Scale(dark, tone), 9.0f, true, seed + int(x)), 30, 0.1f, seed));
        // A dark seam on the board's left edge, followed by a pale 1.5-pixel line just right of
        // it, makes the joint look bevelled.
        Fill(c, Rect(x, y0, 2.0f, y1 - y0), WithAlpha(Rgb(0x120904), 0.75f));
        Fill(c, Rect(x + 2, y0, 1.5f, y1 - y0), WithAlpha(light, 0.25f));
        for (int n = 0; n < 2; ++n)
        {
            // Each board gets two pairs of nails, one nail near each edge. The right nail's height
            // is jittered by Range(-4, 4), so a pair is not level.
            const float ny = rnd.Range(y0 + 20, y1 - 20);
            Fill(c, Circle(x + 8, ny, 1.6f), WithAlpha(Rgb(0x1a0e06), 0.8f));
            Fill(c, Circle(x + w - 8, ny + rnd.Range(-4, 4), 1.6f), WithAlpha(Rgb(0x1a0e06), 0.8f));
        }
        // About three boards in ten get a soft knot at a random height.
        if (rnd.Next() < 0.3f)
            Fill(c, Ellipse(x + w * 0.5f, rnd.Range(y0, y1), 5, 9), WithAlpha(Rgb(0x22140a), 0.5f), 4.0f);
        x += w;
    }
}

void DrawFloor(Canvas& c, float y0, float y1, float vx, float vy, int seed)
{
    // The grain runs along x because vertical is false. The band is then darkened towards the
    // horizon by a gradient that fades from alpha 0.55 at y0 to 0 at y1.
    const Paint wood = Grain(Wood(Rgb(0x8a5a32), Rgb(0x4a2a16), 4.0f, false, seed), 40, 0.12f, seed + 3);
    Fill(c, Rect(0, y0, float(c.Width()), y1 - y0), wood);
    Fill(c, Rect(0, y0, float(c.Width()), y1 - y0),
         Linear(0, y0, Color{0.05f, 0.03f, 0.02f, 0.55f}, 0, y1, Color{0.05f, 0.03f, 0.02f, 0.0f}));
    // There are twenty-nine seams, 95 pixels apart at y1, each aimed at the vanishing point. t0 is
    // where y0 falls on the line from the vanishing point down to y1. With y0 680, y1 768, vy 420
    // and vx 512, t0 is 260/348, about 0.75, so the seam with i = 1 runs from x 583 at the horizon
    // to x 607 at the bottom.
    for (int i = -14; i <= 14; ++i)
    {
        const float bx = vx + i * 95.0f;
        const float t0 = (y0 - vy) / (y1 - vy);
        Fill(c, Segment(vx + (bx - vx) * t0, y0, bx, y1, 0.9f), WithAlpha(Rgb(0x1c0e06), 0.7f));
    }
    Random rnd(seed);
    // The gap between rows of cross joints is 0.22 times the row's distance below vy, so rows
    // spread out towards y1. vy must lie above y0 + 12, otherwise the step is zero or negative and
    // the loop never ends. With y0 680 and vy 420, rows fall at 692 and about 752, each with five
    // random joints 20 to 60 pixels long.
    for (float y = y0 + 12; y < y1; y += (y - vy) * 0.22f)
        for (int k = 0; k < 5; ++k)
        {
            const float x = rnd.Range(0, float(c.Width()));
            Fill(c, Segment(x, y, x + rnd.Range(20, 60), y, 0.6f), WithAlpha(Rgb(0x1c0e06), 0.5f));
        }
}

void DrawBeam(Canvas& c, float ax, float ay, float bx, float by, float thickness, int seed)
{
    // The beam is a rounded box centred between the two points, with half-length equal to half
    // their distance, rotated to their angle. (nx, ny) is the unit normal across the beam.
    const float len = std::hypot(bx - ax, by - ay), angle = std::atan2(by - ay, bx - ax);
    const Shape beam = Box((ax + bx) / 2, (ay + by) / 2, len / 2, thickness / 2, 2, angle);
    const float nx = -std::sin(angle), ny = std::cos(angle);
    // The shading runs across the thickness, from one colour on one face to the other on the
    // opposite face, so it follows the beam at any angle.
    const Paint shade = Linear((ax + bx) / 2 - nx * thickness / 2, (ay + by) / 2 - ny * thickness / 2, Rgb(0x7a4e2a),
                               (ax + bx) / 2 + nx * thickness / 2, (ay + by) / 2 + ny * thickness / 2, Rgb(0x2a160a));
    // A grown, softened copy is drawn first to give a shadow 3 pixels wider on every side.
    Fill(c, Grow(beam, 3), Color{0.02f, 0.01f, 0.0f, 0.5f}, 6.0f);
    Fill(c, beam, Grain(shade, 14, 0.18f, seed));
    for (int i = 0; i < 6; ++i)
    {
        // Six short marks sit at the centres of six equal sixths of the beam. Each is pushed
        // across by (Hash - 0.5) times 0.6 times the thickness, which stays within 0.3 of the
        // thickness either side of the midline when Hash lies in 0 to 1.
        const float t = (i + 0.5f) / 6.0f, off = (Hash(i, seed, 1) - 0.5f) * thickness * 0.6f;
        const float px = ax + (bx - ax) * t + nx * off, py = ay + (by - ay) * t + ny * off;
        Fill(c, Box(px, py, len * 0.06f, 0.8f, 0.5f, angle), WithAlpha(Rgb(0x1a0d05), 0.5f));
    }
}

void DrawRoundWindow(Canvas& c, float cx, float cy, float r, const Color& skyTop, const Color& skyBottom)
{
    // The layers go shadow, sky, glow, roofs, muntins, frame. The roofs and muntins are
    // intersected with the glass circle so they never spill past it.
    Fill(c, Circle(cx, cy, r + 16), Color{0.03f, 0.02f, 0.01f, 0.5f}, 10.0f);
    Fill(c, Circle(cx, cy, r), Linear(cx, cy - r, skyTop, cx, cy + r, skyBottom));
    Glow(c, cx - r * 0.25f, cy + r * 0.2f, r * 0.9f, Color{1.0f, 0.95f, 0.8f, 0.8f});
    // Distant roofs under the sky.
    Fill(c,
         Intersect(Circle(cx, cy, r), Polygon({{cx - r, cy + r * 0.45f},
                                               {cx - r * 0.5f, cy + r * 0.3f},
                                               {cx - r * 0.2f, cy + r * 0.5f},
                                               {cx + r * 0.3f, cy + r * 0.25f},
                                               {cx + r, cy + r * 0.4f},
                                               {cx + r, cy + r},
                                               {cx - r, cy + r}})),
         Color{0.55f, 0.4f, 0.4f, 0.5f});
    const Shape muntins = Union(Rect(cx - 4, cy - r, 8, r * 2), Rect(cx - r, cy - 4, r * 2, 8));
    // The muntins are clipped to the glass but painted with the unclipped cross, so the grain and
    // bevel follow the full bars.
    Fill(c, Intersect(muntins, Circle(cx, cy, r)), WoodPaint(muntins, Rgb(0x6a4024), Rgb(0x2a160a), true, 5));
    // The frame ring is 18 pixels wide and centred on r + 5, so it spans r - 4 to r + 14 and
    // covers the glass edge and the muntin ends.
    const Shape frame = Ring(cx, cy, r + 5, 9);
    Fill(c, frame, WoodPaint(frame, Rgb(0x8a5a34), Rgb(0x3a200e), false, 6));
}

void DrawLightShaft(Canvas& c, std::vector<Point> quad, const Color& color, float strength)
{
    // The shaft is drawn into a scratch canvas of the same size so that the blur softens only the
    // shaft. Its alpha is then added to the target as light scaled by strength, and pixels the
    // blurred shaft never reaches are skipped.
    Canvas light(c.Width(), c.Height());
    Fill(light, Polygon(quad), color);
    light.Blur(14);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
        {
            const float a = light.Alpha(x, y);
            if (a > 0.0f)
                c.Add(x, y, color, a * strength);
        }
}

void DrawShelfCase(Canvas& c, float x0, float y0, float x1, float y1, const std::vector<float>& boards, int seed)
{
    // The back panel is inset 8 pixels at the sides and the top, so the side posts and the crown
    // cover its edges.
    Fill(c, Rect(x0 + 8, y0 + 8, x1 - x0 - 16, y1 - y0 - 8), Grain(Solid(Rgb(0x24140a)), 30, 0.2f, seed));
    for (float y : boards)
    {
        // Each board spans from 8 pixels above its y to 4 below. Its shadow fades from alpha 0.55
        // at y + 4 to nothing at y + 14, so it lands just under the board.
        const Shape board = Rect(x0, y - 8, x1 - x0, 12, 1);
        Fill(c, Rect(x0 + 8, y + 4, x1 - x0 - 16, 10),
             Linear(0, y + 4, Color{0, 0, 0, 0.55f}, 0, y + 14, Color{0, 0, 0, 0}));
        Fill(c, board, WoodPaint(board, Rgb(0x9a6438), Rgb(0x4a2812), false, seed + int(y)));
    }
    // Side posts 14 pixels wide sit inside x0..x1 at both ends, each with grain seeded by its x.
    for (float x : {x0, x1 - 14})
    {
        const Shape side = Rect(x, y0, 14, y1 - y0, 2);
        Fill(c, side, WoodPaint(side, Rgb(0x8a5630), Rgb(0x3e2010), true, seed + int(x)));
    }
    // The crown overhangs the case by 8 pixels on each side and rises 14 pixels above y0.
    const Shape crown = Rect(x0 - 8, y0 - 14, x1 - x0 + 16, 18, 3);
    Fill(c, crown, WoodPaint(crown, Rgb(0xa06a3c), Rgb(0x4a2812), false, seed + 1));
}

void DrawBooks(Canvas& c, float x0, float x1, float y, float maxHeight, int seed)
{
    // Spine colours are picked at random from this table.
    static const int colours[] = {0x6e2a22, 0x2e4a3a, 0x3a3f5e, 0x7a5a2a, 0x5a2e44, 0x8a6a3a, 0x2f4f5f, 0x6a3a1a};
    Random rnd(seed);
    float x = x0;
    // Books are placed until fewer than 10 pixels remain before x1. Each is 9 to 18 wide and 65%
    // to 100% of maxHeight tall, with its bottom on y.
    while (x < x1 - 10)
    {
        const float w = rnd.Range(9, 18), h = rnd.Range(maxHeight * 0.65f, maxHeight);
        const Color col = Rgb(colours[rnd.Int(0, 7)]);
        // About 15% of books lean by 0.25 radians, but only when at least 20 pixels would remain
        // after the book. The centre shifts right by lean times h/2 so the foot stays near x.
        const float lean = (rnd.Next() < 0.15f && x + w + 20 < x1) ? 0.25f : 0.0f;
        const Shape book = Box(x + w / 2 + lean * h / 2, y - h / 2, w / 2, h / 2, 1.5f, lean);
        Fill(c, book,
             Bevel(book, Grain(Linear(x, 0, Scale(col, 1.3f), x + w, 0, Scale(col, 0.6f)), 6, 0.1f, seed), 2, 0.4f));
        // Only upright books get the two brass bands, because the bands are axis-aligned
        // rectangles and would not follow a tilt.
        if (lean == 0.0f)
        {
            Fill(c, Rect(x + 2, y - h * 0.8f, w - 4, 2), WithAlpha(palette::Brass(), 0.7f));
            Fill(c, Rect(x + 2, y - h * 0.25f, w - 4, 1.5f), WithAlpha(palette::Brass(), 0.6f));
        }
        // After a leaning book the next one starts a further h times 0.25 plus 2 along, leaving
        // room for the slant. Upright books are 1 pixel apart.
        x += w + (lean > 0 ? h * 0.25f + 2 : 1);
    }
}

void DrawJar(Canvas& c, float cx, float bottom, float w, float h, const Color& tint)
{
    // The body is a rounded rectangle standing on bottom, with corner radius 30% of the width and
    // a translucent gradient from side to side. A darker lower half, a brass lid 5 pixels above
    // the top and a pale streak near the left side follow.
    const Shape jar = Rect(cx - w / 2, bottom - h, w, h, w * 0.3f);
    Fill(
        c, jar,
        Linear(cx - w / 2, 0, WithAlpha(Scale(tint, 1.3f), 0.75f), cx + w / 2, 0, WithAlpha(Scale(tint, 0.5f), 0.85f)));
    Fill(c, Rect(cx - w / 2 + 3, bottom - h * 0.55f, w - 6, h * 0.5f, 3), WithAlpha(Scale(tint, 0.45f), 0.7f));
    Fill(c, Rect(cx - w / 2 - 1, bottom - h - 5, w + 2, 8, 2), palette::BrassDark());
    Fill(c, Segment(cx - w / 2 + 4, bottom - h + 8, cx - w / 2 + 4, bottom - 8, 1.5f), Color{1, 1, 1, 0.4f});
}

void DrawTrunk(Canvas& c, float x0, float y0, float x1, float y1)
{
    // The lid takes the top 38% of the height, and the body fills the rest.
    const float w = x1 - x0, h = y1 - y0, lidH = h * 0.38f;
    Fill(c, Ellipse((x0 + x1) / 2, y1 + 2, w * 0.55f, 14), Color{0, 0, 0, 0.55f}, 10);
    const Shape body = Rect(x0, y0 + lidH, w, h - lidH, 4);
    // The wood seeds here are fixed, so every trunk shows the same grain.
    Fill(c, body, WoodPaint(body, Rgb(0x7a4424), Rgb(0x2e160a), false, 51));
    // The lid is a rectangle 4 pixels wider than the body on each side, joined with an ellipse for
    // the domed top.
    const Shape lid = Union(Rect(x0 - 4, y0 + lidH * 0.45f, w + 8, lidH * 0.6f, 4),
                            Ellipse((x0 + x1) / 2, y0 + lidH * 0.5f, w / 2 + 4, lidH * 0.5f));
    Fill(c, lid, WoodPaint(lid, Rgb(0x8a5030), Rgb(0x341a0c), false, 52));
    // Straps at 18% and 82% of the width are clipped to the body and lid so they do not pass the
    // dome. Each gets a brass buckle outline just below the lid line.
    for (float fx : {0.18f, 0.82f})
    {
        const Shape strap = Rect(x0 + w * fx - 9, y0, 18, h, 2);
        Fill(c, Intersect(strap, Union(body, lid)), Bevel(strap, Solid(Rgb(0x3a2216)), 2, 0.4f));
        const Shape buckle = Rect(x0 + w * fx - 11, y0 + lidH + 10, 22, 16, 2);
        Fill(c, Outline(buckle, 2), BrassPaint(buckle, 1));
    }
    // Brass plates 22 pixels square sit at the four corners of the body, each with a rivet at its
    // centre.
    for (float cx : {x0, x1 - 22})
        for (float cy : {y0 + lidH, y1 - 22})
        {
            const Shape corner = Rect(cx, cy, 22, 22, 3);
            Fill(c, corner, BrassPaint(corner, 2));
            Fill(c, Circle(cx + 11, cy + 11, 2), palette::BrassDark());
        }
    const Shape lock = Rect((x0 + x1) / 2 - 14, y0 + lidH - 10, 28, 30, 4);
    Fill(c, lock, BrassPaint(lock, 2));
    Fill(c, Union(Circle((x0 + x1) / 2, y0 + lidH + 2, 3), Rect((x0 + x1) / 2 - 1.5f, y0 + lidH + 2, 3, 9)),
         palette::Ink());
    // A brass trim band covers the lid seam. Its paint uses the same rectangle without rounding.
    Fill(c, Rect(x0 - 4, y0 + lidH - 2, w + 8, 5, 2), BrassPaint(Rect(x0 - 4, y0 + lidH - 2, w + 8, 5), 1.5f));
}

void DrawCrate(Canvas& c, float x0, float y0, float x1, float y1, int seed)
{
    const Shape box = Rect(x0, y0, x1 - x0, y1 - y0, 2);
    Fill(c, box, Grain(Wood(Rgb(0xa07448), Rgb(0x5a3a1e), 6, false, seed), 20, 0.1f, seed));
    // Gaps fall at y0 and at one quarter, one half and three quarters of the height. The y1 - 2
    // limit stops float rounding from adding a fifth gap at the bottom edge.
    for (float y = y0; y < y1 - 2; y += (y1 - y0) / 4)
        Fill(c, Rect(x0, y, x1 - x0, 2), WithAlpha(Rgb(0x2a160a), 0.7f));
    const float w = x1 - x0, h = y1 - y0;
    // The diagonal brace runs from corner to corner inset 8 pixels, and is bevelled against the
    // crate's outline rather than its own shape.
    Fill(c, Segment(x0 + 8, y0 + 8, x1 - 8, y1 - 8, 5), Bevel(box, Solid(Rgb(0x8a6238)), 2, 0.2f));
    // Side battens 12 pixels wide and top and bottom battens 10 pixels high frame the slats. The
    // outline stroke goes over everything last.
    Fill(c, Union(Rect(x0, y0, 12, h), Rect(x1 - 12, y0, 12, h)), Grain(Solid(Rgb(0x8a6036)), 10, 0.15f, seed));
    Fill(c, Union(Rect(x0, y0, w, 10), Rect(x0, y1 - 10, w, 10)), Grain(Solid(Rgb(0x7e5630)), 10, 0.15f, seed + 1));
    Stroke(c, box, 1.5f, Rgb(0x2a160a));
}

void DrawClockFace(Canvas& c, float cx, float cy, float r, float hours, bool roman)
{
    // The brass rim extends 12% beyond the face radius, and its bevel scales with r.
    const Shape rim = Circle(cx, cy, r + r * 0.12f);
    Fill(c, rim, BrassPaint(rim, r * 0.08f));
    Fill(c, Circle(cx, cy, r), Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.6f, Rgb(0xfdf5dc), Rgb(0xc4ad84)));
    Stroke(c, Circle(cx, cy, r * 0.82f), std::max(0.8f, r * 0.015f), WithAlpha(palette::Ink(), 0.6f));
    // There are sixty ticks, six degrees apart. Every fifth one is an hour tick, thicker and
    // starting at 0.8 r, or at 0.84 r when roman is true, against 0.88 r for minute ticks. Widths
    // have floors so small faces still show ticks.
    for (int i = 0; i < 60; ++i)
    {
        const float a = i * Pi / 30;
        const bool hour = i % 5 == 0;
        const float r0 = hour ? r * (roman ? 0.84f : 0.8f) : r * 0.88f;
        Fill(c,
             Segment(cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r * 0.94f,
                     cy + std::sin(a) * r * 0.94f, hour ? std::max(0.9f, r * 0.025f) : std::max(0.4f, r * 0.008f)),
             palette::Ink());
    }
    // Angles start at -π/2, so 0 points up on the y-down canvas and hands turn clockwise. For
    // hours 10.15, the hour hand sits at 0.846 of a turn, just past ten, and the fraction .15 puts
    // the minute hand at 0.15 of a turn, nine minutes past.
    const float ha = hours / 12.0f * 2 * Pi - Pi / 2, ma = std::fmod(hours, 1.0f) * 2 * Pi - Pi / 2;
    Fill(c, Segment(cx, cy, cx + std::cos(ha) * r * 0.5f, cy + std::sin(ha) * r * 0.5f, std::max(1.2f, r * 0.04f)),
         palette::Ink());
    Fill(c, Segment(cx, cy, cx + std::cos(ma) * r * 0.78f, cy + std::sin(ma) * r * 0.78f, std::max(0.8f, r * 0.025f)),
         palette::Ink());
    // The hub's bevel uses radius 0.06 r even when the drawn circle is held at its 2-pixel floor.
    Fill(c, Circle(cx, cy, std::max(2.0f, r * 0.06f)), BrassPaint(Circle(cx, cy, r * 0.06f), 1));
    Glow(c, cx - r * 0.4f, cy - r * 0.45f, r * 0.5f, Color{1, 1, 1, 0.25f});
}

void DrawCaseClock(Canvas& c, float cx, float top, float bottom, float width)
{
    const float hw = width / 2;
    // The soft shadow spans the case offset 4 pixels right and 10 down.
    Fill(c, Rect(cx - hw - 6, top + 10, width + 20, bottom - top), Color{0, 0, 0, 0.45f}, 14);
    // The hood is width times 1.05 tall from top + 20, with an elliptical crest. The trunk below
    // needs bottom - top to exceed width times 1.05 plus 60, or its height goes negative.
    const Shape hood = Union(Rect(cx - hw, top + 20, width, width * 1.05f, 4), Ellipse(cx, top + 24, hw * 0.95f, 22));
    Fill(c, hood, WoodPaint(hood, Rgb(0x7a3e1e), Rgb(0x2e1408), true, 61));
    const Shape trunk =
        Rect(cx - hw * 0.78f, top + 20 + width * 1.05f, width * 0.78f, bottom - top - width * 1.05f - 60, 2);
    Fill(c, trunk, WoodPaint(trunk, Rgb(0x70381a), Rgb(0x2a1206), true, 62));
    const Shape window = Rect(cx - hw * 0.45f, top + 40 + width * 1.05f, hw * 0.9f, (bottom - top) * 0.32f, hw * 0.4f);
    Fill(c, window, Linear(0, window.y0, Rgb(0x1a0e08), 0, window.y1, Rgb(0x3a2214)));
    // The pendulum rod runs from the window's top to a point 25% of the case height below it,
    // slightly off vertical, and ends in a brass bob.
    const float py = window.y0 + (bottom - top) * 0.25f;
    Fill(c, Segment(cx, window.y0, cx + 4, py, 1.2f), palette::BrassDark());
    Fill(c, Circle(cx + 4, py, hw * 0.25f), BrassPaint(Circle(cx + 4, py, hw * 0.25f), 2));
    Stroke(c, window, 3, palette::BrassDark());
    const Shape base = Rect(cx - hw - 4, bottom - 62, width + 8, 62, 3);
    Fill(c, base, WoodPaint(base, Rgb(0x7a3e1e), Rgb(0x2e1408), false, 63));
    const Shape moulding = Rect(cx - hw - 8, bottom - 68, width + 16, 10, 3);
    Fill(c, moulding, WoodPaint(moulding, Rgb(0x8a4a24), Rgb(0x2e1408), false, 64));
    // The face sits in the hood with radius 0.8 of the half-width and shows about nine minutes
    // past ten.
    DrawClockFace(c, cx, top + 20 + width * 0.52f, hw * 0.8f, 10.15f, true);
    const Shape finial = Circle(cx, top - 2, 6);
    Fill(c, finial, BrassPaint(finial, 2));
}

void DrawCobweb(Canvas& c, float x, float y, float size, bool left)
{
    // dir mirrors the web horizontally. The quarter circle opens down and to the right when left
    // is true, and down and to the left otherwise.
    const float dir = left ? 1.0f : -1.0f;
    const Color silk{0.9f, 0.88f, 0.82f, 0.35f};
    // Six radial threads run 18 degrees apart, from 0 to 90 degrees.
    for (int i = 0; i <= 5; ++i)
    {
        const float a = i / 5.0f * Pi / 2;
        Fill(c, Segment(x, y, x + dir * std::cos(a) * size, y + std::sin(a) * size, 0.5f), silk);
    }
    // There are four rings in steps of size / 4.5. Each chord between neighbouring threads bends
    // through a midpoint pulled in to 0.86 of the ring radius, so the silk sags towards the
    // corner.
    for (int ring = 1; ring <= 4; ++ring)
    {
        const float rr = size * ring / 4.5f;
        for (int i = 0; i < 5; ++i)
        {
            const float a0 = i / 5.0f * Pi / 2, a1 = (i + 1) / 5.0f * Pi / 2;
            const float sag = 0.86f;
            const float mx = x + dir * std::cos((a0 + a1) / 2) * rr * sag, my = y + std::sin((a0 + a1) / 2) * rr * sag;
            Fill(c, Segment(x + dir * std::cos(a0) * rr, y + std::sin(a0) * rr, mx, my, 0.45f), silk);
            Fill(c, Segment(mx, my, x + dir * std::cos(a1) * rr, y + std::sin(a1) * rr, 0.45f), silk);
        }
    }
}

void DrawRug(Canvas& c, float cx, float cy, float rx, float ry)
{
    // The rug draws its shadow, field, two inner border strokes, centre and edge in that order.
    // The fixed grain seeds make every rug alike.
    Fill(c, Ellipse(cx, cy + 4, rx + 4, ry + 3), Color{0, 0, 0, 0.4f}, 6);
    Fill(c, Ellipse(cx, cy, rx, ry), Grain(Solid(Rgb(0x6e2420)), 5, 0.12f, 71));
    Stroke(c, Ellipse(cx, cy, rx * 0.9f, ry * 0.86f), 6, Rgb(0xb08a40));
    Stroke(c, Ellipse(cx, cy, rx * 0.72f, ry * 0.66f), 3, Rgb(0x2e3a4a));
    Fill(c, Ellipse(cx, cy, rx * 0.35f, ry * 0.3f), Grain(Solid(Rgb(0x8a5a2a)), 4, 0.15f, 72));
    Stroke(c, Ellipse(cx, cy, rx, ry), 2, Rgb(0x3a120e));
}

void DrawRoundTable(Canvas& c, float cx, float top, float rx, float legBottom)
{
    // The shadow goes under the foot first, then the pedestal (a 14-wide post plus an elliptical
    // foot), then the cloth over its top.
    Fill(c, Ellipse(cx, legBottom + 2, rx * 0.8f, 10), Color{0, 0, 0, 0.5f}, 10);
    const Shape leg = Union(Rect(cx - 7, top + 10, 14, legBottom - top - 20), Ellipse(cx, legBottom - 6, rx * 0.5f, 8));
    Fill(c, leg, WoodPaint(leg, Rgb(0x7a4626), Rgb(0x2a1408), true, 81));
    // The cloth flares 8 pixels past rx at the hem, which rises at the centre and at half the
    // radius to give a scalloped edge.
    const Shape cloth = Polygon({{cx - rx, top + 4},
                                 {cx + rx, top + 4},
                                 {cx + rx + 8, top + 56},
                                 {cx + rx * 0.5f, top + 62},
                                 {cx, top + 54},
                                 {cx - rx * 0.5f, top + 62},
                                 {cx - rx - 8, top + 56}});
    Fill(c, cloth, Grain(Linear(0, top, Rgb(0xe6d8b4), 0, top + 60, Rgb(0xa89468)), 6, 0.06f, 82));
    Fill(c, Ellipse(cx, top + 4, rx, 14), Linear(0, top - 10, Rgb(0xf2e6c6), 0, top + 18, Rgb(0xcdb88c)));
    // Nine folds are spaced evenly across the cloth. Their lower ends shift by (i - 4) times 1.2,
    // so the middle fold is vertical and the outer ones fan out by up to 4.8 pixels.
    for (int i = 0; i < 9; ++i)
    {
        const float x = cx - rx + 6 + i * (rx * 2 - 12) / 8;
        Fill(c, Segment(x, top + 18, x + (i - 4) * 1.2f, top + 54, 1.2f), WithAlpha(Rgb(0x8a7650), 0.45f));
    }
}

void DrawFrame(Canvas& c, float x0, float y0, float x1, float y1, int seed)
{
    // The shadow is offset 4 pixels right and 6 down. The brass frame is 10 pixels wide around the
    // picture.
    Fill(c, Rect(x0 + 4, y0 + 6, x1 - x0, y1 - y0), Color{0, 0, 0, 0.5f}, 8);
    const Shape frame = Rect(x0, y0, x1 - x0, y1 - y0, 2);
    Fill(c, frame, BrassPaint(frame, 6));
    const Shape picture = Rect(x0 + 10, y0 + 10, x1 - x0 - 20, y1 - y0 - 20);
    Fill(c, picture, Linear(0, y0, Rgb(0x6a7a80), 0, y1, Rgb(0x3a2a1a)));
    Random rnd(seed);
    // Three hills are ellipses centred on the picture's bottom edge whose tops reach 55% to 70% of
    // the way down, clipped to the picture. A small sun follows at 70% across and 30% down.
    for (int i = 0; i < 3; ++i)
    {
        const float hx = x0 + 10 + rnd.Range(0, x1 - x0 - 20), hy = y0 + (y1 - y0) * rnd.Range(0.55f, 0.7f);
        Fill(c, Intersect(Ellipse(hx, y1, (x1 - x0) * 0.4f, y1 - hy), picture), Rgb(0x3a4a2a));
    }
    Fill(c, Intersect(Circle(x0 + (x1 - x0) * 0.7f, y0 + (y1 - y0) * 0.3f, 7), picture), Rgb(0xf0d890));
}

void DrawDust(Canvas& c, float x0, float y0, float x1, float y1, int count, int seed)
{
    Random rnd(seed);
    for (int i = 0; i < count; ++i)
    {
        // Each speck's glow radius is twice a random 1 to 3, with a random alpha of 0.3 to 0.8.
        const float x = rnd.Range(x0, x1), y = rnd.Range(y0, y1), r = rnd.Range(1.0f, 3.0f);
        Glow(c, x, y, r * 2, Color{1.0f, 0.92f, 0.7f, rnd.Range(0.3f, 0.8f)});
    }
}

void WarmLight(Canvas& c, float cx, float cy, float r, float strength)
{
    // strength becomes the alpha of the added glow colour.
    Glow(c, cx, cy, r, Color{1.0f, 0.78f, 0.45f, strength});
}
