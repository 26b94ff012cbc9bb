#pragma once

#include "Canvas.h"
#include "Shapes.h"

// Pieces of furniture and room that several pictures share. Positions are in the target canvas's pixels.

//! Vertical boards between x0 and x1, y0 and y1, with dark seams.
void DrawPlankWall(Canvas& c, float x0, float y0, float x1, float y1, const Color& light, const Color& dark, int seed);
//! Floor boards from horizon y0 down to y1 that run towards a vanishing point at (vx, vy).
void DrawFloor(Canvas& c, float y0, float y1, float vx, float vy, int seed);
//! A straight beam between two points, of the given thickness.
void DrawBeam(Canvas& c, float ax, float ay, float bx, float by, float thickness, int seed);
//! A round window with a sky behind four panes; returns nothing, the light is added separately.
void DrawRoundWindow(Canvas& c, float cx, float cy, float r, const Color& skyTop, const Color& skyBottom);
//! A soft beam of light from a window down to a patch on the floor.
void DrawLightShaft(Canvas& c, std::vector<Point> quad, const Color& color, float strength);
//! An open shelf case with boards at the given heights (absolute y).
void DrawShelfCase(Canvas& c, float x0, float y0, float x1, float y1, const std::vector<float>& boards, int seed);
//! Books standing on a board at y from x0 to x1 (some lean).
void DrawBooks(Canvas& c, float x0, float x1, float y, float maxHeight, int seed);
void DrawJar(Canvas& c, float cx, float bottom, float w, float h, const Color& tint);
void DrawTrunk(Canvas& c, float x0, float y0, float x1, float y1);
void DrawCrate(Canvas& c, float x0, float y0, float x1, float y1, int seed);
//! A tall case clock, its face centred at the top.
void DrawCaseClock(Canvas& c, float cx, float top, float bottom, float width);
//! A clock face with hands at the given time (hours 0..12).
void DrawClockFace(Canvas& c, float cx, float cy, float r, float hours, bool roman);
void DrawCobweb(Canvas& c, float x, float y, float size, bool left);
void DrawRug(Canvas& c, float cx, float cy, float rx, float ry);
void DrawRoundTable(Canvas& c, float cx, float top, float rx, float legBottom);
void DrawFrame(Canvas& c, float x0, float y0, float x1, float y1, int seed);
//! Small glowing specks of dust inside a region.
void DrawDust(Canvas& c, float x0, float y0, float x1, float y1, int count, int seed);
//! Adds warm light in a circle.
void WarmLight(Canvas& c, float cx, float cy, float r, float strength);
