/*
 * Maps screen points into an entity's sprite for pixel-exact hit tests, and writes cubic Bezier
 * paths as position keys. TestEntityPixel builds on ScreenToEntityLocal, which undoes translation,
 * rotation and scale, then adds the frame's offset inside the texture before asking
 * TestTexturePixel.
 */
#include "framework/tarn/EntityGeometry.h"

#include "framework/tarn/CAnimationEffector.h"
#include "framework/tarn/CEntity.h"
#include "framework/services/CGameLog.h"
#include "framework/services/PixelTest.h"
#include "engine/OAK.h"
#include "engine/oakSprite.h"
#include "engine/oakVector.h"

namespace TarnFramework
{

using Bellwright::Point;

Point ScreenToEntityLocal(const CEntity& entity, const Point& p, const oakSprite& sprite)
{
    oakVector d(p.x - entity.GetScrX(), p.y - entity.GetScrY());
    // The drawing transform is undone in reverse order; the scales must be non-zero, which
    // TestEntityPixel checks before calling.
    d.Rotate(-entity.GetScrAngle());
    d.x /= entity.GetScrScaleX();
    d.y /= entity.GetScrScaleY();
    // Adding the hot spot measures from the frame's top-left corner rather than from the anchor.
    return Point(d.x + sprite.hotX, d.y + sprite.hotY);
}

bool TestEntityPixel(const CEntity& entity, const oakSprite& sprite, const Point& p)
{
    if (entity.GetScrScaleX() == 0.0f || entity.GetScrScaleY() == 0.0f)
        return false;
    const Point local = ScreenToEntityLocal(entity, p, sprite);
    // An animation's current frame is known only from the texture coordinates of its quad.
    const float fx = sprite.tex_width * sprite.quad.v[0].tx;
    // Texture coordinates of the first vertex times the texture size give the frame's pixel
    // offset, e.g. tx 0.5 on a 256-wide texture is column 128.
    const float fy = sprite.tex_height * sprite.quad.v[0].ty;
    // A temporary engine interface reads the texture's real size; when none can be made the point
    // counts as a miss.
    OAK* oak = oakCreate(OAK_VERSION);
    if (!oak)
        return false;
    const float textureWidth = static_cast<float>(oak->Texture_GetWidth(sprite.GetTexture(), true));
    const float textureHeight = static_cast<float>(oak->Texture_GetHeight(sprite.GetTexture(), true));
    oak->Release();
    // Both the frame offset and the local point must lie inside, so no texel outside the frame or
    // the texture is read.
    if (!(fx >= 0.0f && fx < textureWidth && fy >= 0.0f && fy < textureHeight && local.x >= 0.0f &&
          local.x < sprite.width && local.y >= 0.0f && local.y < sprite.height))
        return false;
    return Bellwright::TestTexturePixel(Point(fx + local.x, fy + local.y), sprite);
}

void MakePositionKeysBySpline(CAnimationEffector* effector, const oakVector& p0, const oakVector& p1,
                              const oakVector& p3, const oakVector& p2, int steps, float duration, float start)
{
    if (!effector)
    {
        CGameLog::Instance()->Error("Failed to make spline keys: no effector");
        return;
    }
    if (steps < 0 || steps > kMaxSplineSteps)
    {
        CGameLog::Instance()->Error("Failed to make spline keys: step count " + ToString(steps) +
                                    " is not between 0 and " + ToString(kMaxSplineSteps));
        return;
    }
    // With 0 steps the single pass sets the start point's keys; the step is never used.
    const float step = steps > 0 ? 1.0f / static_cast<float>(steps) : 0.0f;
    float t = 0.0f;
    // Runs steps + 1 times so t reaches 1 and p3 gets its keys; with 4 steps t is 0, 0.25, 0.5,
    // 0.75, 1.
    for (int i = 0; i <= steps; ++i)
    {
        const float u = 1.0f - t;
        // Cubic Bernstein weights, summing to 1; t 0.5 gives 0.125, 0.375, 0.375, 0.125.
        const float w0 = u * u * u;
        const float w1 = 3.0f * t * u * u;
        const float w2 = 3.0f * t * t * u;
        const float w3 = t * t * t;
        const float time = t * duration + start;
        effector->SetKey(CAnimationEffector::CHANNEL_X, time, w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x);
        effector->SetKey(CAnimationEffector::CHANNEL_Y, time, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y);
        t += step;
    }
}

} // namespace TarnFramework
