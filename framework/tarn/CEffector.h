#pragma once

#include "framework/tarn/CEntity.h"

namespace TarnFramework
{

//! An entity that changes its parent over time: attached as a child of the entity it acts on, updated every
//! frame, never drawn.
class CEffector : public CEntity
{
public:
    CEffector();
    ~CEffector() override;
};

} // namespace TarnFramework
