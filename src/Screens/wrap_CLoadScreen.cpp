/*
 * Exposes CLoadScreen to Lua as "LoadScreen", derived from CScreenEx, with a getter and a setter
 * for its progress bar. Scripts create one through the global CreateLoadScreen, since no
 * constructor is bound.
 */
#include "src/Screens/CLoadScreen.h"
#include "framework/bellwright/CProgressBar.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterLoadScreen()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CLoadScreen, CScreenEx>("LoadScreen")
                           .def("GetProgressBar", &CLoadScreen::GetProgressBar)
                           .def("SetProgressBar", &CLoadScreen::SetProgressBar),
                       luabind::def("CreateLoadScreen", &CreateLoadScreen)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterLoadScreen, Bellwright::EScriptBindingOrder::LoadScreen);

} // namespace
