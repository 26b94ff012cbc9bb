/*
 * Adds the entity to the manager found through EngineServices; without a manager it logs the
 * entity's name instead, so entity must not be null there.
 */
#include "framework/tarn/AddToEntityManager.h"

#include "framework/tarn/CEntity.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

namespace TarnFramework
{

bool AddToEntityManager(CEntity* entity)
{
    CEntityManager* manager = EngineServices()->entityManager;
    if (!manager)
    {
        CGameLog::Instance()->Error("Failed to add entity \"" + entity->GetName() + "\": no entity manager");
        return false;
    }
    manager->Add(entity);
    return true;
}

} // namespace TarnFramework
