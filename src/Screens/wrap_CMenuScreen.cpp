/*
 * Exposes CMenuScreen to Lua with no methods of its own, so scripts use only what its CScreenEx
 * base offers. New menu screens come from the global CreateMenuScreen.
 */
#include "src/Screens/CMenuScreen.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterMenuScreen()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CMenuScreen, CScreenEx>("CMenuScreen"),
                       luabind::def("CreateMenuScreen", &CreateMenuScreen)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterMenuScreen, Bellwright::EScriptBindingOrder::MenuScreen);

} // namespace
