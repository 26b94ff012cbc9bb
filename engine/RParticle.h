#pragma once

#include "engine/ResDesc.h"

//! A particle system read from a ".psi" file, drawn with a sprite resource.
class RParticle final : public ResDesc
{
public:
    std::uintptr_t Get(oakResourceManager* rm) override;
    void Free() override;
    std::unique_ptr<ResDesc> Clone() const override;
    bool ParseParameter(ResourceScriptTokenizer& tz) override;

    std::string filename;
    std::string spritename; //!< name of the sprite resource; the system has no sprite when none has that name
};
