#pragma once

#include "engine/ResDesc.h"

//! Marks a script as parsed during one load, so that it is not included twice; it has no resource.
class RScript final : public ResDesc
{
public:
    std::uintptr_t Get(oakResourceManager* rm) override;
    void Free() override;
    std::unique_ptr<ResDesc> Clone() const override;
};
