/*
 * Holds the size and depth-buffer flag for a render target, which RTarget::Get passes to
 * Target_Create. By default it is 256x256 with no depth buffer.
 */
#pragma once

#include "engine/ResDesc.h"

//! A render target.
class RTarget final : public ResDesc
{
public:
    std::uintptr_t Get(oakResourceManager* rm) override;
    void Free() override;
    std::unique_ptr<ResDesc> Clone() const override;
    bool ParseParameter(ResourceScriptTokenizer& tz) override;

    int width = 256; //!< pixels
    int height = 256;
    bool zbuffer = false;
};
