#pragma once

#include "framework/services/CResourceManager.h"

#include "engine/oakAnimation.h"

#include <string>

namespace Bellwright
{

//! An engine frame animation whose texture comes from the font and texture cache by name. Keeps the texture
//! alive as long as it exists; a copy shares the texture and holds its own reference to it.
class CAnimation : public oakAnimation
{
public:
    //! Over the handle's texture (none for an empty handle): frame 0 is the rectangle (x, y, width, height) of the
    //! texture, fps frames per second.
    CAnimation(const CTextureHandle& texture, int frames, float fps, float x, float y, float width, float height);
    CAnimation(const CAnimation& other) = default;
    CAnimation& operator=(const CAnimation& other) = default;

    //! The reference the animation holds; copy it to keep the texture loaded beyond the animation.
    const CTextureHandle& GetTextureHandle() const { return m_texture; }

private:
    CTextureHandle m_texture; //!< one reference to the cached texture that the animation draws
};

//! A new animation of one frame over the whole texture called name, not moving, hot spot at its centre. The
//! caller owns it (for scripts, the garbage collector). A texture the cache cannot give yields an animation without
//! texture; a name for which no file exists throws as CResourceManager::GetTexture.
CAnimation* CreateAnimationByTextureName(const std::string& name);

// Sprite operations the scripts call as methods of "Animation".

float GetHotX(const oakAnimation* animation);
float GetHotY(const oakAnimation* animation);
//! All four corners take the colour that ColorFromString reads from colour ("0x80FFFFFF", or decimal).
void SetColor(oakAnimation* animation, const std::string& colour);
//! The first corner's colour as "0x" and eight hexadecimal digits.
std::string GetColorStr(const oakAnimation* animation);
//! Scrolls the texture rectangle by (dx, dy), wrapping around the texture's image size; its size stays. Without
//! a texture size to wrap at, the rectangle moves without wrapping.
void ChangeTextureRect(oakAnimation* animation, float dx, float dy);

} // namespace Bellwright
