#pragma once

#include "framework/tarn/CEntity.h"
#include "framework/tarn/CEntityRef.h"

//! The game's plain entity: it hands itself to the entity manager when constructed, so it joins at the end of the
//! next entity update without anyone calling Add.
class CAutoRegisterEntity : public TarnFramework::CEntity
{
public:
    CAutoRegisterEntity();
    ~CAutoRegisterEntity() override;

    //! Remembers owner and attaches this entity to it; a null owner only clears the field, the parent stays.
    void SetOwner(TarnFramework::CEntity* owner);
    //! Null when none was set or the owner has been deleted since.
    TarnFramework::CEntity* GetOwner() const { return m_owner.Get(); }

private:
    TarnFramework::CEntityRef<TarnFramework::CEntity> m_owner; //!< empty until an owner is set
};

//! A new entity, queued with the entity manager, which owns it.
CAutoRegisterEntity* CreateAutoRegisterEntity();
