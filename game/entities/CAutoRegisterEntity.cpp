#include "game/entities/CAutoRegisterEntity.h"

#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

CAutoRegisterEntity::CAutoRegisterEntity() : m_owner(nullptr)
{
    if (m_engine->entityManager)
        m_engine->entityManager->Add(this);
    else
        CGameLog::Instance()->Error("Failed to register entity: no entity manager");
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
