#pragma once

#include "framework/services/Geometry.h"

namespace Bellwright
{

//! The engine's mouse position, window pixels; (0, 0) when no engine can be had.
Point GetMousePos();
//! Moves the mouse through the engine.
void SetMousePos(float x, float y);

} // namespace Bellwright
