/*
 * Geometry and drawing helpers for outlines, marks and the console backdrop. Rectangle edges come
 * from min and max, so corner order does not matter. Outlines become four corners that DrawPolygon
 * joins. Each drawing call first gets the engine through CEngineReference and draws nothing when
 * there is none.
 */
#include "framework/bellwright/ElementDrawing.h"
#include "framework/services/CEngineReference.h"

#include <algorithm>

namespace Bellwright
{

namespace
{

constexpr float kLineDepth = 0.5f;
constexpr DWORD kBackdropColor = 0xAA00000F;
constexpr int kBackdropBlend = BLEND_COLORADD | BLEND_ALPHABLEND;

// Corner i is joined to corner (i + 1) % 4, so the last one wraps back to the first and closes the
// shape: for corners a, b, c, d the lines are ab, bc, cd and da.
void DrawPolygon(const Point (&corners)[4], DWORD color)
{
    CEngineReference oak;
    if (!oak)
        return;
    for (int i = 0; i < 4; ++i)
    {
        const Point& from = corners[i];
        const Point& to = corners[(i + 1) % 4];
        oak->Gfx_RenderLine(from.x, from.y, to.x, to.y, color, kLineDepth);
    }
}

} // namespace

float RectLeft(const oakRect& rect)
{
    return std::min(rect.x1, rect.x2);
}

float RectTop(const oakRect& rect)
{
    return std::min(rect.y1, rect.y2);
}

float RectRight(const oakRect& rect)
{
    return std::max(rect.x1, rect.x2);
}

float RectBottom(const oakRect& rect)
{
    return std::max(rect.y1, rect.y2);
}

Point RectTopLeft(const oakRect& rect)
{
    return Point(RectLeft(rect), RectTop(rect));
}

Point RectTopRight(const oakRect& rect)
{
    return Point(RectRight(rect), RectTop(rect));
}

Point RectBottomLeft(const oakRect& rect)
{
    return Point(RectLeft(rect), RectBottom(rect));
}

Point RectBottomRight(const oakRect& rect)
{
    return Point(RectRight(rect), RectBottom(rect));
}

void SetQuadRect(oakQuad& quad, float x, float y, float w, float h)
{
    // The vertices run round the rectangle from the top-left in screen coordinates. For x=10,
    // y=20, w=30, h=40 they are (10,20), (40,20), (40,60), (10,60).
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i)
    {
        quad.v[i].x = xs[i];
        quad.v[i].y = ys[i];
    }
}

void SetQuadColor(oakQuad& quad, DWORD color)
{
    for (oakVertex& vertex : quad.v)
        vertex.col = color;
}

void DrawRectOutline(float x, float y, float w, float h, DWORD color)
{
    const Point corners[4] = {Point(x, y), Point(x + w, y), Point(x + w, y + h), Point(x, y + h)};
    DrawPolygon(corners, color);
}

void DrawTransformedRectOutline(const oakRect& rect, const AffineTransform& transform, DWORD color)
{
    // The corners are listed round the rectangle so that the four lines trace its edge instead of
    // crossing it. Each corner is transformed before drawing, so a rotated or sheared rectangle
    // still comes out closed.
    const Point corners[4] = {
        TransformPoint(RectTopLeft(rect), transform), TransformPoint(RectTopRight(rect), transform),
        TransformPoint(RectBottomRight(rect), transform), TransformPoint(RectBottomLeft(rect), transform)};
    DrawPolygon(corners, color);
}

void DrawCrossMark(float x, float y, DWORD color)
{
    CEngineReference oak;
    if (!oak)
        return;
    oak->Gfx_RenderLine(x - 10, y - 10, x + 10, y + 10, color, kLineDepth);
    oak->Gfx_RenderLine(x - 10, y + 10, x + 10, y - 10, color, kLineDepth);
}

void DrawConsoleBackdrop(float x, float y, float w, float h)
{
    CEngineReference oak;
    if (!oak)
        return;
    oakQuad quad;
    SetQuadRect(quad, x, y, w, h);
    SetQuadColor(quad, kBackdropColor);
    quad.blend = kBackdropBlend;
    oak->Gfx_RenderQuad(&quad);
}

} // namespace Bellwright
