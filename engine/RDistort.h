#pragma once

#include "engine/ResDesc.h"

//! A distortion mesh over a rectangle of a texture resource.
class RDistort final : public ResDesc
{
public:
    std::uintptr_t Get(oakResourceManager* rm) override;
    void Free() override;
    std::unique_ptr<ResDesc> Clone() const override;
    bool ParseParameter(ResourceScriptTokenizer& tz) override;

    std::string texname; //!< name of the texture resource, looked up when the mesh is created
    float tx = 0.0f, ty = 0.0f, w = 0.0f, h = 0.0f;
    int cols = 2, rows = 2;
    int blend = BLEND_DEFAULT;
    DWORD color = 0xFFFFFFFF;
    float z = 0.5f;
};
