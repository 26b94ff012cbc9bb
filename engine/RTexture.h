#pragma once

#include "engine/ResDesc.h"

//! A texture loaded from an image file.
class RTexture final : public ResDesc
{
public:
    std::uintptr_t Get(oakResourceManager* rm) override;
    void Free() override;
    std::unique_ptr<ResDesc> Clone() const override;
    bool ParseParameter(ResourceScriptTokenizer& tz) override;

    std::string filename;
    bool mipmap = false;
};
