#pragma once

#include "engine/ResDesc.h"

//! A string table read from a string-table file; a missing file gives an empty table.
class RStringTable final : public ResDesc
{
public:
    std::uintptr_t Get(oakResourceManager* rm) override;
    void Free() override;
    std::unique_ptr<ResDesc> Clone() const override;
    bool ParseParameter(ResourceScriptTokenizer& tz) override;

    std::string filename;
};
