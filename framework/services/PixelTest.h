#pragma once

#include "framework/services/Geometry.h"

class oakSprite;

namespace Bellwright
{

//! True when the texel at (q.x, q.y) (truncated towards zero) of the sprite's texture has a non-zero alpha. Locks
//! that one texel read-only; false when the lock fails. The texture is unlocked on every path.
bool TestTexturePixel(const Point& q, const oakSprite& sprite);

//! True when the sprite's texel under (x, y), given in the sprite's unscaled pixels relative to its hot spot, has a
//! non-zero alpha. A point outside the sprite's texture rectangle is false without touching the texture.
bool TestSpritePixel(const oakSprite& sprite, float x, float y);

} // namespace Bellwright
