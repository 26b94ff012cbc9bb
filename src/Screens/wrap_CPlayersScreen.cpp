/*
 * Exposes CPlayersScreen to Lua as "PlayersScreen", derived from CScreenEx, together with the
 * global factory CreatePlayersScreen. Registration is queued through AddScriptBinding at static
 * initialisation.
 */
#include "src/Screens/CPlayersScreen.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterPlayersScreen()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // Scrolling is split into actions and checks: ScrollUpEnabled and ScrollDownEnabled report
    // whether ScrollUp or ScrollDown currently applies. ReloadData and GetSelectedPlayer let a
    // script refresh the list and read the choice.
    luabind::module(L)[luabind::class_<CPlayersScreen, CScreenEx>("PlayersScreen")
                           .def("PerformOK", &CPlayersScreen::PerformOK)
                           .def("GetSelectedPlayer", &CPlayersScreen::GetSelectedPlayer)
                           .def("ScrollUp", &CPlayersScreen::ScrollUp)
                           .def("ScrollDown", &CPlayersScreen::ScrollDown)
                           .def("ScrollUpEnabled", &CPlayersScreen::ScrollUpEnabled)
                           .def("ScrollDownEnabled", &CPlayersScreen::ScrollDownEnabled)
                           .def("ReloadData", &CPlayersScreen::ReloadData),
                       luabind::def("CreatePlayersScreen", &CreatePlayersScreen)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterPlayersScreen, Bellwright::EScriptBindingOrder::PlayersScreen);

} // namespace
