#include "src/Screens/Level/CPanel.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "framework/services/CGameLog.h"
#include "framework/services/ScriptBinding.h"

#include <cmath>

namespace
{

// Scripts pass the mode as a number; one that names no mode (a fraction, NaN, out of range) is refused with a log
// line before it becomes an EPanelMode.
void SetMode(CPanel& panel, double mode)
{
    if (!(mode >= PANEL_MODE_NONE && mode <= PANEL_MODE_LOWERED) || mode != std::floor(mode))
    {
        CGameLog::Instance()->Error("Failed to set the panel mode: " + ToString(mode) + " is not a panel mode");
        return;
    }
    panel.SetMode(static_cast<EPanelMode>(static_cast<int>(mode)));
}

void RegisterPanel()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CPanel, luabind::bases<CGameScreen, CQuestionListener>>("CPanel")
                           .def("FillTaskList", &CPanel::FillTaskList)
                           .def("GetTaskTextPos", &CPanel::GetTaskTextPos)
                           .def("GetLevelScreen", &CPanel::GetLevelScreen)
                           .def("SetMode", &SetMode)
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
    luabind::globals(L)["PANEL_BACK_HIDDEN_Y"] = 797;
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterPanel, Bellwright::EScriptBindingOrder::Panel);

} // namespace
