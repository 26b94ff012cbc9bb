/*
 * Exposes CreditsScreen to Lua with CScreenEx and CRenderClipper as its script bases, together
 * with the global factory CreateCreditsScreen. Registration is queued through AddScriptBinding at
 * static initialisation.
 */
#include "src/Screens/CreditsScreen.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterCreditsScreen()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // Only setters are bound, for whether the screen is cyclic, its speed and its rectangle, so
    // scripts configure a credits screen but cannot read these values back.
    luabind::module(L)[luabind::class_<CreditsScreen, luabind::bases<CScreenEx, Bellwright::CRenderClipper>>(
                           "CreditsScreen")
                           .def("SetCyclic", &CreditsScreen::SetCyclic)
                           .def("SetSpeed", &CreditsScreen::SetSpeed)
                           .def("SetRect", &CreditsScreen::SetRect),
                       luabind::def("CreateCreditsScreen", &CreateCreditsScreen)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterCreditsScreen, Bellwright::EScriptBindingOrder::CreditsScreen);

} // namespace
