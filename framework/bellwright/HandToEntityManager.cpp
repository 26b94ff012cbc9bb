/*
 * Hands an entity to the entity manager held in the engine services. With no manager it logs an
 * error naming the entity and adds it nowhere.
 */
#include "framework/bellwright/HandToEntityManager.h"

#include "framework/tarn/CEntity.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

namespace Bellwright
{

void HandToEntityManager(TarnFramework::CEntity* entity)
{
    TarnFramework::CEntityManager* manager = TarnFramework::EngineServices()->entityManager;
    if (manager == nullptr)
    {
        CGameLog::Instance()->Error("Failed to add entity \"" + entity->GetName() + "\": no entity manager");
        return;
    }
    manager->Add(entity);
}

} // namespace Bellwright
