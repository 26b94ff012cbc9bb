/*
 * Paints the interface textures and saves each as a PNG under ui/. These are wooden plaques, round
 * brass buttons with icons, panel pieces, hint timer overlays, an inventory ring and slots, form
 * controls and a dialog. MakeUi is the only function outside the anonymous namespace; it calls
 * SaveStates twice, then PanelParts, then Controls. Plaque and RoundButton share the three-way
 * State: over scales the colours by 1.25 and adds a warm glow, and down scales them by 0.75 and
 * moves the shape one pixel lower. Every picture is built from shapes filled in order, so later
 * fills cover earlier ones.
 */
#include "Generators.h"
#include "Noise.h"
#include "Objects.h"
#include "Palette.h"
#include "SceneKit.h"

#include <cmath>
#include <string>

namespace
{
enum class State
{
    Up,
    Over,
    Down
};

// Gives the file-name part for a state: up, over or down.
const char* Suffix(State s)
{
    return s == State::Up ? "up" : s == State::Over ? "over" : "down";
}

//! A wooden plaque with a brass rim; over glows warmer, down sits darker and one pixel lower.
Canvas Plaque(int w, int h, State state, int seed)
{
    Canvas c(w, h);
    // The inset keeps the plaque and its soft shadow inside the picture.
    const float inset = 3, drop = state == State::Down ? 1.0f : 0.0f;
    // The height loses one extra pixel so the pressed plaque, moved down by drop, still fits. The
    // corner radius is 0.3 of the height, so h 56 gives 16.8.
    const Shape outer = Rect(inset, inset + drop, w - inset * 2, h - inset * 2 - 1, h * 0.3f);
    // A soft shadow one pixel larger than the plaque. It is lighter when pressed, as if the plaque
    // sat closer to the surface.
    Fill(c, Grow(outer, 1), Color{0, 0, 0, state == State::Down ? 0.3f : 0.55f}, 4);
    Fill(c, outer, BrassPaint(outer, 3));
    // Shrinking by 4 leaves a 4-pixel brass band showing around the wood.
    const Shape inner = Grow(outer, -4);
    const float light = state == State::Over ? 1.25f : state == State::Down ? 0.75f : 1.0f;
    Fill(c, inner, WoodPaint(inner, Scale(Rgb(0x7a4a28), light), Scale(Rgb(0x3a1c0c), light), false, seed));
    // A faint light wash over the upper 45% of the wood. It includes drop so it follows the
    // pressed plaque.
    Fill(c, Intersect(inner, Rect(0, 0, float(w), h * 0.45f + drop)), Color{1.0f, 0.95f, 0.85f, 0.08f});
    if (state == State::Over)
        Glow(c, w / 2.0f, h / 2.0f, w * 0.5f, Color{1.0f, 0.8f, 0.4f, 0.25f});
    return c;
}

//! A round brass button with an icon painted by icon(canvas, cx, cy, r).
template <typename Icon> Canvas RoundButton(int size, State state, Icon icon)
{
    Canvas c(size, size);
    // r leaves a 4-pixel margin, so the shadow circle, offset by (1, 2) with soft edge 5, still
    // fits.
    const float cx = size / 2.0f, cy = size / 2.0f + (state == State::Down ? 1.0f : 0.0f), r = size / 2.0f - 4;
    Fill(c, Circle(cx + 1, cy + 2, r), Color{0, 0, 0, 0.5f}, 5);
    const Shape rim = Circle(cx, cy, r);
    Fill(c, rim, BrassPaint(rim, 4));
    const float light = state == State::Over ? 1.25f : state == State::Down ? 0.75f : 1.0f;
    // The face is inset 7 pixels inside the brass rim. Its gradient centre sits up and to the
    // left, which lights it from the upper left.
    Fill(c, Circle(cx, cy, r - 7),
         Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.3f, Scale(Rgb(0x5a3a22), light), Scale(Rgb(0x1e0e06), light)));
    // The icon gets the face radius, so the same icon scales with the button: 104 for hint and
    // skip, 72 for the menu gear.
    icon(c, cx, cy, r - 7);
    if (state == State::Over)
        Glow(c, cx, cy, r, Color{1.0f, 0.85f, 0.5f, 0.3f});
    return c;
}

void MagnifierIcon(Canvas& c, float cx, float cy, float r)
{
    // The lens ring is offset up and to the left of centre. The handle runs from just below right
    // of centre towards the lower right.
    const Shape glass = Ring(cx - r * 0.15f, cy - r * 0.15f, r * 0.42f, r * 0.08f);
    // The tinted glass disc goes down before the ring, so the ring covers its edge.
    Fill(c, Circle(cx - r * 0.15f, cy - r * 0.15f, r * 0.4f), Color{0.7f, 0.85f, 1.0f, 0.3f});
    Fill(c, glass, BrassPaint(glass, 2));
    const Shape handle = Segment(cx + r * 0.15f, cy + r * 0.15f, cx + r * 0.55f, cy + r * 0.55f, r * 0.1f);
    Fill(c, handle, BrassPaint(handle, 2));
    Glow(c, cx - r * 0.3f, cy - r * 0.3f, r * 0.25f, Color{1, 1, 1, 0.7f});
}

void GearIcon(Canvas& c, float cx, float cy, float r)
{
    const Shape gear = GearShape(cx, cy, r * 0.62f, 9, 0.2f, false);
    Fill(c, gear, BrassPaint(gear, 2));
}

void SkipIcon(Canvas& c, float cx, float cy, float r)
{
    // Two triangles 0.45 r apart. Each has its base at dx·r − 0.2r and its tip at dx·r + 0.3r, so
    // both point right.
    for (float dx : {-0.3f, 0.15f})
    {
        const Shape arrow = Polygon({{cx + dx * r - r * 0.2f, cy - r * 0.4f},
                                     {cx + dx * r + r * 0.3f, cy},
                                     {cx + dx * r - r * 0.2f, cy + r * 0.4f}});
        Fill(c, arrow, BrassPaint(arrow, 2));
    }
}

// Writes three files per base name, for example button_menu_up.png, button_menu_over.png and
// button_menu_down.png.
void SaveStates(const Output& out, const std::string& base, int w, int h, int seed)
{
    for (State s : {State::Up, State::Over, State::Down})
        Plaque(w, h, s, seed).SavePng(out.Texture("ui/" + base + "_" + Suffix(s) + ".png"));
}

// A brass border 5 pixels wide around the inside colour. The top 12 pixels of the inside get a
// soft dark band.
Canvas Frame(int w, int h, const Color& inside)
{
    Canvas c(w, h);
    const Shape outer = Rect(2, 2, w - 4.0f, h - 4.0f, 8);
    Fill(c, outer, BrassPaint(outer, 3));
    const Shape inner = Grow(outer, -5);
    Fill(c, inner, inside);
    Fill(c, Intersect(inner, Rect(0, 0, float(w), 12)), Color{0, 0, 0, 0.25f}, 8);
    return c;
}

void PanelParts(const Output& out)
{
    Canvas panel(1024, 168);
    // The back starts at y 14. The brass rail drawn later, from y 6 to 22, covers its upper edge.
    const Shape back = Rect(0, 14, 1024, 154);
    Fill(panel, back, Grain(Wood(Rgb(0x6e4424), Rgb(0x2e160a), 8, false, 401), 30, 0.1f, 402));
    // The task list's three lines have their middles 10 above, 10 and 30 below the back's place (y 120 here), so
    // the parchment reaches down to the panel's lower edge; an inked rule heads the list.
    const Shape paper = Rect(190, 56, 644, 109, 8);
    Fill(panel, Grow(paper, 4), Color{0, 0, 0, 0.5f}, 8);
    Fill(panel, paper, Grain(Radial(512, 110, 420, Rgb(0xf0e0bc), Rgb(0xc0a070)), 30, 0.06f, 403));
    Stroke(panel, Grow(paper, 3), 3, palette::Brass());
    const Color ink = Rgb(0x4a2c14, 0.55f);
    // The rule is two capsules with a gap around x 512. A square turned by 0.785398 rad (45°) and
    // two dots at x 500 and 524 fill that gap.
    Fill(panel, Union(Segment(300, 76, 490, 76, 0.8f), Segment(534, 76, 724, 76, 0.8f)), ink);
    Fill(panel, Box(512, 76, 3.5f, 3.5f, 0.0f, 0.785398f), ink);
    for (float cx : {500.0f, 524.0f})
        Fill(panel, Circle(cx, 76, 1.6f), ink);
    // One sunken brass-ringed well at each end of the panel, centred at x 92 and x 932.
    for (float cx : {92.0f, 932.0f})
    {
        Fill(panel, Circle(cx, 92, 66), Color{0, 0, 0, 0.5f}, 10);
        const Shape well = Ring(cx, 92, 60, 6);
        Fill(panel, well, BrassPaint(well, 3));
        Fill(panel, Circle(cx, 92, 54), Radial(cx, 80, 70, Rgb(0x3a2214), Rgb(0x120804)));
    }
    const Shape rail = Rect(0, 6, 1024, 16, 3);
    Fill(panel, rail, BrassPaint(rail, 3));
    // Nine rivets 114 pixels apart, from x 56 to x 968.
    for (int i = 0; i < 9; ++i)
        Fill(panel, Circle(56 + i * 114.0f, 14, 3), palette::BrassDark());
    panel.SavePng(out.Texture("ui/panel_background.png"));

    Canvas cornice(1024, 40);
    const Shape mould = Rect(0, 14, 1024, 20, 2);
    // The shadow strip under the moulding fades from half black at y 30 to clear at y 40.
    Fill(cornice, Rect(0, 30, 1024, 10), Linear(0, 30, Color{0, 0, 0, 0.5f}, 0, 40, Color{0, 0, 0, 0}));
    Fill(cornice, mould, WoodPaint(mould, Rgb(0x8a5a30), Rgb(0x3a1c0a), false, 404));
    Fill(cornice, Rect(0, 12, 1024, 5, 2), BrassPaint(Rect(0, 12, 1024, 5), 2));
    const Shape crest = Ellipse(512, 20, 60, 18);
    Fill(cornice, crest, BrassPaint(crest, 3));
    const Shape gear = GearShape(512, 20, 14, 10, 0, false);
    Fill(cornice, gear, Bevel(gear, Linear(498, 6, Rgb(0x9a7030), 526, 34, Rgb(0x4a3010)), 2, 0.5f));
    cornice.SavePng(out.Texture("ui/panel_cornice.png"));

    Canvas shadow(1024, 24);
    Fill(shadow, Rect(0, 0, 1024, 24), Linear(0, 24, Color{0, 0, 0, 0.6f}, 0, 0, Color{0, 0, 0, 0}));
    shadow.SavePng(out.Texture("ui/panel_shadow.png"));

    for (State s : {State::Up, State::Over, State::Down})
    {
        // The hint and skip files use "", "_over" and "_pressed". The menu button uses Suffix
        // instead, giving menu_button_up, _over and _down.
        const std::string suffix = s == State::Up ? "" : s == State::Over ? "_over" : "_pressed";
        RoundButton(104, s, MagnifierIcon).SavePng(out.Texture("ui/hint" + suffix + ".png"));
        RoundButton(104, s, SkipIcon).SavePng(out.Texture("ui/skip" + suffix + ".png"));
        RoundButton(72, s, GearIcon).SavePng(out.Texture(std::string("ui/menu_button_") + Suffix(s) + ".png"));
    }
    // The recharge shows as a bowl filling up over the button: a disc with its top cut off flat, so that the
    // rows the fill reaches last are as wide as the bowl is. The panel cuts the fill picture from the bottom by
    // the part of the delay gone; until the delay is over, a dark band as wide as the bowl's brim stays above it.
    const Shape bowl = Intersect(Circle(52, 44, 44), Rect(0, 16, 104, 88));
    Canvas timerBack(104, 104);
    Fill(timerBack, bowl, Color{0.05f, 0.03f, 0.02f, 0.75f});
    Stroke(timerBack, bowl, 1.5f, WithAlpha(palette::BrassDark(), 0.9f));
    timerBack.SavePng(out.Texture("ui/hint_timer_back.png"));
    // The fill is the bowl's inside and spans its whole picture, centred on the back as the back's bowl is.
    Canvas timerFill(90, 72);
    // Centred on the 104-pixel back, this picture starts at (7, 16). Its circle then lands at (52,
    // 44), matching the bowl, and its 72 rows run from the flat top at y 16 down to the bowl's
    // bottom at y 88.
    Fill(timerFill, Circle(45, 28, 44),
         Radial(45, 20, 60, Color{0.6f, 0.85f, 1.0f, 0.6f}, Color{0.2f, 0.35f, 0.7f, 0.6f}));
    timerFill.SavePng(out.Texture("ui/hint_timer_fill.png"));
    Canvas timerFull(104, 104);
    Fill(timerFull, Ring(52, 52, 46, 3), Color{1.0f, 0.9f, 0.55f, 0.9f}, 3);
    // addAlpha is set because this canvas starts transparent, so the glow needs its own alpha to
    // show.
    Glow(timerFull, 52, 52, 52, Color{1.0f, 0.85f, 0.4f, 0.35f}, true);
    timerFull.SavePng(out.Texture("ui/hint_timer_full.png"));

    Canvas ring(128, 128);
    Fill(ring, Circle(65, 66, 58), Color{0, 0, 0, 0.5f}, 8);
    const Shape band = Ring(64, 64, 54, 7);
    Fill(ring, band, BrassPaint(band, 3));
    // Twelve studs 30° apart on the band's middle radius of 54.
    for (int i = 0; i < 12; ++i)
    {
        const float a = i * 3.14159f / 6;
        Fill(ring, Circle(64 + std::cos(a) * 54, 64 + std::sin(a) * 54, 2.2f), palette::BrassDark());
    }
    Fill(ring, Circle(64, 64, 46),
         Radial(64, 52, 60, Color{0.25f, 0.15f, 0.08f, 0.6f}, Color{0.06f, 0.03f, 0.02f, 0.8f}));
    ring.SavePng(out.Texture("ui/inventory_ring.png"));
    for (bool over : {false, true})
    {
        Canvas slot(80, 80);
        const Shape frame = Rect(4, 4, 72, 72, 12);
        Fill(slot, frame, BrassPaint(frame, 3));
        Fill(slot, Grow(frame, -5), Radial(40, 34, 50, Rgb(over ? 0x5a3a20 : 0x3a2414), Rgb(0x140a04)));
        if (over)
            Glow(slot, 40, 40, 40, Color{1.0f, 0.85f, 0.5f, 0.3f});
        slot.SavePng(out.Texture(over ? "ui/inventory_slot_over.png" : "ui/inventory_slot.png"));
    }
    // The tab reuses the plaque in its up state only.
    Canvas tab = Plaque(130, 44, State::Up, 405);
    tab.SavePng(out.Texture("ui/panel_tab.png"));
}

void Controls(const Output& out)
{
    Frame(400, 48, Rgb(0xf0e2c0)).SavePng(out.Texture("ui/text_field.png"));
    // The list box's inside has alpha 0.92, so a little of what lies behind shows through.
    Frame(400, 300, Color{0.94f, 0.88f, 0.75f, 0.92f}).SavePng(out.Texture("ui/list_box.png"));
    Canvas highlight(380, 32);
    Fill(highlight, Rect(0, 2, 380, 28, 6), Color{0.75f, 0.5f, 0.15f, 0.45f});
    highlight.SavePng(out.Texture("ui/list_highlight.png"));
    // Four pictures: scroll_up, scroll_up_over, scroll_down and scroll_down_over. The down arrow
    // has its base at y 12 and its tip at y 21; the up arrow is mirrored.
    for (bool down : {false, true})
        for (bool over : {false, true})
        {
            Canvas c(32, 32);
            const Shape button = Rect(2, 2, 28, 28, 6);
            Fill(c, button, BrassPaint(button, 2));
            Fill(c, Grow(button, -3), Rgb(over ? 0x5a3a22 : 0x3a2214));
            const Shape arrow = down ? Polygon({{9, 12}, {23, 12}, {16, 21}}) : Polygon({{9, 20}, {23, 20}, {16, 11}});
            Fill(c, arrow, Rgb(over ? 0xfff0c0 : 0xe0c080));
            c.SavePng(out.Texture(std::string("ui/scroll_") + (down ? "down" : "up") + (over ? "_over" : "") + ".png"));
        }
    for (bool checked : {false, true})
    {
        Canvas c(32, 32);
        const Shape box = Rect(3, 3, 26, 26, 5);
        Fill(c, box, BrassPaint(box, 2));
        Fill(c, Grow(box, -3), Rgb(0xf0e2c0));
        if (checked)
            Fill(c, Union(Segment(9, 16, 14, 22, 2.2f), Segment(14, 22, 24, 9, 2.2f)), Rgb(0x5a2010));
        c.SavePng(out.Texture(checked ? "ui/checkbox_on.png" : "ui/checkbox_off.png"));
    }
    Canvas dialog(560, 420);
    const Shape sheet = Rect(8, 8, 544, 404, 18);
    Fill(dialog, Grow(sheet, 2), Color{0, 0, 0, 0.6f}, 10);
    Fill(dialog, sheet, BrassPaint(sheet, 5));
    // Layers from the edge inward: brass for 10 pixels, then wood for 20 more, then grained
    // parchment.
    const Shape inner = Grow(sheet, -10);
    Fill(dialog, inner, WoodPaint(inner, Rgb(0x6a4024), Rgb(0x2a140a), false, 411));
    Fill(dialog, Grow(inner, -20), Grain(Radial(280, 200, 300, Rgb(0xf0e0bc), Rgb(0xc0a070)), 30, 0.06f, 412));
    dialog.SavePng(out.Texture("ui/dialog.png"));
}
} // namespace

void MakeUi(const Output& out)
{
    SaveStates(out, "button_menu", 260, 56, 421);
    SaveStates(out, "button_small", 120, 40, 422);
    PanelParts(out);
    Controls(out);
}
