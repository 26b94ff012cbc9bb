/*
 * An effector that registers itself with the entity manager in its constructor. It finds its
 * target entity by full name, then attaches through the base class's overload.
 */
#include "game/entities/CAutoRegisterAnimationEffector.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

CAutoRegisterAnimationEffector::CAutoRegisterAnimationEffector()
{
    TarnFramework::AddToEntityManager(this);
}

CAutoRegisterAnimationEffector::~CAutoRegisterAnimationEffector() = default;

void CAutoRegisterAnimationEffector::AttachTo(const std::string& fullName)
{
    // A missing entity manager counts as no match, so that case also takes the warning path.
    TarnFramework::CEntity* target = m_engine->entityManager ? m_engine->entityManager->FindEntity(fullName) : nullptr;
    if (!target)
    {
        CGameLog::Instance()->Warning("Attaching to a NULL object");
        return;
    }
    AttachTo(target);
}

CAutoRegisterAnimationEffector* CreateAnimationEffector()
{
    return new CAutoRegisterAnimationEffector();
}
