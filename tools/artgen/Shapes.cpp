/*
 * Builds shapes as signed distance functions, negative inside and positive outside, each carrying
 * a bounding box, along with paints that map a point to a colour. The boolean and offset operators
 * wrap existing shapes in new closures without sampling them. Fill scans the shape's clamped box,
 * turns distance into antialiased coverage and blends the paint in. Glow, Flood and Vignette work
 * per pixel without shapes, and every sampler uses pixel centres at x + 0.5, y + 0.5.
 */
#include "Shapes.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}
} // namespace

Shape Circle(float cx, float cy, float r)
{
    return Shape{[=](float x, float y) { return Length(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

Shape Ellipse(float cx, float cy, float rx, float ry)
{
    // Scaling to a unit circle and back by the smaller radius gives a value that is zero on the
    // boundary and correct in sign, but only an approximate distance elsewhere.
    const float k = std::min(rx, ry);
    return Shape{[=](float x, float y) { return (Length((x - cx) / rx, (y - cy) / ry) - 1.0f) * k; }, cx - rx, cy - ry,
                 cx + rx, cy + ry};
}

Shape Box(float cx, float cy, float hw, float hh, float radius, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // The bounding box extends half the diagonal in every direction, so it covers the box at any
    // angle.
    const float ext = Length(hw, hh);
    // The corner radius is capped at the smaller half-size. The box is shrunk by radius, measured,
    // then grown back, which rounds the corners; for hw 10 and hh 5, a radius of 8 becomes 5.
    radius = std::min(radius, std::min(hw, hh));
    return Shape{[=](float x, float y)
                 {
                     const float dx = x - cx, dy = y - cy;
                     // lx and ly are the distances beyond each edge, measured in the box's own
                     // rotated frame.
                     const float lx = std::fabs(dx * c + dy * s) - hw + radius;
                     const float ly = std::fabs(-dx * s + dy * c) - hh + radius;
                     const float outside = Length(std::max(lx, 0.0f), std::max(ly, 0.0f));
                     // Outside, the length of the positive parts gives the distance to the nearest
                     // edge or corner. Inside, the larger of the two negative values gives the
                     // distance to the nearest edge.
                     return outside + std::min(std::max(lx, ly), 0.0f) - radius;
                 },
                 cx - ext, cy - ext, cx + ext, cy + ext};
}

Shape Rect(float x, float y, float w, float h, float radius)
{
    return Box(x + w / 2, y + h / 2, w / 2, h / 2, radius);
}

Shape Segment(float ax, float ay, float bx, float by, float r)
{
    return Shape{[=](float x, float y)
                 {
                     const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
                     const float len2 = vx * vx + vy * vy;
                     // t is the point's projection onto the segment, clamped to its ends. A
                     // segment of zero length becomes a disc.
                     const float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0.0f;
                     return Length(px - vx * t, py - vy * t) - r;
                 },
                 std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r};
}

Shape Polygon(std::vector<Point> pts)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point& p : pts)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Shape{[pts](float x, float y)
                 {
                     float d = std::numeric_limits<float>::max();
                     bool inside = false;
                     // For each edge from pts[j] to pts[i], the loop keeps the nearest edge
                     // distance and flips inside at each crossing of a horizontal ray to the
                     // right. This even-odd rule counts regions covered twice as outside.
                     for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
                     {
                         const Point& a = pts[i];
                         const Point& b = pts[j];
                         const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
                         const float len2 = ex * ex + ey * ey;
                         const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
                         d = std::min(d, Length(wx - ex * t, wy - ey * t));
                         if (((a.y > y) != (b.y > y)) && (x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x))
                             inside = !inside;
                     }
                     return inside ? -d : d;
                 },
                 x0, y0, x1, y1};
}

Shape Ring(float cx, float cy, float r, float halfWidth)
{
    return Outline(Circle(cx, cy, r), halfWidth);
}

Shape Union(const Shape& a, const Shape& b)
{
    return Shape{[a, b](float x, float y) { return std::min(a(x, y), b(x, y)); }, std::min(a.x0, b.x0),
                 std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Shape Subtract(const Shape& a, const Shape& b)
{
    // The box stays a's, since the result never extends past a.
    return Shape{[a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); }, a.x0, a.y0, a.x1, a.y1};
}

Shape Intersect(const Shape& a, const Shape& b)
{
    // The box is the overlap of the two boxes. If they do not overlap it is inverted, and Fill's
    // loops never run.
    return Shape{[a, b](float x, float y) { return std::max(a(x, y), b(x, y)); }, std::max(a.x0, b.x0),
                 std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Shape Grow(const Shape& a, float by)
{
    // Growing shifts the distance by a constant, and a negative value of by shrinks the shape
    // inward.
    return Shape{[a, by](float x, float y) { return a(x, y) - by; }, a.x0 - by, a.y0 - by, a.x1 + by, a.y1 + by};
}

Shape Outline(const Shape& a, float halfWidth)
{
    // Subtracting halfWidth from the absolute distance gives a band centred on the edge, 2 times
    // halfWidth wide.
    return Shape{[a, halfWidth](float x, float y) { return std::fabs(a(x, y)) - halfWidth; }, a.x0 - halfWidth,
                 a.y0 - halfWidth, a.x1 + halfWidth, a.y1 + halfWidth};
}

Paint Solid(const Color& c)
{
    return [c](float, float) { return c; };
}

Paint Linear(float x0, float y0, const Color& c0, float x1, float y1, const Color& c1)
{
    const float vx = x1 - x0, vy = y1 - y0, len2 = std::max(vx * vx + vy * vy, 1e-6f);
    // The mix factor is the point's projection onto the axis from (x0, y0) to (x1, y1), 0 at the
    // start and 1 at the end. len2 has a floor so equal endpoints do not divide by zero.
    return [=](float x, float y) { return Mix(c0, c1, ((x - x0) * vx + (y - y0) * vy) / len2); };
}

Paint Radial(float cx, float cy, float r, const Color& inner, const Color& outer)
{
    // The mix factor is distance over r, 0 at the centre and 1 at radius r.
    return [=](float x, float y) { return Mix(inner, outer, Length(x - cx, y - cy) / r); };
}

Paint Grain(const Paint& base, float size, float amount, int seed)
{
    return [=](float x, float y)
    { return Scale(base(x, y), 1.0f + (Fbm(x / size, y / size, 3, seed) - 0.5f) * 2.0f * amount); };
}

Paint Wood(const Color& light, const Color& dark, float stripe, bool vertical, int seed)
{
    return [=](float x, float y)
    {
        // The stripes are a sine across the grain with a period of 2 times stripe pixels, warped
        // by low-frequency noise and blended 55 to 45 with fine streaky noise.
        const float along = vertical ? y : x, across = vertical ? x : y;
        const float warp = Fbm(along / 180.0f, across / 40.0f, 3, seed) * 6.0f;
        const float rings = 0.5f + 0.5f * std::sin((across / stripe + warp) * 3.14159f);
        const float fine = Fbm(along / 60.0f, across / 2.5f, 2, seed + 7);
        return Mix(dark, light, rings * 0.55f + fine * 0.45f);
    };
}

Paint Bevel(const Shape& shape, const Paint& base, float width, float strength)
{
    return [=](float x, float y)
    {
        const float d = shape(x, y);
        // depth is 0 on the edge and reaches 1 at width pixels inside, where the shading has faded
        // out.
        const float depth = std::clamp(-d / width, 0.0f, 1.0f);
        // Central differences over ±1 pixel estimate the outward gradient.
        const float gx = shape(x + 1.0f, y) - shape(x - 1.0f, y);
        const float gy = shape(x, y + 1.0f) - shape(x, y - 1.0f);
        const float len = std::max(Length(gx, gy), 1e-5f);
        // The outward normal faces the light (upper left) on the lit rim.
        const float facing = (-gx - gy) / (len * 1.41421f);
        // facing is the normalised gradient projected on (-1, -1): 1 for an edge facing up-left
        // and -1 for one facing down-right. With strength 0.5, an edge pixel facing up-left is
        // brightened 1.5 times.
        return Scale(base(x, y), 1.0f + strength * facing * (1.0f - depth));
    };
}

void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float soft, float opacity)
{
    // The scan covers the shape's box widened by soft plus one pixel and clamped to the canvas.
    const int x0 = std::max(0, int(std::floor(shape.x0 - soft - 1)));
    const int y0 = std::max(0, int(std::floor(shape.y0 - soft - 1)));
    const int x1 = std::min(canvas.Width() - 1, int(std::ceil(shape.x1 + soft + 1)));
    const int y1 = std::min(canvas.Height() - 1, int(std::ceil(shape.y1 + soft + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            // Coverage is 0.5 on the edge and ramps linearly over soft pixels. With soft 1, d =
            // -0.5 is fully covered and d = 0.5 is empty; a larger soft gives a blur-like fade.
            const float coverage = std::clamp(0.5f - shape(px, py) / soft, 0.0f, 1.0f);
            if (coverage > 0.0f)
                canvas.Blend(x, y, paint(px, py), coverage * opacity);
        }
}

void Fill(Canvas& canvas, const Shape& shape, const Color& color, float soft)
{
    Fill(canvas, shape, Solid(color), soft);
}

void Stroke(Canvas& canvas, const Shape& shape, float width, const Color& color)
{
    // The stroke is a filled band centred on the outline, width pixels wide in total.
    Fill(canvas, Outline(shape, width / 2.0f), color);
}

void Glow(Canvas& canvas, float cx, float cy, float r, const Color& color, bool addAlpha)
{
    const int x0 = std::max(0, int(cx - r)), x1 = std::min(canvas.Width() - 1, int(cx + r));
    const int y0 = std::max(0, int(cy - r)), y1 = std::min(canvas.Height() - 1, int(cy + r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            // The falloff is quadratic: full at the centre, a quarter strength halfway out and
            // none at r. The colour is added rather than blended.
            const float t = std::clamp(1.0f - Length(x + 0.5f - cx, y + 0.5f - cy) / r, 0.0f, 1.0f);
            canvas.Add(x, y, color, t * t, addAlpha);
        }
}

void Flood(Canvas& canvas, const Paint& paint)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            canvas.Blend(x, y, paint(x + 0.5f, y + 0.5f), 1.0f);
}

void Vignette(Canvas& canvas, float strength)
{
    const float cx = canvas.Width() / 2.0f, cy = canvas.Height() / 2.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
        {
            // d is 0 at the centre and 1 in each corner, so the darkening is strength times d
            // squared. The middle of a side gets strength / 2.
            const float d = Length((x - cx) / cx, (y - cy) / cy) / 1.41421f;
            canvas.Blend(x, y, Color{0.04f, 0.02f, 0.01f, 1.0f}, strength * d * d);
        }
}
