/*
 * Implements pixel geometry: rectangle edges, containment, union and intersection, point rotation,
 * and 2x3 affine transforms. Rotate, scale and translate each concatenate a basic transform after
 * the current one, so the order of the calls is the order in which the steps apply to a point.
 * TransformPoint and TransformQuad then apply the finished transform.
 */
#include "framework/services/Geometry.h"

#include "engine/OAK.h"

#include <algorithm>
#include <cmath>

namespace Bellwright
{

const Point Point::Zero;
const Rect Rect::Zero;

namespace
{
//! The far edge rounded to single precision, as every comparison against it expects.
float Edge(float origin, float extent)
{
    return static_cast<float>(origin + extent);
}
} // namespace

float Rect::GetMaxX() const
{
    return Edge(x, width);
}

float Rect::GetMaxY() const
{
    return Edge(y, height);
}

bool Rect::Contains(float px, float py) const
{
    return x <= px && px <= GetMaxX() && y <= py && py <= GetMaxY();
}

Rect Rect::Union(const Rect& a, const Rect& b)
{
    // The zero rectangle counts as absent, so it adds nothing to the union, even though it sits at
    // the origin.
    if (a.IsZero())
        return b;
    if (b.IsZero())
        return a;
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.GetMaxX(), b.GetMaxX());
    const float bottom = std::max(a.GetMaxY(), b.GetMaxY());
    // Example: (0,0,10,10) and (5,5,10,10) give right and bottom 15, so the union is (0,0,15,15).
    return Rect(left, top, right - left, bottom - top);
}

Rect Rect::Intersection(const Rect& a, const Rect& b)
{
    if (a.IsZero())
        return b;
    if (b.IsZero())
        return a;
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float width = std::min(a.GetMaxX(), b.GetMaxX()) - left;
    const float height = std::min(a.GetMaxY(), b.GetMaxY()) - top;
    // Only a negative extent means the rectangles are apart; the same inputs (0,0,10,10) and
    // (5,5,10,10) give (5,5,5,5), and (0,0,10,10) with (10,0,5,5) give the line (10,0,0,5).
    if (width < 0.0f || height < 0.0f)
        return Zero;
    return Rect(left, top, width, height);
}

bool Rect::Intersects(const Rect& a, const Rect& b)
{
    return Intersection(a, b).IsNotZero();
}

void RotatePointAround(Point& p, const Point& centre, float angle)
{
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // Example: p (1,0) turned about (0,0) by pi/2 gives (0,1), one step down the screen.
    p.x = c * dx - s * dy + centre.x;
    p.y = s * dx + c * dy + centre.y;
}

void TransformIdentity(AffineTransform& t)
{
    t = AffineTransform();
}

void TransformConcat(AffineTransform& t, const AffineTransform& o)
{
    // Row-vector product t times o, so a point goes through t first and then o; translating by
    // (5,0) and then scaling by 2 maps (1,0) to (12,0).
    t = AffineTransform(t.a * o.a + t.b * o.c, t.a * o.b + t.b * o.d, t.c * o.a + t.d * o.c, t.c * o.b + t.d * o.d,
                        t.tx * o.a + t.ty * o.c + o.tx, t.tx * o.b + t.ty * o.d + o.ty);
}

void TransformRotate(AffineTransform& t, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Same matrix layout as RotatePointAround, so a transform rotation and a point rotation about
    // the origin agree.
    TransformConcat(t, AffineTransform(c, s, -s, c, 0.0f, 0.0f));
}

void TransformScale(AffineTransform& t, float sx, float sy)
{
    TransformConcat(t, AffineTransform(sx, 0.0f, 0.0f, sy, 0.0f, 0.0f));
}

void TransformTranslate(AffineTransform& t, float tx, float ty)
{
    TransformConcat(t, AffineTransform(1.0f, 0.0f, 0.0f, 1.0f, tx, ty));
}

Point TransformPoint(const Point& p, const AffineTransform& t)
{
    return Point(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

void TransformQuad(const AffineTransform& t, oakQuad& quad)
{
    for (oakVertex& v : quad.v)
    {
        const Point mapped = TransformPoint(Point(v.x, v.y), t);
        v.x = mapped.x;
        v.y = mapped.y;
    }
}

} // namespace Bellwright
