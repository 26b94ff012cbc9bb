/*
 * Draws each findable object from vector shapes on its own small fixed-size canvas. Fills are
 * applied in painter's order, so each later Fill covers earlier ones: backs and shadows come
 * first, highlights last. Shapes are combined with Union, Intersect and Subtract, and painted with
 * BrassPaint, WoodPaint, IronPaint, Bevel and Grain. GearShape builds a gear from a function of x
 * and y that is below zero inside the gear. DrawGear uses it here, and the intro movie uses it
 * too. All coordinates are pixel positions inside the object's own canvas.
 */
#include "Objects.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float Pi = 3.14159265f;

// Every highlight uses this warm white glow, which is fully opaque only when strength is 1.
void Shine(Canvas& c, float x, float y, float r, float strength = 0.8f)
{
    Glow(c, x, y, r, Color{1.0f, 0.97f, 0.85f, strength});
}
} // namespace

Shape GearShape(float cx, float cy, float R, int teeth, float angle, bool withWindows)
{
    // Tooth depth is 16% of the radius, but at least 3 pixels. For example, R = 120 gives 19.2,
    // while R = 10 gives 3.
    const float tooth = std::max(3.0f, R * 0.16f);
    Shape body{[=](float x, float y)
               {
                   const float dx = x - cx, dy = y - cy;
                   const float r = std::sqrt(dx * dx + dy * dy);
                   const float a = std::atan2(dy, dx) - angle;
                   // A rounded square wave around the rim: teeth half the pitch wide.
                   const float wave = std::clamp(std::cos(a * teeth) * 2.2f, -1.0f, 1.0f);
                   return r - (R - tooth * 0.5f + tooth * 0.5f * wave);
               },
               cx - R, cy - R, cx + R, cy + R};
    Shape shape = Subtract(body, Circle(cx, cy, R * 0.16f));
    if (withWindows)
    {
        // Windows fill the band between 30% of R and the tooth roots less 14% of R. For R = 120,
        // that is 36 to 84.
        const float rIn = R * 0.3f, rOut = R - tooth - R * 0.14f;
        Shape windows{[=](float x, float y)
                      {
                          const float dx = x - cx, dy = y - cy;
                          const float r = std::sqrt(dx * dx + dy * dy);
                          const float a = std::atan2(dy, dx) - angle;
                          // The 20 pi keeps the fmod argument non-negative while angle stays at or
                          // below 19 pi. The 2 pi / 5 period gives five sectors. Shifting by pi /
                          // 5 puts each spoke's centre line at sector 0.
                          const float sector = std::fmod(a + 20 * Pi, 2 * Pi / 5) - Pi / 5;
                          // |sin(sector)| * r is the distance from the spoke's centre line.
                          // Subtracting the half width, at least 2.5 pixels, makes the value
                          // negative on the spoke.
                          const float spoke = std::fabs(std::sin(sector)) * r - std::max(2.5f, R * 0.08f);
                          // The value is negative only where the point is off every spoke and
                          // strictly between rIn and rOut, which is where a window is cut.
                          return -std::min({spoke, r - rIn, rOut - r});
                      },
                      cx - R, cy - R, cx + R, cy + R};
        shape = Subtract(shape, windows);
    }
    return shape;
}

Canvas DrawKey()
{
    Canvas c(84, 36);
    // The bow ring, the shaft, a collar and two bits are joined into one shape, so a single brass
    // fill covers the whole key.
    const Shape key = Union(Union(Ring(17, 18, 10, 4), Rect(29, 15, 46, 6, 2)),
                            Union(Union(Rect(27, 11, 5, 14, 1.5f), Rect(62, 19, 6, 10, 1)), Rect(70, 19, 5, 8, 1)));
    Fill(c, key, BrassPaint(key, 2.5f));
    Stroke(c, Ring(17, 18, 10, 4), 0.8f, WithAlpha(palette::BrassDark(), 0.7f));
    Shine(c, 12, 11, 5);
    return c;
}

Canvas DrawPocketWatch()
{
    Canvas c(62, 76);
    Fill(c, Ring(31, 9, 6, 2), BrassPaint(Ring(31, 9, 6, 2), 1.5f));
    const Shape crown = Rect(26, 13, 10, 8, 2);
    Fill(c, crown, BrassPaint(crown, 2));
    const Shape caseShape = Circle(31, 46, 27);
    Fill(c, caseShape, BrassPaint(caseShape, 4));
    const Shape face = Circle(31, 46, 21);
    Fill(c, face, Radial(27, 41, 26, Rgb(0xfbf3dc), Rgb(0xcdbb92)));
    Stroke(c, face, 1.0f, palette::BrassDark());
    for (int i = 0; i < 12; ++i)
    {
        // The twelve marks are 30 degrees apart, starting at the right. Each third one starts at
        // radius 15 instead of 17, so it is drawn longer.
        const float a = i * Pi / 6, r0 = i % 3 == 0 ? 15.0f : 17.0f;
        Fill(c,
             Segment(31 + std::cos(a) * r0, 46 + std::sin(a) * r0, 31 + std::cos(a) * 19, 46 + std::sin(a) * 19, 0.7f),
             palette::Ink());
    }
    // The two hands have fixed positions and are drawn after the marks, so they lie on top.
    Fill(c, Segment(31, 46, 31 + 9, 46 - 6, 1.3f), palette::Ink());
    Fill(c, Segment(31, 46, 31 - 4, 46 - 15, 0.9f), palette::Ink());
    Fill(c, Circle(31, 46, 2), palette::BrassDark());
    Shine(c, 20, 33, 9, 0.5f);
    return c;
}

Canvas DrawQuill()
{
    Canvas c(110, 34);
    std::vector<Point> vane;
    // Traces the upper edge left to right. pow(t, 0.7) moves the peak to t of about 0.37 (x about
    // 48), 12 pixels above the centre line y = 17.
    for (int i = 0; i <= 20; ++i)
    {
        const float t = i / 20.0f, x = 14 + t * 92;
        vane.push_back({x, 17 - std::sin(std::pow(t, 0.7f) * Pi) * 12.0f});
    }
    // Traces back right to left along the lower edge, closing a 42-point outline. Its peak, 7
    // pixels below, falls at t of about 0.42.
    for (int i = 20; i >= 0; --i)
    {
        const float t = i / 20.0f, x = 14 + t * 92;
        vane.push_back({x, 17 + std::sin(std::pow(t, 0.8f) * Pi) * 7.0f});
    }
    const Shape feather = Polygon(vane);
    Fill(c, feather, Grain(Linear(14, 0, Rgb(0xd9cdb6), 106, 0, Rgb(0xf7f1e2)), 4.0f, 0.08f, 41));
    for (int i = 0; i < 26; ++i)
    {
        const float x = 22 + i * 3.3f;
        // Barbs are clipped to the feather so they never stick out past the vane.
        Fill(c, Intersect(Segment(x, 17, x + 7, 5, 0.35f), feather), WithAlpha(Rgb(0x9c8f78), 0.6f));
        Fill(c, Intersect(Segment(x, 17, x + 6, 26, 0.35f), feather), WithAlpha(Rgb(0x9c8f78), 0.5f));
    }
    Fill(c, Polygon({{40, 17}, {46, 9}, {47, 17}}), WithAlpha(Rgb(0x7a6a55), 0.5f)); // a split in the vane
    Fill(c, Segment(3, 18, 106, 16.5f, 1.1f), Rgb(0xe9dfc8));
    Fill(c, Segment(1, 18.5f, 10, 18, 1.3f), palette::Ink());
    return c;
}

Canvas DrawCandle()
{
    Canvas c(44, 92);
    const Shape dish = Ellipse(22, 82, 19, 6);
    Fill(c, dish, BrassPaint(dish, 2));
    Fill(c, Ellipse(22, 80, 14, 3.5f), Rgb(0x8a6a2c));
    Fill(c, Ring(40, 81, 4, 1.3f), BrassPaint(Ring(40, 81, 4, 1.3f), 1));
    const Shape wax = Union(Rect(14, 34, 16, 46, 2), Ellipse(22, 34, 8, 3));
    Fill(c, wax, Linear(14, 0, Rgb(0xfff3d8), 30, 0, Rgb(0xc9b08a)));
    Fill(c, Segment(27, 36, 27, 47, 1.8f), Rgb(0xf3e6c8));
    Fill(c, Segment(22, 28, 22, 34, 0.8f), palette::Ink());
    // The glow is painted before the flame so the bright flame sits on top of it.
    Glow(c, 22, 20, 20, Color{1.0f, 0.75f, 0.3f, 0.55f}, true);
    Fill(c, Ellipse(22, 20, 4.2f, 9), Radial(22, 24, 10, Rgb(0xfffbe0), Rgb(0xffa63a)));
    return c;
}

Canvas DrawSpectacles()
{
    Canvas c(84, 34);
    for (float x : {22.0f, 60.0f})
    {
        // Each lens gets its translucent glass first, then a glint, and then the rim, which covers
        // the lens edge.
        Fill(c, Circle(x, 18, 12), Color{0.75f, 0.85f, 0.9f, 0.25f});
        Fill(c, Segment(x - 6, 12, x - 1, 9, 1.2f), Color{1, 1, 1, 0.6f});
        const Shape rim = Ring(x, 18, 12, 1.5f);
        Fill(c, rim, BrassPaint(rim, 1));
    }
    const Shape bridge = Union(Segment(34, 15, 38, 12, 1.3f), Segment(38, 12, 44, 12, 1.3f));
    Fill(c, Union(bridge, Segment(44, 12, 48, 15, 1.3f)), palette::BrassDark());
    Fill(c, Union(Segment(10, 15, 3, 10, 1.2f), Segment(72, 15, 81, 10, 1.2f)), palette::BrassDark());
    return c;
}

Canvas DrawInkBottle()
{
    Canvas c(40, 50);
    const Shape glass = Union(Rect(4, 20, 32, 28, 5), Rect(12, 12, 16, 12, 2));
    Fill(c, glass, Linear(4, 0, Rgb(0x2a3a6a), 36, 0, Rgb(0x0c1230)));
    // The ink area is intersected with the glass so its rounded corners follow the bottle.
    Fill(c, Intersect(Rect(6, 30, 28, 16, 4), glass), Rgb(0x060818)); // the ink inside
    const Shape stopper = Rect(13, 3, 14, 11, 2);
    Fill(c, stopper, WoodPaint(stopper, Rgb(0xb07a48), Rgb(0x5a3418), true, 7));
    const Shape label = Rect(8, 26, 24, 10, 1);
    Fill(c, label, palette::Paper());
    Fill(c, Rect(11, 30, 18, 1.4f), WithAlpha(palette::Ink(), 0.7f));
    Fill(c, Segment(8, 22, 8, 44, 1.2f), Color{1, 1, 1, 0.45f});
    return c;
}

Canvas DrawLetter()
{
    Canvas c(56, 36);
    const Shape envelope = Box(28, 18, 25, 15, 1.5f, -0.08f);
    Fill(c, envelope, Grain(Linear(0, 4, palette::Paper(), 0, 34, palette::PaperDark()), 6, 0.06f, 61));
    Stroke(c, Polygon({{4, 7}, {28, 22}, {53, 3}}), 1.0f, WithAlpha(Rgb(0x8a7450), 0.8f));
    const Shape seal = Circle(29, 20, 5);
    Fill(c, seal, Bevel(seal, Solid(Rgb(0xa4161a)), 2, 0.5f));
    Fill(c, Circle(29, 20, 2), Rgb(0x6a0a0c));
    return c;
}

Canvas DrawPapers()
{
    Canvas c(70, 44);
    const Point sheets[] = {{30, 24}, {38, 21}};
    const float turns[] = {-0.35f, 0.12f};
    for (int i = 0; i < 2; ++i)
    {
        const Point p = sheets[i];
        const Shape sheet = Box(p.x, p.y, 22, 15, 1, turns[i]);
        Fill(c, Grow(sheet, 1.5f), Color{0, 0, 0, 0.3f}, 3);
        // Each sheet gets a different grain seed, 63 and 64, so the two papers do not look
        // identical. The second sheet is drawn over the first.
        Fill(c, sheet, Grain(Solid(palette::Paper()), 6, 0.06f, 63 + i));
        for (int line = 0; line < 5; ++line)
        {
            const float dy = -9.0f + line * 4.5f;
            // Each line's start is the offset (-16, dy) in the sheet's frame, rotated by the turn
            // and added to the centre. With a turn of 0, that is (p.x - 16, p.y + dy). The five
            // lines run from dy = -9 to 9, and the last one is shorter.
            const float cs = std::cos(turns[i]), sn = std::sin(turns[i]);
            const float x0 = p.x - 16 * cs - dy * sn, y0 = p.y - 16 * sn + dy * cs;
            const float length = line == 4 ? 18.0f : 30.0f;
            Fill(c, Segment(x0, y0, x0 + length * cs, y0 + length * sn, 0.55f), WithAlpha(palette::Ink(), 0.75f));
        }
    }
    return c;
}

Canvas DrawCoin(int variant)
{
    Canvas c(34, 34);
    // A face-on coin is a circle of radius 14. Variant 1 squashes it to 7 high and any other
    // variant to 10.
    const float ry = variant == 0 ? 14.0f : variant == 1 ? 7.0f : 10.0f;
    const float cy = 17.0f;
    if (variant != 0)
        Fill(c, Ellipse(17, cy + 2.5f, 14, ry), palette::BrassDark());
    const Shape face = Ellipse(17, cy, 14, ry);
    Fill(c, face, Bevel(face, Linear(5, cy - ry, Rgb(0xffe9a0), 29, cy + ry, Rgb(0xa47a22)), 2.5f, 0.5f));
    Stroke(c, Ellipse(17, cy, 10.5f, ry * 0.75f), 1.0f, WithAlpha(Rgb(0x8a6418), 0.8f));
    Fill(c, Ellipse(17, cy, 4, ry * 0.3f), WithAlpha(Rgb(0x8a6418), 0.7f));
    Glow(c, 12, cy - ry * 0.45f, 6, Color{1, 1, 0.9f, 0.7f});
    return c;
}

Canvas DrawGear(float R, int teeth, float angle, bool brass)
{
    // The canvas holds the full diameter plus 2 pixels on each side, e.g. R = 20 gives 44 x 44,
    // with the gear centred.
    const int size = int(std::ceil(R * 2 + 4));
    Canvas c(size, size);
    // Spoke windows are cut only when R is above 18.
    const Shape gear = GearShape(size / 2.0f, size / 2.0f, R, teeth, angle, R > 18);
    Fill(c, gear, brass ? BrassPaint(gear, 2.5f) : IronPaint(gear, 2.0f));
    return c;
}

Canvas DrawTeacup()
{
    Canvas c(70, 52);
    const Shape saucer = Ellipse(35, 43, 32, 7);
    Fill(c, saucer, Linear(0, 36, Rgb(0xf6f1e6), 0, 50, Rgb(0xb9b2a3)));
    Stroke(c, Ellipse(35, 42, 26, 5), 1.2f, WithAlpha(Rgb(0x3d5f86), 0.8f));
    const Shape handle = Ring(55, 24, 7, 2.2f);
    Fill(c, handle, Rgb(0xd9d2c4));
    // The ellipse is cut at its centre line y = 14, so only its lower half forms the bowl.
    const Shape bowl = Intersect(Ellipse(34, 14, 22, 28), Rect(10, 14, 48, 30));
    Fill(c, bowl, Linear(12, 0, Rgb(0xfffaf0), 58, 0, Rgb(0xb5ad9c)));
    // The blue band is clipped to the bowl so it follows the curved sides.
    Fill(c, Intersect(bowl, Rect(10, 22, 48, 5)), Rgb(0x3d5f86));
    Fill(c, Ellipse(34, 14, 22, 4.5f), Rgb(0xe8e0cf));
    Fill(c, Ellipse(34, 15, 19, 3.2f), Rgb(0x6b3f22));
    Fill(c, Segment(18, 20, 18, 34, 1.5f), Color{1, 1, 1, 0.7f});
    return c;
}

Canvas DrawMouseToy()
{
    Canvas c(84, 50);
    // The tail is 12 segments along a sine curve from x = 56 to 80. Their width tapers from 1.3
    // down to about 0.84.
    for (int i = 0; i < 12; ++i)
    {
        const float t0 = i / 12.0f, t1 = (i + 1) / 12.0f;
        auto at = [](float t) { return Point{56 + t * 24, 32 - std::sin(t * Pi * 1.5f) * 10}; };
        const Point a = at(t0), b = at(t1);
        Fill(c, Segment(a.x, a.y, b.x, b.y, 1.3f - t0 * 0.5f), Rgb(0xb78a7a));
    }
    const Shape body = Union(Ellipse(38, 32, 22, 13), Polygon({{20, 25}, {4, 34}, {20, 41}}));
    Fill(c, body, Bevel(body, Grain(Linear(16, 20, Rgb(0xa7a29b), 50, 46, Rgb(0x55504b)), 3.0f, 0.12f, 5), 4, 0.4f));
    Fill(c, Circle(4.5f, 34, 2.2f), Rgb(0x7a3a3a));
    Fill(c, Circle(22, 20, 6.5f), Rgb(0x8f8983));
    Fill(c, Circle(22, 20, 4), Rgb(0xd9a3a0));
    Fill(c, Circle(14, 30, 1.8f), palette::Ink());
    const Shape stem = Rect(40, 12, 3, 9);
    Fill(c, stem, palette::BrassDark());
    const Shape bow = Union(Ellipse(35, 9, 6, 4), Ellipse(48, 9, 6, 4));
    Fill(c, bow, BrassPaint(bow, 1.5f));
    Fill(c, Union(Circle(28, 45, 3), Circle(48, 45, 3)), palette::Iron());
    return c;
}

Canvas DrawCrank()
{
    Canvas c(64, 64);
    // A flat bar broad enough to take a click a few pixels off its middle, in the scene and in the inventory.
    const Shape iron = Union(Union(Segment(8, 50, 24, 50, 7.0f), Segment(24, 50, 44, 22, 7.5f)),
                             Union(Circle(24, 50, 8.5f), Circle(44, 22, 8.0f)));
    Fill(c, iron, IronPaint(iron, 3));
    Fill(c, Rect(3, 46, 8, 8, 1), Rgb(0x2c2824));
    const Shape knob = Box(47, 12, 6, 11, 5, 0.2f);
    Fill(c, knob, WoodPaint(knob, Rgb(0xa0582e), Rgb(0x5a2a14), true, 3));
    Glow(c, 44, 6, 5, Color{1, 0.9f, 0.8f, 0.6f});
    return c;
}

Canvas DrawMusicBox(bool open)
{
    Canvas c(132, 112);
    const float top = 58.0f;
    if (open)
    {
        const Shape lid = Polygon({{12, top}, {120, top}, {112, 8}, {20, 8}});
        Fill(c, lid, WoodPaint(lid, Rgb(0x8a4a26), Rgb(0x3c1c0e), false, 11));
        const Shape lining = Polygon({{19, top - 4}, {113, top - 4}, {107, 14}, {25, 14}});
        Fill(c, lining, Grain(Linear(0, 14, Rgb(0x9c2a2c), 0, top, Rgb(0x4e1014)), 3, 0.15f, 9));
        Fill(c, Ellipse(66, 34, 16, 10), Color{1.0f, 0.9f, 0.7f, 0.15f});
        Stroke(c, lid, 1.5f, palette::BrassDark());
    }
    const Shape body = Rect(10, top, 112, 46, 4);
    Fill(c, body, WoodPaint(body, Rgb(0x9a5a30), Rgb(0x43200f), false, 12));
    if (open)
    {
        const Shape well = Rect(16, top - 2, 100, 14, 3);
        Fill(c, well, Linear(0, top - 2, Rgb(0x3e0c10), 0, top + 12, Rgb(0x7a1e22)));
        const Shape drum = Rect(34, top + 1, 42, 8, 4);
        Fill(c, drum, BrassPaint(drum, 2));
        for (int i = 0; i < 9; ++i)
            Fill(c, Segment(80 + i * 3.5f, top + 2, 80 + i * 3.5f, top + 9, 0.8f), palette::Steel());
    }
    else
    {
        // The closed lid runs from top - 16 to top + 2, overlapping the body's upper edge.
        const Shape lid = Rect(6, top - 16, 120, 18, 6);
        Fill(c, lid, WoodPaint(lid, Rgb(0xa6653a), Rgb(0x4a2410), false, 13));
        Stroke(c, Rect(14, top - 12, 104, 10, 3), 1.2f, WithAlpha(palette::Brass(), 0.8f));
        Fill(c, Ellipse(66, top - 7, 7, 3), BrassPaint(Ellipse(66, top - 7, 7, 3), 1));
    }
    // The brass corners and the keyhole plate are drawn in both states.
    for (float x : {10.0f, 114.0f})
    {
        const Shape corner = Rect(x, top + 36, 8, 10, 1.5f);
        Fill(c, corner, BrassPaint(corner, 1.5f));
    }
    const Shape plate = Rect(56, top + 16, 20, 16, 3);
    Fill(c, plate, BrassPaint(plate, 2));
    Fill(c, Union(Circle(66, top + 22, 2.5f), Rect(65, top + 22, 2, 6)), palette::Ink());
    return c;
}

Canvas DrawRing()
{
    Canvas c(34, 34);
    const Shape band = Ellipse(17, 21, 11, 8);
    // The hole sits 1 pixel lower than the band, so the band is about 4 pixels thick at the top
    // and 2 at the bottom.
    const Shape ring = Subtract(band, Ellipse(17, 22, 7.5f, 5));
    Fill(c, ring, BrassPaint(ring, 2));
    Fill(c, Polygon({{11, 11}, {17, 4}, {23, 11}, {17, 15}}), Radial(15, 8, 10, Rgb(0xb6f0ff), Rgb(0x2a6ea0)));
    Glow(c, 15, 8, 6, Color{1, 1, 1, 0.9f});
    return c;
}

Canvas DrawHammer()
{
    Canvas c(100, 44);
    const Shape handle = Segment(8, 30, 74, 22, 4.2f);
    Fill(c, handle, WoodPaint(handle, Rgb(0xc08a50), Rgb(0x6b4424), false, 21));
    const Shape head = Union(Box(78, 19, 8, 15, 2, -0.12f), Polygon({{84, 8}, {97, 4}, {86, 13}}));
    Fill(c, head, IronPaint(head, 2.5f));
    return c;
}

Canvas DrawScrewdriver()
{
    Canvas c(104, 26);
    const Shape handle = Rect(4, 5, 44, 16, 7);
    Fill(c, handle, Bevel(handle, Linear(0, 5, Rgb(0xc0552e), 0, 21, Rgb(0x5a1c0e)), 4, 0.5f));
    for (int i = 0; i < 4; ++i)
        Fill(c, Segment(12 + i * 8, 8, 12 + i * 8, 18, 0.6f), WithAlpha(Rgb(0x3a1008), 0.6f));
    const Shape ferrule = Rect(46, 8, 8, 10, 1);
    Fill(c, ferrule, BrassPaint(ferrule, 1.5f));
    const Shape shaft = Union(Rect(52, 11, 44, 4), Polygon({{95, 10}, {101, 12}, {101, 14}, {95, 16}}));
    Fill(c, shaft, Linear(0, 10, Rgb(0xe6eaec), 0, 16, Rgb(0x6d7376)));
    return c;
}

Canvas DrawPliers()
{
    Canvas c(96, 48);
    const Shape jaws = Union(Polygon({{56, 18}, {92, 20}, {92, 24}, {56, 27}}), Circle(52, 23, 8));
    Fill(c, jaws, IronPaint(jaws, 2));
    Fill(c, Segment(64, 22.5f, 90, 22.5f, 0.5f), Rgb(0x1c1a18));
    const Shape grips = Union(Segment(46, 20, 6, 8, 4.2f), Segment(46, 27, 8, 40, 4.2f));
    Fill(c, grips, Bevel(grips, Linear(0, 5, Rgb(0xc84a2a), 0, 44, Rgb(0x6a180c)), 3, 0.5f));
    Fill(c, Circle(52, 23, 2.5f), palette::Steel());
    return c;
}

Canvas DrawOilCan()
{
    Canvas c(86, 70);
    const Shape spout = Segment(44, 30, 82, 6, 2.0f);
    Fill(c, spout, BrassPaint(spout, 1));
    const Shape handle = Ring(12, 40, 10, 2.5f);
    Fill(c, Intersect(handle, Rect(0, 26, 14, 30)), IronPaint(handle, 1));
    const Shape body = Union(Polygon({{16, 64}, {56, 64}, {48, 34}, {24, 34}}), Ellipse(36, 34, 12, 8));
    Fill(c, body, Bevel(body, Linear(16, 30, Rgb(0xd98c52), 56, 64, Rgb(0x6e2e12)), 4, 0.5f));
    Fill(c, Ellipse(36, 64, 20, 4), Rgb(0x6e2e12));
    Fill(c, Ellipse(36, 27, 5, 3), BrassPaint(Ellipse(36, 27, 5, 3), 1));
    Glow(c, 28, 44, 8, Color{1, 0.9f, 0.8f, 0.5f});
    return c;
}

Canvas DrawMagnifier()
{
    Canvas c(92, 52);
    const Shape handle = Segment(50, 30, 88, 44, 4.5f);
    Fill(c, handle, WoodPaint(handle, Rgb(0x3a2418), Rgb(0x140a06), false, 33));
    Fill(c, Circle(26, 24, 19), Color{0.8f, 0.9f, 0.95f, 0.3f});
    Fill(c, Segment(16, 14, 22, 10, 2), Color{1, 1, 1, 0.7f});
    const Shape rim = Ring(26, 24, 20, 3);
    Fill(c, rim, BrassPaint(rim, 2));
    return c;
}

Canvas DrawSpring()
{
    Canvas c(74, 32);
    // The back half of every coil, the darker left half of each loop, is drawn first. Each front
    // half is then drawn 1.5 pixels to the right, on top, so the front arcs cross over the backs.
    for (int i = 0; i < 9; ++i)
    {
        const float x = 10 + i * 6.5f;
        const Shape back = Intersect(Outline(Ellipse(x, 16, 4.5f, 11), 1.1f), Rect(x - 6, 0, 6, 32));
        Fill(c, back, Rgb(0x5d6266));
    }
    for (int i = 0; i < 9; ++i)
    {
        const float x = 10 + i * 6.5f;
        const Shape front = Intersect(Outline(Ellipse(x + 1.5f, 16, 4.5f, 11), 1.3f), Rect(x + 1.5f, 0, 6, 32));
        Fill(c, front, Linear(0, 5, Rgb(0xe2e7ea), 0, 27, Rgb(0x7b8185)));
    }
    return c;
}

Canvas DrawPencil()
{
    Canvas c(104, 18);
    const Shape body = Rect(18, 3, 70, 12, 1);
    Fill(c, body, Linear(0, 3, Rgb(0xf2c440), 0, 15, Rgb(0x9c6a10)));
    Fill(c, Rect(18, 8, 70, 1.2f), WithAlpha(Rgb(0x8a5a08), 0.7f));
    Fill(c, Polygon({{18, 3}, {4, 9}, {18, 15}}), Rgb(0xe2b887));
    Fill(c, Polygon({{8, 7.3f}, {2, 9}, {8, 10.7f}}), Rgb(0x2a2a2e));
    const Shape ferrule = Rect(86, 3, 7, 12);
    Fill(c, ferrule, BrassPaint(ferrule, 1));
    Fill(c, Rect(92, 3.5f, 9, 11, 3), Rgb(0xd9807a));
    return c;
}

Canvas DrawClockHand(float length)
{
    // The canvas leaves 9 pixels left of the pivot for the pivot disc and tail, and 8 pixels past
    // the tip at x = length + 6.
    Canvas c(int(length + 14), 22);
    const float cx = 9, cy = 11, tip = length + 6;
    const Shape hand = Union(Union(Segment(cx, cy, tip - 8, cy, 1.3f),
                                   Polygon({{tip - 14, cy}, {tip - 7, cy - 5}, {tip, cy}, {tip - 7, cy + 5}})),
                             Union(Circle(cx, cy, 5.5f), Segment(cx, cy, cx - 6, cy, 1.6f)));
    // Two holes go through the hand, one at the pivot and one in the middle of the diamond near
    // the tip.
    const Shape cut = Subtract(hand, Union(Circle(cx, cy, 2), Circle(tip - 7, cy, 1.8f)));
    Fill(c, cut, Bevel(cut, Linear(0, 5, Rgb(0x3a4a78), 0, 17, Rgb(0x10142a)), 2, 0.7f));
    return c;
}
