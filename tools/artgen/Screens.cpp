/*
 * Paints the game's full-screen backgrounds, the progress bar textures and the studio logos,
 * saving each as a PNG under a path from out.Texture. Each screen gets a fresh 1024×768 canvas and
 * is painted back to front: backdrop, props from SceneKit, vignette, then any title, so the
 * vignette never darkens the lettering. Every random choice is seeded with a fixed number. The
 * main menu and the logos also use the fonts held by Output.
 */
#include "Generators.h"
#include "Noise.h"
#include "Objects.h"
#include "Palette.h"
#include "SceneKit.h"
#include "TextPainter.h"

#include <array>
#include <cmath>

namespace
{
constexpr float Pi = 3.14159265f;

Paint GoldLetters(float height)
{
    // The vertical gradient runs from y 0 to 1.1 times height, lighter at the top, and is used for
    // title lettering.
    return Linear(0, 0, Rgb(0xfff2c0), 0, height * 1.1f, Rgb(0xb07a24));
}

//! Faint gears in the dark, for backgrounds.
void ShadowGears(Canvas& c, int seed, int count, float alpha)
{
    // Gears land anywhere on the canvas with radius 40 to 140 and one tooth per 5 pixels of
    // radius, so radius 100 gives 20 teeth. They are filled flat black at the given alpha.
    Random rnd(seed);
    for (int i = 0; i < count; ++i)
    {
        const float x = rnd.Range(0, float(c.Width())), y = rnd.Range(0, float(c.Height()));
        const float r = rnd.Range(40, 140);
        Fill(c, GearShape(x, y, r, int(r / 5), rnd.Range(0, 1), true), Color{0.0f, 0.0f, 0.0f, alpha});
    }
}

void PaintLogoBackground(Canvas& c)
{
    Flood(c, Radial(512, 384, 620, Rgb(0x3a2616), Rgb(0x0c0604)));
    ShadowGears(c, 301, 10, 0.18f);
    Vignette(c, 0.6f);
}

void PaintMainMenu(Canvas& c, const Output& out)
{
    // The floor's vanishing point at y 420 lies well above its top at 680, which DrawFloor's joint
    // spacing requires.
    DrawPlankWall(c, 0, 0, 1024, 680, Rgb(0x5e3a20), Rgb(0x2a160a), 311);
    DrawFloor(c, 680, 768, 512, 420, 312);
    DrawBeam(c, 0, 150, 1024, 150, 34, 313);
    DrawRoundWindow(c, 512, 330, 96, Rgb(0x2a3a6a), Rgb(0xe88a50));
    // The shaft's quad starts around the window and widens to the bottom of the canvas.
    DrawLightShaft(c, {{440, 300}, {590, 330}, {700, 768}, {300, 768}}, Rgb(0xffc890), 0.25f);
    // A great clock on the left with its works showing behind it.
    for (const auto& g : {std::array<float, 4>{150, 360, 120, 24}, {330, 250, 70, 14}, {110, 580, 80, 16}})
    {
        // Each entry is x, y, radius and tooth count. Each gear gets a softened shadow grown by 3
        // pixels, then a diagonal gradient bevelled at its rim.
        const Shape gear = GearShape(g[0], g[1], g[2], int(g[3]), 0.1f, true);
        Fill(c, Grow(gear, 3), Color{0, 0, 0, 0.5f}, 8);
        Fill(c, gear,
             Bevel(gear, Linear(g[0] - g[2], g[1] - g[2], Rgb(0xb08040), g[0] + g[2], g[1] + g[2], Rgb(0x3a2810)), 3,
                   0.5f));
    }
    // The clock's shadow is 30 pixels larger in radius than the face and offset 10 pixels right
    // and down from it.
    Fill(c, Circle(240, 440, 190), Color{0, 0, 0, 0.5f}, 24);
    // Hands at 11.9 show 11:54.
    DrawClockFace(c, 230, 430, 160, 11.9f, true);
    // The board the menu buttons stand on.
    const Shape board = Rect(640, 250, 320, 430, 14);
    Fill(c, Grow(board, 6), Color{0, 0, 0, 0.6f}, 18);
    Fill(c, board, WoodPaint(board, Rgb(0x6a4024), Rgb(0x2a140a), false, 314));
    Fill(c, Grow(board, -14), Color{0.05f, 0.03f, 0.02f, 0.35f});
    Stroke(c, Grow(board, -8), 3, WithAlpha(palette::Brass(), 0.8f));
    for (const Point& p : {Point{660, 270}, Point{940, 270}, Point{660, 660}, Point{940, 660}})
        Fill(c, Circle(p.x, p.y, 6), BrassPaint(Circle(p.x, p.y, 6), 2));
    // Two cords rise from the board's top edge to y 160, inside the beam drawn at 150, angled
    // inward.
    Fill(c, Union(Segment(700, 250, 760, 160, 2), Segment(900, 250, 840, 160, 2)), Rgb(0x5a4a32));
    DrawDust(c, 320, 300, 700, 740, 50, 315);
    Vignette(c, 0.55f);
    DrawTitle(c, out.titleFont, "The Clockmaker's Attic", 74, 512, 72, GoldLetters(74), Rgb(0x2a1206), 5, 0.8f);
}

void PaintParchment(Canvas& c, float x0, float y0, float x1, float y1, int seed)
{
    // The sheet is an irregular octagon whose corners and side midpoints are nudged a few pixels,
    // so its edge looks hand-cut. It gets a softened shadow, a radial grain that darkens towards
    // the edges, and a soft tinted band over its border.
    const Shape sheet = Polygon({{x0, y0 + 6},
                                 {(x0 + x1) / 2, y0},
                                 {x1, y0 + 8},
                                 {x1 - 4, (y0 + y1) / 2},
                                 {x1, y1 - 4},
                                 {(x0 + x1) / 2, y1},
                                 {x0 + 3, y1 - 6},
                                 {x0 + 6, (y0 + y1) / 2}});
    Fill(c, Grow(sheet, 4), Color{0, 0, 0, 0.6f}, 20);
    Fill(c, sheet,
         Grain(Radial((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) * 0.7f, Rgb(0xf2e4c2), Rgb(0xb89664)), 40, 0.08f, seed));
    Fill(c, Outline(sheet, 10), Color{0.45f, 0.3f, 0.12f, 0.25f}, 16);
}

void PaintPlayers(Canvas& c)
{
    DrawPlankWall(c, 0, 0, 1024, 768, Rgb(0x5e3a20), Rgb(0x2a160a), 321);
    ShadowGears(c, 322, 6, 0.25f);
    PaintParchment(c, 222, 110, 802, 670, 323);
    // The brass pins sit 28 pixels in from the parchment's corners horizontally and 20 pixels
    // vertically.
    for (const Point& p : {Point{250, 130}, Point{774, 130}, Point{250, 650}, Point{774, 650}})
        Fill(c, Circle(p.x, p.y, 7), BrassPaint(Circle(p.x, p.y, 7), 2));
    Vignette(c, 0.5f);
}

void PaintLoad(Canvas& c)
{
    Flood(c, Radial(512, 330, 640, Rgb(0x4a301c), Rgb(0x120a06)));
    ShadowGears(c, 331, 8, 0.22f);
    Fill(c, Circle(512, 320, 230), Color{0, 0, 0, 0.5f}, 30);
    // 6.25 puts the hour hand a quarter of the way from six to seven and the minute hand at
    // quarter past.
    DrawClockFace(c, 512, 320, 200, 6.25f, true);
    Vignette(c, 0.6f);
}

void PaintCredits(Canvas& c)
{
    Flood(c, Linear(0, 0, Rgb(0x1c120a), 0, 768, Rgb(0x0a0604)));
    // A softened darker column, 500 wide and centred on x 512, runs past the top and bottom edges
    // so its soft ends fall off the canvas.
    Fill(c, Rect(262, -20, 500, 808), Grain(Solid(Rgb(0x2e1e12)), 40, 0.15f, 341), 40);
    ShadowGears(c, 342, 12, 0.18f);
    for (const Point& p : {Point{90, 110}, Point{934, 660}})
    {
        const Shape gear = GearShape(p.x, p.y, 80, 16, 0.2f, true);
        Fill(c, gear,
             Bevel(gear, Linear(p.x - 80, p.y - 80, Rgb(0x7a5a2a), p.x + 80, p.y + 80, Rgb(0x2a1a0a)), 3, 0.5f));
    }
    Vignette(c, 0.5f);
}

void PaintEnding(Canvas& c)
{
    DrawPlankWall(c, 0, 0, 1024, 600, Rgb(0x7a4e2a), Rgb(0x3a2010), 351);
    DrawFloor(c, 600, 768, 512, 360, 352);
    DrawRoundWindow(c, 512, 250, 170, Rgb(0x6a9ad0), Rgb(0xffc070));
    Glow(c, 512, 320, 120, Color{1.0f, 0.95f, 0.7f, 0.9f});
    DrawBeam(c, 0, 40, 1024, 40, 36, 353);
    DrawLightShaft(c, {{360, 240}, {664, 240}, {820, 768}, {200, 768}}, Rgb(0xffe0a0), 0.35f);
    DrawRoundTable(c, 512, 560, 150, 730);
    // The music box is scaled to 264×224 and drawn with a shadow. The ring is then centred on the
    // same point, 512, 470, over the box.
    Canvas box = DrawMusicBox(true).Resized(264, 224);
    Glow(c, 512, 500, 220, Color{1.0f, 0.85f, 0.5f, 0.35f});
    DrawWithShadow(c, box, 512, 470, 4, 6, 4, 0.6f);
    Canvas ring = DrawRing().Resized(60, 60);
    c.DrawCentred(ring, 512, 470);
    Canvas watch = DrawPocketWatch();
    // The pocket watch is turned 0.4 radians and set to the right of the box on the table.
    DrawWithShadow(c, watch.Rotated(0.4f), 650, 562, 2, 3, 2, 0.5f);
    DrawDust(c, 250, 200, 780, 700, 120, 354);
    Vignette(c, 0.45f);
}

void PaintVeil(Canvas& c)
{
    // One uniform translucent dark colour covers the whole canvas.
    Flood(c, Solid(Color{0.03f, 0.02f, 0.01f, 0.62f}));
}
} // namespace

void MakeScreens(const Output& out)
{
    Canvas logo(1024, 768);
    PaintLogoBackground(logo);
    logo.SavePng(out.Texture("screens/logo_background.png"), false);
    Canvas menu(1024, 768);
    PaintMainMenu(menu, out);
    menu.SavePng(out.Texture("screens/main_menu.png"), false);
    Canvas players(1024, 768);
    PaintPlayers(players);
    players.SavePng(out.Texture("screens/players.png"), false);
    Canvas load(1024, 768);
    PaintLoad(load);
    load.SavePng(out.Texture("screens/load.png"), false);
    Canvas credits(1024, 768);
    PaintCredits(credits);
    credits.SavePng(out.Texture("screens/credits.png"), false);
    Canvas ending(1024, 768);
    PaintEnding(ending);
    ending.SavePng(out.Texture("screens/ending.png"), false);
    Canvas veil(1024, 768);
    PaintVeil(veil);
    veil.SavePng(out.Texture("screens/pause_veil.png"));

    // The frame's recess at (12, 10) is 536×24 with radius 12, matching the fill texture's size
    // and rounding, so the fill fits the recess when drawn at that offset.
    Canvas frame(560, 44);
    const Shape outer = Rect(2, 2, 556, 40, 20);
    Fill(frame, Grow(outer, 1), Color{0, 0, 0, 0.5f}, 3);
    Fill(frame, outer, BrassPaint(outer, 4));
    Fill(frame, Rect(12, 10, 536, 24, 12), Linear(0, 10, Rgb(0x140a04), 0, 34, Rgb(0x3a2414)));
    frame.SavePng(out.Texture("screens/progress_frame.png"));
    Canvas fill(536, 24);
    const Shape bar = Rect(0, 0, 536, 24, 12);
    Fill(fill, bar, Bevel(bar, Linear(0, 0, Rgb(0xffe6a0), 0, 24, Rgb(0xc07a20)), 6, 0.5f));
    fill.SavePng(out.Texture("screens/progress_fill.png"));
}

void MakeLogos(const Output& out)
{
    Canvas logo(560, 256);
    const float cx = 110, cy = 128;
    Fill(logo, Circle(cx, cy, 96), Color{0, 0, 0, 0.5f}, 12);
    const Shape medal = Circle(cx, cy, 90);
    Fill(logo, medal, Radial(cx - 20, cy - 30, 130, Rgb(0x2e4a5a), Rgb(0x0e1a22)));
    const Shape rim = Ring(cx, cy, 88, 6);
    Fill(logo, rim, BrassPaint(rim, 3));
    // The crescent is one circle minus another offset up and to the right.
    const Shape moon = Subtract(Circle(cx - 18, cy - 8, 46), Circle(cx + 4, cy - 22, 42));
    Fill(logo, moon, Radial(cx - 40, cy - 10, 60, Rgb(0xfff4d0), Rgb(0xd0b070)));
    // Five small stars step 9 pixels to the right, alternating between two heights 16 pixels
    // apart.
    for (int i = 0; i < 5; ++i)
        Glow(logo, cx + 30 + i * 9.0f, cy - 50 + (i % 2) * 16.0f, 5, Color{1, 1, 0.9f, 0.9f});
    // The quill is scaled, then turned -0.85 radians, and centred just below and right of the
    // medal's centre.
    Canvas quill = DrawQuill().Resized(190, 58).Rotated(-0.85f);
    logo.DrawCentred(quill, cx + 8, cy + 10);
    DrawTitle(logo, out.titleFont, "Quillmoor", 70, 385, 112, GoldLetters(70), Rgb(0x1a0c04), 3, 0.6f);
    DrawTitle(logo, out.plainFont, "S  T  U  D  I  O", 20, 385, 168, Solid(Rgb(0xd8c8a0)), Rgb(0x1a0c04), 1.5f, 0.4f);
    logo.SavePng(out.Texture("logos/quillmoor.png"));
    // The mini logo is the finished canvas scaled to half size.
    logo.Resized(280, 128).SavePng(out.Texture("logos/quillmoor_mini.png"));

    Canvas tw(400, 160);
    // The gear carries a dark hub 36 pixels in radius, and the initials are centred on the gear's
    // centre.
    const Shape gear = GearShape(64, 80, 56, 14, 0.1f, false);
    Fill(tw, Grow(gear, 2), Color{0, 0, 0, 0.5f}, 6);
    Fill(tw, gear, BrassPaint(gear, 3));
    Fill(tw, Circle(64, 80, 36), Radial(56, 70, 50, Rgb(0x4a2a16), Rgb(0x1a0c06)));
    DrawTitle(tw, out.titleFont, "TW", 36, 64, 80, GoldLetters(36), Rgb(0x1a0c04), 1.5f, 0.3f);
    DrawTitle(tw, out.titleFont, "Tinkerwright", 34, 262, 66, GoldLetters(34), Rgb(0x1a0c04), 2, 0.5f);
    DrawTitle(tw, out.plainFont, "W O R K S", 18, 262, 104, Solid(Rgb(0xd8c8a0)), Rgb(0x1a0c04), 1.5f, 0.4f);
    tw.SavePng(out.Texture("logos/tinkerwright.png"));
}
