#pragma once

#include "framework/tarn/CEntity.h"

//! The game's plain entity: it hands itself to the entity manager when constructed, so it joins at the end of the
//! next entity update without anyone calling Add.
class CAutoRegisterEntity : public TarnFramework::CEntity
{
public:
    CAutoRegisterEntity();
    ~CAutoRegisterEntity() override;

    //! Remembers owner and attaches this entity to it; a null owner only clears the field, the parent stays.
    void SetOwner(TarnFramework::CEntity* owner);
    TarnFramework::CEntity* GetOwner() const { return m_owner; }

private:
    TarnFramework::CEntity* m_owner; //!< not owned; null until an owner is set
};

//! A new entity, queued with the entity manager, which owns it.
CAutoRegisterEntity* CreateAutoRegisterEntity();
