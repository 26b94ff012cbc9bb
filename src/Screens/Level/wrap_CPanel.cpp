/*
 * Exposes CPanel to Lua with CGameScreen and CQuestionListener as script bases, together with two
 * global timer getters and one numeric global. The panel's mode travels between Lua and C++ as an
 * EPanelMode.
 */
#include "src/Screens/Level/CPanel.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "framework/services/ScriptBinding.h"

// Gives Bellwright's ScriptEnumRange the values of EPanelMode from PANEL_MODE_NONE to
// PANEL_MODE_LOWERED, for the SetMode and GetMode bindings below. A template specialisation must
// be declared before the template is used with this type, so this must stay above RegisterPanel.
template <> struct Bellwright::ScriptEnumRange<EPanelMode> : ScriptEnumValues<PANEL_MODE_NONE, PANEL_MODE_LOWERED>
{
};

namespace
{

void RegisterPanel()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CPanel, luabind::bases<CGameScreen, CQuestionListener>>("CPanel")
                           .def("FillTaskList", &CPanel::FillTaskList)
                           .def("GetTaskTextPos", &CPanel::GetTaskTextPos)
                           .def("GetLevelScreen", &CPanel::GetLevelScreen)
                           .def("SetMode", &CPanel::SetMode)
                           .def("GetMode", &CPanel::GetMode)
                           .def("IgnoreOnTestPoint", &CPanel::IgnoreOnTestPoint)
                           .def("DoNotIgnoreOnTestPoint", &CPanel::DoNotIgnoreOnTestPoint)
                           .def("GetObjectUnderMouse", &CPanel::GetObjectUnderMouse)
                           .def("IsHintEnabled", &CPanel::IsHintEnabled)
                           .def("SetDelayTimer", &CPanel::SetDelayTimer)
                           .def("GetDelayTimer", &CPanel::GetDelayTimer)
                           .def("IsInMiniGame", &CPanel::IsInMiniGame),
                       luabind::def("GetStartMiniGameTimer", &GetStartMiniGameTimer),
                       luabind::def("GetStartHintTimer", &GetStartHintTimer)];
    // Sets a plain Lua global that scripts read by this name. Changing the number here changes
    // what every script sees.
    luabind::globals(L)["PANEL_BACK_HIDDEN_Y"] = 797;
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterPanel, Bellwright::EScriptBindingOrder::Panel);

} // namespace
