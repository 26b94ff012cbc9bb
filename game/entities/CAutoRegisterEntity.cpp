/*
 * The constructor queues every instance with the entity manager. The owner is held through an
 * entity reference rather than a plain pointer.
 */
#include "game/entities/CAutoRegisterEntity.h"

#include "framework/tarn/AddToEntityManager.h"

CAutoRegisterEntity::CAutoRegisterEntity()
{
    TarnFramework::AddToEntityManager(this);
}

CAutoRegisterEntity::~CAutoRegisterEntity() = default;

void CAutoRegisterEntity::SetOwner(TarnFramework::CEntity* owner)
{
    m_owner = owner;
    if (owner)
        AttachTo(owner);
}

CAutoRegisterEntity* CreateAutoRegisterEntity()
{
    return new CAutoRegisterEntity();
}
