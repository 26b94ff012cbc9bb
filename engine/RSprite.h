#pragma once

#include "engine/ResDesc.h"

class oakSprite;

//! A sprite over a rectangle of a texture resource.
class RSprite : public ResDesc
{
public:
    std::uintptr_t Get(oakResourceManager* rm) override;
    void Free() override;
    std::unique_ptr<ResDesc> Clone() const override;
    bool ParseParameter(ResourceScriptTokenizer& tz) override;

    std::string texname; //!< name of the texture resource, looked up when the sprite is created
    float tx = 0.0f, ty = 0.0f, w = 0.0f, h = 0.0f;
    float hotX = 0.0f, hotY = 0.0f;
    int blend = BLEND_DEFAULT;
    DWORD color = 0xFFFFFFFF;
    float z = 0.5f;
    bool flipX = false, flipY = false;

protected:
    //! Colour, depth, blend mode, hot spot and mirroring from the descriptor.
    void ApplyLook(oakSprite& sprite) const;
};
