#pragma once

#include "Canvas.h"

#include <functional>
#include <vector>

// Shapes are signed distance fields (negative inside, in pixels) with a bounding box; painting covers each pixel
// by its distance to the edge, which gives anti-aliased edges and soft glows from one description.

struct Point
{
    float x, y;
};

struct Shape
{
    std::function<float(float, float)> distance;
    float x0, y0, x1, y1; //!< bounding box
    float operator()(float x, float y) const { return distance(x, y); }
};

using Paint = std::function<Color(float, float)>;

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
//! A rectangle of half sizes hw, hh with rounded corners, turned by angle (radians) about its centre.
Shape Box(float cx, float cy, float hw, float hh, float radius = 0.0f, float angle = 0.0f);
Shape Rect(float x, float y, float w, float h, float radius = 0.0f); //!< top left corner and size
Shape Segment(float ax, float ay, float bx, float by, float r);      //!< a capsule of radius r
Shape Polygon(std::vector<Point> points);
Shape Ring(float cx, float cy, float r, float halfWidth);
Shape Union(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Grow(const Shape& a, float by); //!< negative shrinks
Shape Outline(const Shape& a, float halfWidth);

Paint Solid(const Color& c);
Paint Linear(float x0, float y0, const Color& c0, float x1, float y1, const Color& c1);
Paint Radial(float cx, float cy, float r, const Color& inner, const Color& outer);
//! Brightness varied by smooth noise of the given feature size.
Paint Grain(const Paint& base, float size, float amount, int seed);
//! Wood: stripes along the x axis (or y when vertical) with grain.
Paint Wood(const Color& light, const Color& dark, float stripe, bool vertical, int seed);
//! Light from the upper left on the shape's rim, dark on the lower right, over width pixels from the edge.
Paint Bevel(const Shape& shape, const Paint& base, float width, float strength);

//! Covers the shape with paint; soft widens the edge (1 gives a crisp anti-aliased edge).
void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float soft = 1.0f, float opacity = 1.0f);
void Fill(Canvas& canvas, const Shape& shape, const Color& color, float soft = 1.0f);
void Stroke(Canvas& canvas, const Shape& shape, float width, const Color& color);
//! Adds light falling off from the centre (additive, keeps alpha unless addAlpha).
void Glow(Canvas& canvas, float cx, float cy, float r, const Color& color, bool addAlpha = false);
//! Paints over the whole canvas with paint.
void Flood(Canvas& canvas, const Paint& paint);
//! Darkens towards the edges.
void Vignette(Canvas& canvas, float strength);
