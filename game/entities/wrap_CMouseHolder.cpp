#include "game/entities/CMouseHolder.h"
#include "framework/services/ScriptBinding.h"

namespace
{

// Scripts move the mouse through the holder's inherited "SetXY", "SetX" and "SetY".
void RegisterMouseHolder()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CMouseHolder, TarnFramework::CEntity>("CMouseHolder")];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterMouseHolder, Bellwright::EScriptBindingOrder::MouseHolder);

} // namespace
