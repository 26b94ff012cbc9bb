/*
 * Builds the attic level. PaintAtticRoom paints the fixed background into level.background in
 * back-to-front order, so each later Fill covers what came before. MakeAttic then adds the objects
 * with their own art and positions, through Find. It sets up the crank, music box and ring objects
 * through their role, tool and revealedBy fields, and lists the tasks that group object names
 * under text keys.
 */
#include "Level.h"
#include "Noise.h"
#include "Objects.h"
#include "Palette.h"
#include "SceneKit.h"

#include <cmath>

namespace
{
// The window, the light it throws and the furniture; the things to find are placed over this picture.
void PaintAtticRoom(Canvas& c)
{
    // The plank wall is the back layer; everything below is painted over it.
    DrawPlankWall(c, 0, 0, 1024, 480, Rgb(0x6e4526), Rgb(0x3a2010), 101);
    // Sloped roof boards above the rafters.
    const Paint roof = Grain(Wood(Rgb(0x3e2614), Rgb(0x1e1008), 6, false, 102), 30, 0.15f, 103);
    // The two roof triangles stop at x 470 and x 554, leaving an open gap around the round window
    // centred at x 512.
    Fill(c, Polygon({{-10, -10}, {470, -10}, {-10, 262}}), roof);
    Fill(c, Polygon({{554, -10}, {1034, -10}, {1034, 262}}), roof);
    // Five dark lines at y 30, 78, 126, 174 and 222, clipped to the union of the two roof
    // triangles so they show only on the roof boards.
    for (int i = 0; i < 5; ++i)
    {
        const float y = 30.0f + i * 48.0f;
        Fill(c,
             Intersect(Rect(-10, y, 1044, 3), Union(Polygon({{-10, -10}, {470, -10}, {-10, 262}}),
                                                    Polygon({{554, -10}, {1034, -10}, {1034, 262}}))),
             WithAlpha(Rgb(0x0c0603), 0.7f));
    }
    // The window is painted after the roof so it fills the gap, and before the beams so they cross
    // over it.
    DrawRoundWindow(c, 512, 215, 76, Rgb(0x9fc4d8), Rgb(0xffd9a0));
    DrawBeam(c, 0, 96, 1024, 96, 30, 104);
    // These two beams start above the top edge and run down along the two roof slopes, crossing
    // near the window.
    DrawBeam(c, 545, -45, -40, 285, 46, 105);
    DrawBeam(c, 479, -45, 1064, 285, 46, 106);
    DrawFloor(c, 470, 600, 512, 230, 107);
    Fill(c, Rect(0, 462, 1024, 12), WoodPaint(Rect(0, 462, 1024, 12), Rgb(0x6a4024), Rgb(0x2a140a), false, 108));

    DrawFrame(c, 660, 178, 770, 268, 109);
    DrawCobweb(c, 0, 0, 110, true);
    DrawCobweb(c, 1024, 0, 90, false);

    // An iron wheel on the wall beside the spot where the brass gear to find hangs: the only brass gear there.
    const Shape big = GearShape(880, 200, 44, 14, 0.2f, true);
    // Each shadowed item follows this pattern: its shape, grown a little, filled with translucent
    // black first, then the item itself on top.
    Fill(c, Grow(big, 2), Color{0, 0, 0, 0.5f}, 6);
    Fill(c, big, IronPaint(big, 2.5f));
    Fill(c, Circle(880, 200, 4), palette::Ink());

    // Shelf case on the left, with books, jars and boxes.
    DrawShelfCase(c, 24, 150, 252, 478, {240, 330, 420}, 110);
    // A rounded rectangle with an ellipse on top forms the hatbox body.
    const Shape hatbox = Union(Rect(60, 96, 110, 40, 4), Ellipse(115, 96, 55, 10));
    Fill(c, hatbox, Bevel(hatbox, Linear(60, 0, Rgb(0x6a8a8a), 170, 0, Rgb(0x2a3a3a)), 4, 0.3f));
    // Five stripes are intersected with the hatbox, so they never spill past its outline.
    for (int i = 0; i < 5; ++i)
        Fill(c, Intersect(Rect(66 + i * 22, 100, 8, 36), hatbox), WithAlpha(Rgb(0xe0d2b0), 0.4f));
    // The lid ellipse is painted after the stripes so it covers their tops.
    Fill(c, Ellipse(115, 94, 55, 9), Rgb(0x7a9a98));
    DrawBooks(c, 40, 150, 232, 70, 111);
    DrawJar(c, 172, 232, 26, 40, Rgb(0x6a8a3a));
    DrawJar(c, 214, 232, 22, 32, Rgb(0x8a5a2a));
    DrawBooks(c, 132, 238, 322, 74, 112);
    const Shape tin = Rect(40, 296, 28, 26, 3);
    Fill(c, tin, Bevel(tin, Linear(40, 0, Rgb(0x8a3a2a), 68, 0, Rgb(0x3a140c)), 3, 0.4f));
    // Three flat books stacked on the lower shelf: each step moves up 11 and narrows by 8. For
    // example, i = 2 gives a book at y 378, 104 wide. A paper strip marks each book's page edge.
    for (int i = 0; i < 3; ++i)
    {
        const Shape flat = Rect(44 + i * 3, 400 - i * 11, 120 - i * 8, 11, 2);
        const Color col = Rgb(i == 0 ? 0x3a3f5e : i == 1 ? 0x6e2a22 : 0x2e4a3a);
        Fill(c, flat, Bevel(flat, Solid(col), 2, 0.4f));
        Fill(c, Rect(44 + i * 3, 403 - i * 11, 4, 5), WithAlpha(palette::Paper(), 0.8f));
    }
    DrawJar(c, 214, 412, 24, 36, Rgb(0xa07a2a));
    // A soft dark band where the shelf case meets the floor.
    Fill(c, Rect(24, 470, 228, 8), Color{0, 0, 0, 0.4f}, 4);

    DrawCaseClock(c, 330, 136, 478, 94);
    DrawCrate(c, 30, 486, 168, 586, 113);
    DrawCrate(c, 880, 520, 1010, 600, 114);

    DrawRug(c, 512, 548, 230, 42);
    DrawRoundTable(c, 560, 424, 96, 552);
    DrawTrunk(c, 700, 378, 962, 540);
    // Books stacked on the trunk: each step moves up 12 and narrows by 10, with the page strip
    // moving left by 6 so it stays at the right end.
    for (int i = 0; i < 3; ++i)
    {
        const Shape flat = Rect(724 + i * 4, 366 - i * 12, 104 - i * 10, 12, 2);
        const Color col = Rgb(i == 0 ? 0x5a2e44 : i == 1 ? 0x2f4f5f : 0x7a5a2a);
        Fill(c, flat, Bevel(flat, Solid(col), 2, 0.4f));
        Fill(c, Rect(824 - i * 6, 369 - i * 12, 4, 6), WithAlpha(palette::Paper(), 0.8f));
    }

    // A lantern hanging from the tie beam, an umbrella against the wall, and books on the floor.
    Fill(c, Segment(398, 108, 398, 146, 1.2f), palette::Iron());
    const Shape cage = Union(Rect(382, 150, 32, 44, 5), Polygon({{378, 152}, {398, 138}, {418, 152}}));
    Fill(c, Grow(cage, 2), Color{0, 0, 0, 0.45f}, 6);
    // A radial fill centred in the cage gives the pane its glow; the cage stroke and bars are
    // painted over it.
    Fill(c, Rect(386, 156, 24, 34, 4), Radial(398, 172, 26, Rgb(0xfff0c8), Rgb(0x9a7040)));
    Stroke(c, cage, 3, palette::BrassDark());
    Fill(c, Union(Segment(390, 154, 390, 192, 1.2f), Segment(406, 154, 406, 192, 1.2f)), palette::BrassDark());
    Fill(c, Rect(378, 192, 40, 6, 2), BrassPaint(Rect(378, 192, 40, 6), 1));
    const Shape umbrella = Polygon({{986, 300}, {1004, 318}, {1010, 470}, {994, 500}, {978, 470}, {972, 318}});
    Fill(c, Grow(umbrella, 3), Color{0, 0, 0, 0.45f}, 8);
    Fill(c, umbrella, Bevel(umbrella, Linear(972, 0, Rgb(0x3a4a5a), 1010, 0, Rgb(0x141c24)), 4, 0.4f));
    Fill(c, Segment(991, 498, 991, 520, 2), palette::Iron());
    // The rectangle ends at the circle's centre line (y 296), so only the upper half of the
    // circle's outline remains as the umbrella's hook.
    Fill(c, Outline(Intersect(Circle(979, 296, 12), Rect(966, 280, 26, 16)), 2.5f),
         WoodPaint(Rect(966, 280, 26, 20), Rgb(0x8a5030), Rgb(0x3a1a0a), false, 116));
    Fill(c, Segment(991, 296, 991, 304, 2.5f), Rgb(0x6a3a20));
    // Books on the floor, stacked the same way: up 12 and 12 narrower per step.
    for (int i = 0; i < 3; ++i)
    {
        const Shape flat = Rect(176 + i * 5, 492 - i * 12, 88 - i * 12, 12, 2);
        const Color col = Rgb(i == 0 ? 0x2f4f5f : i == 1 ? 0x7a5a2a : 0x6e2a22);
        Fill(c, flat, Bevel(flat, Solid(col), 2, 0.4f));
        Fill(c, Rect(178 + i * 5, 495 - i * 12, 4, 6), WithAlpha(palette::Paper(), 0.8f));
    }
    Fill(c, Rect(172, 500, 100, 8), Color{0, 0, 0, 0.35f}, 6);

    // The light, dust and vignette come last so they tint every layer painted before them.
    DrawLightShaft(c, {{452, 170}, {566, 240}, {600, 600}, {250, 600}}, Rgb(0xffd898), 0.35f);
    WarmLight(c, 512, 215, 260, 0.18f);
    DrawDust(c, 300, 220, 600, 560, 60, 115);
    Vignette(c, 0.55f);
}

// Every object is built the same way: file name is name + ".png", with the fixed string "find" and
// three empty strings. Objects that need another role, file or tool have those fields set after
// this call.
LevelObject Find(const char* name, Canvas art, float x, float y, const char* task)
{
    return LevelObject{name, std::string(name) + ".png", std::move(art), x, y, task, "find", "", "", ""};
}
} // namespace

Level MakeAttic()
{
    Level level;
    level.id = "attic";
    level.table = "AtticLayout";
    PaintAtticRoom(level.background);

    // The numbers after the art are the object's x and y in the level; the last argument is the
    // task the object counts towards.
    level.objects.push_back(Find("key", PlaceArt(DrawKey(), -0.12f, 0.72f), 186, 384, "key"));
    level.objects.push_back(Find("pocket_watch", PlaceArt(DrawPocketWatch(), 0.5f, 0.9f), 900, 380, "pocket_watch"));
    level.objects.push_back(Find("quill", PlaceArt(DrawQuill(), -0.06f, 0.95f), 778, 330, "quill"));
    level.objects.push_back(Find("candle", PlaceArt(DrawCandle(), 0.0f, 1.0f), 480, 382, "candle"));
    level.objects.push_back(Find("spectacles", PlaceArt(DrawSpectacles(), 0.18f, 0.95f), 408, 548, "spectacles"));
    level.objects.push_back(Find("ink_bottle", PlaceArt(DrawInkBottle(), 0.0f, 0.9f), 280, 528, "ink_bottle"));
    level.objects.push_back(Find("letter", PlaceArt(DrawLetter(), 0.1f, 0.95f), 334, 568, "letter"));
    level.objects.push_back(Find("papers", PlaceArt(DrawPapers(), 0.0f, 0.9f), 764, 566, "papers"));
    // The three coins all name the task "coins", which lists them together below.
    level.objects.push_back(Find("coin_1", PlaceArt(DrawCoin(0), 0.0f, 0.85f), 146, 218, "coins"));
    level.objects.push_back(Find("coin_2", PlaceArt(DrawCoin(1), 0.0f, 0.8f), 672, 574, "coins"));
    level.objects.push_back(Find("coin_3", PlaceArt(DrawCoin(2), 0.3f, 1.0f), 650, 428, "coins"));
    // The small brass gear sits near the painted iron wheel at (880, 200), the only other gear in
    // the picture.
    level.objects.push_back(Find("gear", PlaceArt(DrawGear(21, 10, 0.0f, true), 0.0f, 0.95f), 820, 246, "gear"));
    level.objects.push_back(Find("teacup", PlaceArt(DrawTeacup(), 0.0f, 0.8f), 96, 300, "teacup"));
    level.objects.push_back(Find("mouse_toy", PlaceArt(DrawMouseToy(), 0.0f, 0.85f), 214, 566, "mouse_toy"));

    // The crank has an empty task, so it belongs to none of the tasks below; its role is set to
    // "tool".
    LevelObject crank = Find("crank", PlaceArt(DrawCrank(), 0.0f, 0.9f), 404, 452, "");
    crank.role = "tool";
    level.objects.push_back(crank);
    // The box starts with the closed picture, overriding the name + ".png" file Find gave it.
    // openFile names the open picture, and tool names the crank object.
    LevelObject box = Find("music_box", PlaceArt(DrawMusicBox(false), 0.0f, 1.0f), 572, 378, "");
    box.file = "music_box_closed.png";
    box.role = "tool_target";
    box.openFile = "music_box_open.png";
    box.tool = "crank";
    level.objects.push_back(box);
    // The open-box art and its file name are pushed together, so the two lists grow in step.
    level.extraArt.push_back(PlaceArt(DrawMusicBox(true), 0.0f, 1.0f));
    level.extraFiles.push_back("music_box_open.png");
    // The ring is placed 6 pixels below the box's position, and revealedBy names the music box
    // object.
    LevelObject ring = Find("ring", PlaceArt(DrawRing(), 0.0f, 1.0f), 572, 384, "ring");
    ring.role = "reveal";
    ring.revealedBy = "music_box";
    level.objects.push_back(ring);

    // Each task has an id, a text key, a second key and the object names it needs. Only coins has
    // a second key, and it is the only task listing three objects.
    level.tasks = {
        {"key", "ATTIC_KEY", "", {"key"}},
        {"pocket_watch", "ATTIC_POCKET_WATCH", "", {"pocket_watch"}},
        {"quill", "ATTIC_QUILL", "", {"quill"}},
        {"candle", "ATTIC_CANDLE", "", {"candle"}},
        {"spectacles", "ATTIC_SPECTACLES", "", {"spectacles"}},
        {"ink_bottle", "ATTIC_INK_BOTTLE", "", {"ink_bottle"}},
        {"letter", "ATTIC_LETTER", "", {"letter"}},
        {"papers", "ATTIC_PAPERS", "", {"papers"}},
        {"coins", "ATTIC_COIN", "ATTIC_COINS", {"coin_1", "coin_2", "coin_3"}},
        {"gear", "ATTIC_GEAR", "", {"gear"}},
        {"teacup", "ATTIC_TEACUP", "", {"teacup"}},
        {"mouse_toy", "ATTIC_MOUSE_TOY", "", {"mouse_toy"}},
        {"ring", "ATTIC_RING", "", {"ring"}},
    };
    return level;
}
