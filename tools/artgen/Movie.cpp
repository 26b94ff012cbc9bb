/*
 * Renders the intro movie as numbered 640 x 480 PNG frames. The radial backdrop and the title
 * strip are drawn once. Each frame copies the backdrop and adds three turning gears, a clock face,
 * warm light, dust and a vignette. The title fades in after 3.8 seconds, and the whole picture
 * fades from and back to black at the two ends. Time comes only from the frame index divided by
 * fps, so the same arguments always give the same frames.
 */
#include "Generators.h"
#include "Noise.h"
#include "Objects.h"
#include "Palette.h"
#include "SceneKit.h"
#include "TextPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The intro: a clock ticks in a dark room while three gears turn behind it; the title fades in at the end.
namespace
{
constexpr int W = 640, H = 480;

float Smooth(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Canvas Backdrop()
{
    Canvas c(W, H);
    Flood(c, Radial(W / 2.0f, H * 0.45f, 480, Rgb(0x4a2e1a), Rgb(0x0e0804)));
    return c;
}

void DrawTurningGear(Canvas& c, float cx, float cy, float r, int teeth, float angle, int shade)
{
    const Shape gear = GearShape(cx, cy, r, teeth, angle, true);
    // The shadow is the gear grown by 2 pixels, in half-transparent black, drawn before the gear
    // itself.
    Fill(c, Grow(gear, 2), Color{0, 0, 0, 0.5f}, 6);
    Fill(c, gear, Bevel(gear, Linear(cx - r, cy - r, Rgb(shade), cx + r, cy + r, Rgb(0x2a1a08)), 3, 0.5f));
}
} // namespace

void MakeMovieFrames(const Output& out, const std::string& dir, int frames, float fps)
{
    const Canvas backdrop = Backdrop();
    const Canvas title = [&]
    {
        Canvas t(W, 120);
        DrawTitle(t, out.titleFont, "The Clockmaker's Attic", 46, W / 2.0f, 60,
                  Linear(0, 0, Rgb(0xfff2c0), 0, 60, Rgb(0xb07a24)), Rgb(0x1a0c04), 3, 0.8f);
        return t;
    }();
    for (int i = 0; i < frames; ++i)
    {
        const float t = i / fps;
        Canvas c = backdrop;
        // Gears whose teeth mesh: angular speeds in inverse ratio of their teeth.
        const float base = t * 0.6f;
        DrawTurningGear(c, 190, 250, 120, 24, base, 0x9a7038);
        // The centre (376, 210) lies about 190 pixels from the first gear, roughly 120 + 70. It
        // turns the other way, 24/14 times as fast, with a small phase offset.
        DrawTurningGear(c, 190 + 120 + 66, 250 - 40, 70, 14, -base * 24 / 14 + 0.11f, 0xb08040);
        DrawTurningGear(c, 470, 330, 56, 12, base * 24 / 12 * 0.9f, 0x8a6030);
        // Rounds time down to half seconds, e.g. t = 1.7 gives 1.5, so the clock value moves in
        // ticks.
        const float tick = std::floor(t * 2) / 2;
        Fill(c, Circle(300, 260, 128), Color{0, 0, 0, 0.5f}, 22);
        DrawClockFace(c, 300, 250, 112, 11.0f + tick / 60.0f * 12 + t * 0.05f, true);
        WarmLight(c, 300, 220, 300, 0.12f);
        // The last argument changes only every third frame.
        DrawDust(c, 0, 0, W, H, 30, 900 + i / 3);
        Vignette(c, 0.6f);
        // The title starts at t = 3.8 s and is fully in at 5.2 s.
        const float titleIn = Smooth((t - 3.8f) / 1.4f);
        if (titleIn > 0)
        {
            Fill(c, Rect(0, 360, W, 120), Color{0.02f, 0.01f, 0.0f, 0.55f * titleIn}, 30);
            c.Draw(title, 0, 370, titleIn);
        }
        // Fades in over the first 0.8 s and out over the last 0.6 s of the frames / fps duration.
        // The min keeps whichever of the two is darker.
        const float fade = std::min(Smooth(t / 0.8f), Smooth((frames / fps - t) / 0.6f));
        // The black rectangle reaches 10 pixels past each edge so it covers the whole frame.
        if (fade < 1)
            Fill(c, Rect(-10, -10, W + 20, H + 20), Color{0, 0, 0, 1 - fade});
        char name[64];
        // Numbering starts at 1 and is zero-padded to four digits, giving frame_0001.png.
        std::snprintf(name, sizeof name, "/frame_%04d.png", i + 1);
        c.SavePng(dir + name, false);
    }
}
