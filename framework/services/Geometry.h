#pragma once

struct oakQuad;

namespace Bellwright
{

//! A point in pixels; y grows downwards.
struct Point
{
    float x;
    float y;

    Point() : x(0.0f), y(0.0f) {}
    Point(float px, float py) : x(px), y(py) {}

    //! Exact comparison: a NaN field never compares equal.
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }
    bool IsZero() const { return *this == Zero; }

    static const Point Zero;
};

//! An axis-aligned rectangle given by its top-left corner and its size. The all-zero rectangle Rect::Zero stands
//! for "no rectangle" in Union and Intersection.
struct Rect
{
    float x;
    float y;
    float width;
    float height;

    Rect() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    Rect(float rx, float ry, float w, float h) : x(rx), y(ry), width(w), height(h) {}

    bool operator==(const Rect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const Rect& other) const { return !(*this == other); }
    bool IsZero() const { return *this == Zero; }
    bool IsNotZero() const { return !IsZero(); }

    float GetMinX() const { return x; }
    float GetMinY() const { return y; }
    float GetMaxX() const;
    float GetMaxY() const;
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }

    //! Both edges belong to the rectangle; a NaN coordinate is never contained.
    bool Contains(const Point& p) const { return Contains(p.x, p.y); }
    bool Contains(float px, float py) const;
    //! The smallest rectangle holding both; a zero rectangle on either side gives the other.
    static Rect Union(const Rect& a, const Rect& b);
    //! The common part; a zero rectangle on either side gives the other (no limit), disjoint rectangles give Zero.
    //! Rectangles that only touch meet in a line of width or height 0.
    static Rect Intersection(const Rect& a, const Rect& b);
    //! True when the intersection is not zero.
    static bool Intersects(const Rect& a, const Rect& b);

    static const Rect Zero;
};

//! Turns p about centre by angle radians (clockwise on screen for a positive angle).
void RotatePointAround(Point& p, const Point& centre, float angle);

//! A 2x3 affine transform: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform
{
    float a, b, c, d, tx, ty;

    AffineTransform() : a(1.0f), b(0.0f), c(0.0f), d(1.0f), tx(0.0f), ty(0.0f) {}
    AffineTransform(float ta, float tb, float tc, float td, float ttx, float tty)
        : a(ta), b(tb), c(tc), d(td), tx(ttx), ty(tty)
    {
    }
};

void TransformIdentity(AffineTransform& t);
//! t becomes t followed by other.
void TransformConcat(AffineTransform& t, const AffineTransform& other);
//! t followed by a rotation of angle radians.
void TransformRotate(AffineTransform& t, float angle);
void TransformScale(AffineTransform& t, float sx, float sy);
void TransformTranslate(AffineTransform& t, float tx, float ty);
Point TransformPoint(const Point& p, const AffineTransform& t);
//! Maps the x and y of the quad's four vertices in place; their other fields stay.
void TransformQuad(const AffineTransform& t, oakQuad& quad);

} // namespace Bellwright
