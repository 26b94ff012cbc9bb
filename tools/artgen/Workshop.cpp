/*
 * Builds the workshop level: it paints the room into level.background and lists its hidden objects
 * and the tasks that refer to them. PaintWorkshopRoom paints from back to front, so a later fill
 * covers an earlier one, and shadows are painted before the things that cast them. The order goes
 * wall, planks, beam and floor, then window, pegboard, clocks, shelf, bench, bench items and lamp,
 * then light shafts, dust and a final vignette. Find wraps each picture and position in a
 * LevelObject of kind "find". Each task names its objects by those names, and both clock hands
 * belong to one task.
 */
#include "Level.h"
#include "Noise.h"
#include "Objects.h"
#include "Palette.h"
#include "SceneKit.h"

#include <cmath>

namespace
{
void PaintArchedWindow(Canvas& c, float x0, float y0, float x1, float y1)
{
    // The opening is a rectangle topped by a half circle as wide as the window. With x0 40 and x1
    // 220, w is 180, the arch centre is at y0 + 90 and the rectangle runs from there to y1.
    const float w = x1 - x0, cx = (x0 + x1) / 2;
    const Shape opening = Union(Rect(x0, y0 + w / 2, w, y1 - y0 - w / 2), Circle(cx, y0 + w / 2, w / 2));
    Fill(c, Grow(opening, 14), Color{0, 0, 0, 0.45f}, 10);
    Fill(c, opening, Linear(0, y0, Rgb(0x3a3c6a), 0, y1, Rgb(0xf0a060)));
    Glow(c, cx + 20, y1 - 40, w * 0.7f, Color{1.0f, 0.8f, 0.5f, 0.7f});
    // A jagged dark band along the bottom, clipped to the opening so it cannot spill onto the
    // frame.
    Fill(c,
         Intersect(opening, Polygon({{x0, y1 - 60},
                                     {x0 + 40, y1 - 90},
                                     {x0 + 70, y1 - 70},
                                     {x0 + 110, y1 - 110},
                                     {x1, y1 - 80},
                                     {x1, y1},
                                     {x0, y1}})),
         Rgb(0x4a2a3a));
    for (int i = 0; i < 4; ++i)
        Fill(c, Circle(x0 + 30 + i * 41, y1 - 70 + (i % 2) * 14, 2), Rgb(0xffd080));
    // One vertical centre bar and two cross bars. The first cross bar is 0.55w below the top; the
    // second is halfway from there to the bottom.
    const Shape bars =
        Union(Rect(cx - 3, y0, 6, y1 - y0),
              Union(Rect(x0, y0 + w * 0.55f, w, 6), Rect(x0, y0 + w * 0.55f + (y1 - y0 - w * 0.55f) / 2, w, 6)));
    // The grain is taken from the unclipped bars, so the pattern does not shift with the clipping.
    Fill(c, Intersect(bars, opening), WoodPaint(bars, Rgb(0x5a3a22), Rgb(0x24140a), true, 201));
    const Shape frame = Outline(opening, 8);
    Fill(c, frame, WoodPaint(frame, Rgb(0x7a5030), Rgb(0x301a0c), true, 202));
    const Shape sill = Rect(x0 - 16, y1, w + 32, 14, 3);
    Fill(c, sill, WoodPaint(sill, Rgb(0x8a5a34), Rgb(0x3a200e), false, 203));
}

void PaintPegboard(Canvas& c, float x0, float y0, float x1, float y1)
{
    // A drop shadow offset 6 right and 8 down.
    Fill(c, Rect(x0 + 6, y0 + 8, x1 - x0, y1 - y0), Color{0, 0, 0, 0.45f}, 10);
    const Shape board = Rect(x0, y0, x1 - x0, y1 - y0, 3);
    Fill(c, board, Grain(Solid(Rgb(0x9a7a52)), 20, 0.1f, 211));
    // Holes on a 20-pixel grid, starting 12 pixels in and stopping at least 6 pixels short of the
    // right and bottom edges.
    for (float y = y0 + 12; y < y1 - 6; y += 20)
        for (float x = x0 + 12; x < x1 - 6; x += 20)
            Fill(c, Circle(x, y, 2.2f), Rgb(0x3a2a18));
    Stroke(c, board, 6, Rgb(0x5a3a20));
    // Tools hanging on pegs.
    const Shape saw = Union(Polygon({{x0 + 30, y0 + 40}, {x0 + 150, y0 + 60}, {x0 + 150, y0 + 90}, {x0 + 30, y0 + 80}}),
                            Rect(x0 + 146, y0 + 52, 40, 44, 10));
    // The bevel follows the saw without the handle hole, so the rim lighting follows the saw's
    // outer outline.
    Fill(c, Subtract(saw, Rect(x0 + 158, y0 + 64, 18, 20, 6)),
         Bevel(saw, Linear(0, y0 + 40, Rgb(0xc8ccd0), 0, y0 + 96, Rgb(0x6a6e72)), 2, 0.4f));
    // Twenty small teeth 6 pixels apart along the blade's lower edge at y0 + 80.
    for (int i = 0; i < 20; ++i)
        Fill(c, Polygon({{x0 + 32 + i * 6, y0 + 80}, {x0 + 35 + i * 6, y0 + 86}, {x0 + 38 + i * 6, y0 + 80}}),
             Rgb(0x7a7e82));
    const Shape wrench = Union(Segment(x0 + 230, y0 + 40, x0 + 230, y0 + 170, 5), Ring(x0 + 230, y0 + 34, 11, 4));
    // Subtracting the small rectangle cuts the ring open at the top, like a wrench jaw.
    Fill(c, Subtract(wrench, Rect(x0 + 226, y0 + 18, 8, 14)), IronPaint(wrench, 2));
    const Shape wrench2 = Union(Segment(x0 + 270, y0 + 40, x0 + 270, y0 + 150, 4), Ring(x0 + 270, y0 + 34, 9, 3.5f));
    Fill(c, Subtract(wrench2, Rect(x0 + 267, y0 + 20, 6, 12)), IronPaint(wrench2, 2));
    Stroke(c, Ellipse(x0 + 90, y0 + 160, 40, 30), 3, Rgb(0xb06a30));
    Stroke(c, Ellipse(x0 + 92, y0 + 162, 34, 26), 3, Rgb(0xa0602a));
    Fill(c, Circle(x0 + 90, y0 + 130, 3), palette::Iron());
}

void PaintWorkshopRoom(Canvas& c)
{
    Flood(c, Grain(Linear(0, 0, Rgb(0x8a6a4a), 0, 300, Rgb(0x6a4a30)), 26, 0.12f, 221));
    // Forty faint rectangles at random places on the upper wall. The fixed seed gives the same
    // layout on every run.
    Random rnd(222);
    for (int i = 0; i < 40; ++i)
    {
        const float x = rnd.Range(0, 1024), y = rnd.Range(0, 280);
        Fill(c, Rect(x, y, 36, 16, 2), WithAlpha(Rgb(0x7a3a24), 0.25f), 2);
    }
    DrawPlankWall(c, 0, 300, 1024, 540, Rgb(0x5e3a20), Rgb(0x2e1a0c), 223);
    // A trim strip over the seam between the upper wall and the plank wall, which starts at y 300.
    Fill(c, Rect(0, 292, 1024, 14, 2), WoodPaint(Rect(0, 292, 1024, 14), Rgb(0x8a5a34), Rgb(0x3a200e), false, 224));
    DrawBeam(c, 0, 16, 1024, 16, 34, 225);
    DrawFloor(c, 540, 600, 512, 300, 226);

    PaintArchedWindow(c, 40, 50, 220, 330);
    PaintPegboard(c, 580, 64, 900, 282);

    // Clocks on the wall: one has lost its hands.
    DrawClockFace(c, 330, 118, 46, 3.6f, true);
    DrawClockFace(c, 462, 100, 32, 8.9f, false);
    // A third clock without hands, built here: a brass rim of radius 31, a dial of radius 28, and
    // twelve tick marks from radius 22 to 26.
    const Shape empty = Circle(430, 196, 28);
    Fill(c, Circle(430, 196, 31), BrassPaint(Circle(430, 196, 31), 3));
    Fill(c, empty, Radial(420, 186, 40, Rgb(0xfdf5dc), Rgb(0xc4ad84)));
    for (int i = 0; i < 12; ++i)
    {
        const float a = i * 3.14159f / 6;
        Fill(c,
             Segment(430 + std::cos(a) * 22, 196 + std::sin(a) * 22, 430 + std::cos(a) * 26, 196 + std::sin(a) * 26, 1),
             palette::Ink());
    }
    Fill(c, Circle(430, 196, 2.5f), palette::BrassDark());

    // Wall shelf with jars of screws.
    const Shape shelf = Rect(280, 274, 250, 10, 2);
    // The shelf's shadow goes down first, then the jars, then the shelf board. The board is drawn
    // after the jars at the same y 274, so it covers their bases.
    Fill(c, Rect(284, 284, 244, 10), Linear(0, 284, Color{0, 0, 0, 0.5f}, 0, 296, Color{0, 0, 0, 0}));
    DrawJar(c, 296 + 10, 274, 22, 30, Rgb(0x7a8a9a));
    DrawJar(c, 420, 274, 24, 36, Rgb(0x9a7a4a));
    DrawJar(c, 510, 274, 20, 26, Rgb(0x6a8a6a));
    Fill(c, shelf, WoodPaint(shelf, Rgb(0x9a6438), Rgb(0x4a2812), false, 227));

    // The bench, its drawers and what lies on it.
    DrawCaseClock(c, 980, 200, 540, 70);
    // The top is defined here but filled only after the legs, cabinet, crate, jar and shadows, so
    // it covers their upper ends.
    const Shape top = Rect(110, 398, 850, 24, 3);
    for (float x : {130.0f, 930.0f})
    {
        const Shape leg = Rect(x, 410, 22, 150, 2);
        // The seed comes from x, so the two legs get different grain: 358 and 1158.
        Fill(c, leg, WoodPaint(leg, Rgb(0x7a4a28), Rgb(0x2e1a0c), true, 228 + int(x)));
    }
    const Shape cabinet = Rect(170, 420, 270, 150, 3);
    Fill(c, cabinet, WoodPaint(cabinet, Rgb(0x8a5230), Rgb(0x3a1c0c), false, 230));
    // A 3 × 4 grid of drawers on a 64-pixel horizontal and 46-pixel vertical pitch. Each has its
    // own seed from 231 to 242.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
        {
            const Shape drawer = Rect(180 + col * 64, 430 + row * 46, 58, 40, 3);
            Fill(c, drawer, WoodPaint(drawer, Rgb(0x9a6038), Rgb(0x4a2410), false, 231 + row * 4 + col));
            // The handle is centred on its drawer. For column 0, the drawer spans x 180 to 238 and
            // the handle spans x 199 to 219, both centred on x 209.
            Fill(c, Rect(199 + col * 64, 447 + row * 46, 20, 6, 3),
                 BrassPaint(Rect(199 + col * 64, 447 + row * 46, 20, 6), 1));
        }
    DrawCrate(c, 560, 470, 680, 570, 232);
    DrawJar(c, 740, 560, 40, 60, Rgb(0x5a5a5a));
    Fill(c, Rect(96, 550, 900, 12), Color{0, 0, 0, 0.3f}, 10);
    // The shadow just below the bench top fades out over 16 pixels.
    Fill(c, Rect(110, 418, 850, 16), Linear(0, 418, Color{0, 0, 0, 0.6f}, 0, 434, Color{0, 0, 0, 0}));
    Fill(c, top, WoodPaint(top, Rgb(0xa87040), Rgb(0x4a2a12), false, 233));

    const Shape paper = Polygon({{340, 402}, {460, 396}, {470, 406}, {350, 412}});
    Fill(c, paper, Rgb(0xe8e0d0));
    for (int i = 0; i < 4; ++i)
        Stroke(c, Circle(390 + i * 18, 404, 5 + i), 0.8f, WithAlpha(Rgb(0x3a5a9a), 0.7f));
    // An open clock movement: plates and gears.
    const Shape plate = Rect(512, 300, 130, 100, 8);
    Fill(c, Grow(plate, 3), Color{0, 0, 0, 0.45f}, 8);
    Fill(c, plate, BrassPaint(plate, 4));
    // Each row holds x, y, radius and tooth count, and the count is converted to an int.
    // GearShape's fifth argument is taken from the gear's x.
    const float gears[][4] = {{546, 340, 30, 14}, {600, 330, 22, 11}, {612, 374, 18, 10}, {560, 382, 14, 8}};
    for (const auto& g : gears)
    {
        const Shape gear = GearShape(g[0], g[1], g[2], int(g[3]), g[0] * 0.01f, true);
        // A dark edge 1.5 pixels wide around each gear, drawn before the brass.
        Fill(c, Grow(gear, 1.5f), Color{0.1f, 0.06f, 0.02f, 0.6f}, 3);
        Fill(c, gear, BrassPaint(gear, 2));
    }
    for (const Point& p : {Point{528, 314}, Point{628, 314}, Point{528, 388}, Point{628, 388}})
        Fill(c, Circle(p.x, p.y, 3), palette::BrassDark());
    // A bench lamp throwing light on the top.
    const Shape arm = Union(Segment(800, 398, 786, 300, 4), Segment(786, 300, 736, 262, 4));
    Fill(c, Ellipse(800, 396, 24, 6), BrassPaint(Ellipse(800, 396, 24, 6), 2));
    Fill(c, arm, BrassPaint(arm, 2));
    const Shape shade = Polygon({{716, 248}, {754, 256}, {760, 292}, {706, 280}});
    Fill(c, shade, Bevel(shade, Linear(706, 248, Rgb(0x3a6a4a), 760, 292, Rgb(0x14301e)), 3, 0.4f));
    // The beam spreads from the shade's lower edge down to the bench top at y 400.
    DrawLightShaft(c, {{708, 282}, {760, 292}, {790, 400}, {640, 400}}, Rgb(0xffe0a0), 0.4f);
    WarmLight(c, 730, 392, 140, 0.3f);
    // A vice at the end of the bench.
    const Shape vice = Union(Rect(880, 362, 60, 36, 3), Rect(862, 370, 20, 24, 2));
    Fill(c, vice, IronPaint(vice, 2));
    Fill(c, Segment(846, 376, 846, 390, 2.5f), palette::Steel());

    // Window light falling across the room to the floor, with dust drawn over it. The vignette
    // comes last so it darkens everything.
    DrawLightShaft(c, {{80, 170}, {220, 150}, {520, 540}, {230, 560}}, Rgb(0xffb070), 0.22f);
    DrawDust(c, 150, 200, 480, 520, 40, 234);
    Vignette(c, 0.5f);
}

LevelObject Find(const char* name, Canvas art, float x, float y, const char* task)
{
    // The file name is the object name plus ".png", the kind is "find" and the last three strings
    // are empty.
    return LevelObject{name, std::string(name) + ".png", std::move(art), x, y, task, "find", "", "", ""};
}
} // namespace

Level MakeWorkshop()
{
    Level level;
    level.id = "workshop";
    level.table = "WorkshopLayout";
    PaintWorkshopRoom(level.background);

    // The two numbers after each PlaceArt call are the object's x and y. The last argument is the
    // id of the task in level.tasks that the object belongs to.
    level.objects.push_back(Find("hammer", PlaceArt(DrawHammer(), -0.05f, 0.9f), 278, 388, "hammer"));
    level.objects.push_back(Find("screwdriver", PlaceArt(DrawScrewdriver(), 1.45f, 0.9f), 852, 200, "screwdriver"));
    level.objects.push_back(Find("pliers", PlaceArt(DrawPliers(), 0.08f, 0.95f), 690, 388, "pliers"));
    level.objects.push_back(Find("oil_can", PlaceArt(DrawOilCan(), 0.0f, 0.85f), 352, 242, "oil_can"));
    level.objects.push_back(Find("magnifier", PlaceArt(DrawMagnifier(), -0.2f, 0.95f), 470, 380, "magnifier"));
    level.objects.push_back(Find("spring", PlaceArt(DrawSpring(), 0.25f, 0.8f), 620, 460, "spring"));
    level.objects.push_back(Find("pencil", PlaceArt(DrawPencil(), -0.05f, 0.9f), 170, 392, "pencil"));
    level.objects.push_back(Find("clock_hand_hour", PlaceArt(DrawClockHand(34), -0.3f, 0.9f), 462, 264, "clock_hands"));
    level.objects.push_back(
        Find("clock_hand_minute", PlaceArt(DrawClockHand(52), 0.5f, 0.95f), 580, 560, "clock_hands"));

    // Each entry holds a task id, a text key, an optional second key, and the names of the objects
    // to find. Only clock_hands has a second key and two objects.
    level.tasks = {
        {"hammer", "WORKSHOP_HAMMER", "", {"hammer"}},
        {"screwdriver", "WORKSHOP_SCREWDRIVER", "", {"screwdriver"}},
        {"pliers", "WORKSHOP_PLIERS", "", {"pliers"}},
        {"oil_can", "WORKSHOP_OIL_CAN", "", {"oil_can"}},
        {"magnifier", "WORKSHOP_MAGNIFIER", "", {"magnifier"}},
        {"spring", "WORKSHOP_SPRING", "", {"spring"}},
        {"pencil", "WORKSHOP_PENCIL", "", {"pencil"}},
        {"clock_hands", "WORKSHOP_CLOCK_HAND", "WORKSHOP_CLOCK_HANDS", {"clock_hand_hour", "clock_hand_minute"}},
    };
    return level;
}
