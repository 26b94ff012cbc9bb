/*
 * Hit-tests sprites by alpha: TestSpritePixel maps a point from hot-spot coordinates into the
 * texture's texel coordinates and asks TestTexturePixel, which locks that one texel and reads its
 * alpha.
 */
#include "framework/services/PixelTest.h"

#include "engine/OAK.h"
#include "engine/oakSprite.h"

#include <cmath>

namespace Bellwright
{

namespace
{
//! Texel coordinates beyond this cannot belong to any texture and would not convert to int.
constexpr float kTexelLimit = 1.0e8f;

bool IsTexelCoordinate(float value)
{
    return std::isfinite(value) && std::fabs(value) < kTexelLimit;
}
} // namespace

bool TestTexturePixel(const Point& q, const oakSprite& sprite)
{
    // Checked before the int casts below, which are undefined for NaN or huge values.
    if (!IsTexelCoordinate(q.x) || !IsTexelCoordinate(q.y))
        return false;
    OAK* oak = oakCreate(OAK_VERSION);
    if (!oak)
        return false;
    const HTEXTURE tex = sprite.GetTexture();
    const DWORD* texel = oak->Texture_Lock(tex, true, static_cast<int>(q.x), static_cast<int>(q.y), 1, 1);
    const bool opaque = texel && GETA(*texel) != 0;
    oak->Texture_Unlock(tex);
    oak->Release();
    return opaque;
}

bool TestSpritePixel(const oakSprite& sprite, float x, float y)
{
    const float lx = x + sprite.hotX;
    const float ly = y + sprite.hotY;
    // Written as a negated conjunction so that a NaN coordinate fails it; with hotX 16, an x of
    // -16 is the left edge.
    if (!(lx >= 0.0f && ly >= 0.0f && lx < sprite.width && ly < sprite.height))
        return false;
    return TestTexturePixel(Point(sprite.tx + lx, sprite.ty + ly), sprite);
}

} // namespace Bellwright
