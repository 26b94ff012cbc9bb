#pragma once

#include "engine/ResDesc.h"

//! A raw data block: the whole file in memory (Resource_Load).
class RResource final : public ResDesc
{
public:
    std::uintptr_t Get(oakResourceManager* rm) override;
    void Free() override;
    std::unique_ptr<ResDesc> Clone() const override;
    bool ParseParameter(ResourceScriptTokenizer& tz) override;

    std::string filename;
};
