#pragma once

#include "framework/tarn/CEntity.h"

//! The game's plain entity: it hands itself to the entity manager when constructed, so it joins at the end of the
//! next entity update without anyone calling Add.
class CAutoRegisterEntity : public TarnFramework::CEntity
{
public:
    CAutoRegisterEntity();
    ~CAutoRegisterEntity() override;

    TarnFramework::CEntity* GetOwner() const { return m_owner; }

private:
    TarnFramework::CEntity* m_owner; //!< not owned; null until an owner is set
};

//! A new entity, queued with the entity manager, which owns it.
CAutoRegisterEntity* CreateAutoRegisterEntity();
