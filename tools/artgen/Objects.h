#pragma once

#include "Canvas.h"
#include "Shapes.h"

#include <string>

// The small pictures of the things to find and use. Each is drawn upright on its own transparent canvas, lit
// from the upper left, without a shadow (the level generator adds the shadow and the light of its place).

Canvas DrawKey();
Canvas DrawPocketWatch();
Canvas DrawQuill();
Canvas DrawCandle();
Canvas DrawSpectacles();
Canvas DrawInkBottle();
Canvas DrawLetter();          //!< a sealed envelope
Canvas DrawPapers();          //!< two written sheets, one over the other
Canvas DrawCoin(int variant); //!< 0 face on, 1 lying flat, 2 tilted
Canvas DrawGear(float outerRadius, int teeth, float angle, bool brass);
Canvas DrawTeacup();
Canvas DrawMouseToy();
Canvas DrawCrank();
Canvas DrawMusicBox(bool open);
Canvas DrawRing();
Canvas DrawHammer();
Canvas DrawScrewdriver();
Canvas DrawPliers();
Canvas DrawOilCan();
Canvas DrawMagnifier();
Canvas DrawSpring();
Canvas DrawPencil();
Canvas DrawClockHand(float length);

//! A gear outline as a shape: teeth around a rim, a hub hole and, when asked, windows between five spokes.
Shape GearShape(float cx, float cy, float outerRadius, int teeth, float angle, bool withWindows);
