/*
 * Binds the title entity to Lua as "CTitleEntity" with only ShowTitle; scripts make one through
 * CreateTitleEntity, since no constructor is bound.
 */
#include "game/entities/CTitleEntity.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterTitleEntity()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CTitleEntity, TarnFramework::CEntity>("CTitleEntity")
                           .def("ShowTitle", &CTitleEntity::ShowTitle),
                       luabind::def("CreateTitleEntity", &CreateTitleEntity)];
}

// The order argument is left out here, so the registration takes AddScriptBinding's default place.
const bool s_registered = Bellwright::AddScriptBinding(&RegisterTitleEntity);

} // namespace
