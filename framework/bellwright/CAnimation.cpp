/*
 * Script-facing animations over cached textures, and the free functions scripts call on them. The
 * CAnimation constructor gives the engine animation the raw texture and keeps the handle, so the
 * cache entry stays referenced. CreateAnimationByTextureName sizes a one-frame still from the
 * texture's image size. ChangeTextureRect shifts the texture rectangle and wraps its corner with
 * Wrap.
 */
#include "framework/bellwright/CAnimation.h"

#include "framework/services/CEngineReference.h"
#include "framework/services/TextUtils.h"

#include <cmath>
#include <limits>

namespace Bellwright
{

namespace
{

HTEXTURE TextureOf(const CTextureHandle& handle)
{
    // An empty handle maps to 0, the same value ChangeTextureRect reads as having no texture to
    // wrap at.
    return handle.IsValid() ? handle.GetValue() : 0;
}

// Moves value into [0, size); a size that is not positive leaves it where it is.
float Wrap(float value, int size)
{
    if (size <= 0)
        return value;
    const float extent = static_cast<float>(size);
    // Floor-based, so negative values wrap too: -30 with size 256 gives -30 - (-1) * 256 = 226,
    // and 300 gives 300 - 1 * 256 = 44.
    return value - std::floor(value / extent) * extent;
}

} // namespace

CAnimation::CAnimation(const CTextureHandle& texture, int frames, float fps, float x, float y, float frameWidth,
                       float frameHeight)
    : oakAnimation(TextureOf(texture), frames, fps, x, y, frameWidth, frameHeight), m_texture(texture)
{
}

CAnimation* CreateAnimationByTextureName(const std::string& name)
{
    const CTextureHandle texture = CResourceManager::Instance()->GetTexture(name, false);
    CEngineReference oak;
    const float width = static_cast<float>(oak->Texture_GetWidth(TextureOf(texture), true));
    const float height = static_cast<float>(oak->Texture_GetHeight(TextureOf(texture), true));

    // A still picture: built at one frame per second, then given the rate 0 (infinitely long frames) without
    // dividing by zero.
    auto* animation = new CAnimation(texture, 1, 1.0f, 0.0f, 0.0f, width, height);
    animation->fSpeed = std::numeric_limits<float>::infinity();
    animation->SetHotSpot(width * 0.5f, height * 0.5f);
    return animation;
}

float GetHotX(const oakAnimation* animation)
{
    return animation->hotX;
}

float GetHotY(const oakAnimation* animation)
{
    return animation->hotY;
}

void SetColor(oakAnimation* animation, const std::string& colour)
{
    animation->SetColor(ColorFromString(colour), -1);
}

std::string GetColorStr(const oakAnimation* animation)
{
    return ColorToHexString(animation->GetColor(0));
}

void ChangeTextureRect(oakAnimation* animation, float dx, float dy)
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    animation->GetTextureRect(&x, &y, &width, &height);
    CEngineReference oak;
    const HTEXTURE texture = animation->GetTexture();
    // With no texture the size passed is 0, and Wrap then returns the shifted coordinate
    // unchanged.
    const float wrappedX = Wrap(x + dx, texture != 0 ? oak->Texture_GetWidth(texture, true) : 0);
    const float wrappedY = Wrap(y + dy, texture != 0 ? oak->Texture_GetHeight(texture, true) : 0);
    // The qualified call runs oakSprite's SetTextureRect without virtual dispatch, so no derived
    // version of it is used; width and height go back as they were read.
    animation->oakSprite::SetTextureRect(wrappedX, wrappedY, width, height, true);
}

} // namespace Bellwright
