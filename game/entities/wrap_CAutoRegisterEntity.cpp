#include "game/entities/CAutoRegisterEntity.h"
#include "framework/services/ScriptBinding.h"

namespace
{

// "CEntity" is bound by the entity framework in its own place of the binding order; this class derives from it,
// so it is bound in the place right after it.
void RegisterAutoRegisterEntity()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CAutoRegisterEntity, TarnFramework::CEntity>("CAutoRegisterEntity"),
                       luabind::def("CreateAutoRegisterEntity", &CreateAutoRegisterEntity)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterAutoRegisterEntity, Bellwright::EScriptBindingOrder::AutoRegisterEntity);

} // namespace
