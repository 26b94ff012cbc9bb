#include "game/entities/CRegionEntity.h"
#include "framework/tarn/CScriptMade.h"
#include "framework/services/ScriptBinding.h"

namespace
{

// A region made by calling the class belongs to the script value until the entity manager takes it over (see
// CScriptMade.h); one made by the factory belongs to the entity manager.
void RegisterRegionEntity()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CRegionEntity, TarnFramework::CEntity, CScriptMade<CRegionEntity>,
                                       CScriptHold<CRegionEntity>>("CRegionEntity")
                           .def(luabind::constructor<>())
                           .def("AddPoint", &CRegionEntity::AddPoint)
                           .def("Intersect", &CRegionEntity::Intersect),
                       luabind::def("CreateRegionEntity", &CreateRegionEntity)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterRegionEntity, Bellwright::EScriptBindingOrder::RegionEntity);

} // namespace
