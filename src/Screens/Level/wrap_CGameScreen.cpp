/*
 * Exposes CGameScreen to Lua as a CScreenEx, with lookup, creation, deletion and removal of the
 * objects the screen holds. Registration is queued through AddScriptBinding at static
 * initialisation, in the GameScreen slot.
 */
#include "src/Screens/Level/CGameScreen.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "framework/bellwright/CAnimation.h"
#include "framework/services/ScriptBinding.h"

namespace
{

// No constructor is bound. Scripts reach these methods through the classes that name CGameScreen
// as a base, such as CInventory and CPanel.
void RegisterGameScreen()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // "CreateObject" hands the animation to the new object, which deletes it with itself.
    luabind::module(L)[luabind::class_<CGameScreen, CScreenEx>("CGameScreen")
                           .def("GetObject", &CGameScreen::GetObject)
                           .def("CreateObject", &CGameScreen::CreateObject, Bellwright::HandOver(boost::arg<3>()))
                           .def("HasObject", &CGameScreen::HasObject)
                           .def("DeleteObject", &CGameScreen::DeleteObject)
                           .def("RemoveObject", &CGameScreen::RemoveObject)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterGameScreen, Bellwright::EScriptBindingOrder::GameScreen);

} // namespace
