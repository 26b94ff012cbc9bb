#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/CInventory.h"
#include "src/Screens/Level/CPanel.h"
#include "framework/tarn/CScriptMade.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using TarnFramework::CButtonListener;

using HasTaskByTask = bool (CLevelScreen::*)(const CTask&) const;
using HasTaskByText = bool (CLevelScreen::*)(const std::string&) const;

void RemoveTasksActiveStates(CLevelScreen& level, std::string prefix)
{
    level.RemoveTasksActiveStates(prefix);
}

// A screen that scripts build hands its answer to its owner with "OnQuestionAnswer" (the demo's in-game menu
// answers the panel). "CGameScreen" is not a base here: scripts do not reach the level's object map. The level
// registers itself with the entity manager, so a level that a script constructs belongs to the manager (see
// CScriptMade.h).
void RegisterLevelScreen()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CQuestionListener>("QuestionListener")
                           .def("OnQuestionAnswer", &CQuestionListener::OnQuestionAnswer),
                       luabind::class_<CLevelScreen, luabind::bases<CScreenEx, CButtonListener, CQuestionListener>,
                                       CScriptMade<CLevelScreen>, CScriptHold<CLevelScreen>>("CLevelScreen")
                           .def(luabind::constructor<const std::string&, const std::string&>())
                           .def("AddTask", &CLevelScreen::AddTask)
                           .def("IsTaskObject", &CLevelScreen::IsTaskObject)
                           .def("HasTaskObjects", &CLevelScreen::HasTaskObjects)
                           .def("GetPanel", &CLevelScreen::GetPanel)
                           .def("GetInventory", &CLevelScreen::GetInventory)
                           .def("GetNTasks", &CLevelScreen::GetNTasks)
                           .def("GetTask", &CLevelScreen::GetTask)
                           .def("HasTask", static_cast<HasTaskByTask>(&CLevelScreen::HasTask))
                           .def("HasTask", static_cast<HasTaskByText>(&CLevelScreen::HasTask))
                           .def("ExitToMenu", &CLevelScreen::ExitToMenu)
                           .def("DestroySelf", &CLevelScreen::DestroySelf)
                           .def("RemoveTasksActiveStates", &RemoveTasksActiveStates),
                       luabind::def("load_level", &LoadLevel)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterLevelScreen, Bellwright::EScriptBindingOrder::LevelScreen);

} // namespace
