#pragma once

#include "engine/RSprite.h"

//! A frame animation: a sprite whose rectangle is frame 0 of a strip in the texture.
class RAnimation final : public RSprite
{
public:
    std::uintptr_t Get(oakResourceManager* rm) override;
    void Free() override;
    std::unique_ptr<ResDesc> Clone() const override;
    bool ParseParameter(ResourceScriptTokenizer& tz) override;

    int frames = 1;
    float fps = 12.0f;
    int mode = 4; //!< oakAnimation's bits: 1 reverse, 2 ping-pong, 4 loop
};
