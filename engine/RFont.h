/*
 * Holds the file name and display settings for a font resource. RFont::Get applies these settings
 * to the oakFont it creates, and handle keeps that font.
 */
#pragma once

#include "engine/ResDesc.h"

//! A bitmap font read from a font description file.
class RFont final : public ResDesc
{
public:
    std::uintptr_t Get(oakResourceManager* rm) override;
    void Free() override;
    std::unique_ptr<ResDesc> Clone() const override;
    bool ParseParameter(ResourceScriptTokenizer& tz) override;

    std::string filename;
    bool mipmap = false;
    int blend = BLEND_DEFAULT;
    DWORD color = 0xFFFFFFFF;
    float z = 0.5f;
    float scale = 1.0f;
    float proportion = 1.0f;
    float tracking = 0.0f;
    float spacing = 1.0f;
    float rotation = 0.0f;
};
