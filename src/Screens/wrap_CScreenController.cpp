/*
 * Exposes CScreenController to Lua with only the setter and getter of the current screen. No
 * constructor is bound, so scripts can call these methods only on a controller that C++ gives
 * them.
 */
#include "src/Screens/CScreenController.h"
#include "src/Screens/CScreenEx.h"
#include "framework/services/ScriptBinding.h"

namespace
{

// The script name keeps the spelling that the game's scripts use.
void RegisterScreenController()
{
    // Registration is queued through AddScriptBinding at static initialisation, in the
    // ScreenController place of the order.
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CScreenController>("ScreentController")
                           .def("SetCurrentScreen", &CScreenController::SetCurrentScreen)
                           .def("GetCurrentScreen", &CScreenController::GetCurrentScreen)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterScreenController, Bellwright::EScriptBindingOrder::ScreenController);

} // namespace
