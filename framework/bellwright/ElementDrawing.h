#pragma once

#include "framework/services/Geometry.h"
#include "engine/OAK.h"
#include "engine/oakRect.h"

// Rectangle and quad helpers for the framework's own drawing. Rectangles given by two corners may have them in
// either order.

namespace Bellwright
{

float RectLeft(const oakRect& rect);   //!< min(x1, x2)
float RectTop(const oakRect& rect);    //!< min(y1, y2)
float RectRight(const oakRect& rect);  //!< max(x1, x2)
float RectBottom(const oakRect& rect); //!< max(y1, y2)
Point RectTopLeft(const oakRect& rect);
Point RectTopRight(const oakRect& rect);
Point RectBottomLeft(const oakRect& rect);
Point RectBottomRight(const oakRect& rect);

//! Vertex positions (x, y), (x + w, y), (x + w, y + h), (x, y + h) in vertex order.
void SetQuadRect(oakQuad& quad, float x, float y, float w, float h);
void SetQuadColor(oakQuad& quad, DWORD color);

// Lines at depth 0.5 through the engine.
void DrawRectOutline(float x, float y, float w, float h, DWORD color);
//! The rectangle's corners mapped through transform, joined by four lines.
void DrawTransformedRectOutline(const oakRect& rect, const AffineTransform& transform, DWORD color);
//! An X of 20 x 20 pixels centred on (x, y).
void DrawCrossMark(float x, float y, DWORD color);
//! The console's translucent dark backdrop over the rectangle.
void DrawConsoleBackdrop(float x, float y, float w, float h);

} // namespace Bellwright
