#pragma once

#include "framework/services/Geometry.h"

class oakSprite;
class oakVector;

namespace TarnFramework
{

class CAnimationEffector;
class CEntity;

//! The screen point p in the sprite's own pixels (from the top-left corner of its frame), for a sprite drawn by
//! the entity at its screen position, angle and scales.
Bellwright::Point ScreenToEntityLocal(const CEntity& entity, const Bellwright::Point& p, const oakSprite& sprite);

//! True when the screen point p falls on a texel with non-zero alpha of the sprite or animation frame that the
//! entity draws. Points outside the frame, and an entity scaled to 0, are false without touching the texture.
bool TestEntityPixel(const CEntity& entity, const oakSprite& sprite, const Bellwright::Point& p);

//! Writes a cubic Bezier path from p0 to p3 (control points p1 and p2; note the argument order) as steps + 1 X and
//! Y keys into the effector, at the times start .. start + duration; 0 steps set only the start point's keys. A
//! null effector, or a step count below 0 or above kMaxSplineSteps, is refused with an error in the game log.
void MakePositionKeysBySpline(CAnimationEffector* effector, const oakVector& p0, const oakVector& p1,
                              const oakVector& p3, const oakVector& p2, int steps, float duration, float start);

//! More keys than any path needs; each key replaces one at the same time, so the cost grows with the square.
constexpr int kMaxSplineSteps = 1000;

} // namespace TarnFramework
