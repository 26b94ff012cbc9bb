#include "src/Screens/Level/CPanel.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterPanel()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CPanel, luabind::bases<CGameScreen, CQuestionListener>>("CPanel")
                           .def("FillTaskList", &CPanel::FillTaskList)
                           .def("GetTaskTextPos", &CPanel::GetTaskTextPos)
                           .def("GetLevelScreen", &CPanel::GetLevelScreen)
                           .def("GetObjectUnderMouse", &CPanel::GetObjectUnderMouse)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterPanel, Bellwright::EScriptBindingOrder::Panel);

} // namespace
