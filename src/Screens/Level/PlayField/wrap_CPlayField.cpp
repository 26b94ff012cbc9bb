#include "src/Screens/Level/PlayField/CPlayField.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "framework/bellwright/CAnimation.h"
#include "framework/tarn/CScriptMade.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using TarnFramework::CEntity;

// The play field registers itself with the entity manager, so one that a script constructs belongs to the manager
// (see CScriptMade.h). "CreateObject" hands the script's animation to the new object, which deletes it with itself;
// the script value then only watches it (HandOver).
void RegisterPlayField()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(
        L)[luabind::class_<CPlayField, CEntity, CScriptMade<CPlayField>, CScriptHold<CPlayField>>("CPlayField")
               .def(luabind::constructor<CLevelScreen*>())
               .def("GetName", &CPlayField::GetName)
               .def("CreateObject", &CPlayField::CreateObject, Bellwright::HandOver(boost::arg<3>()))
               .def("HasObject", &CPlayField::HasObject)
               .def("GetObject", &CPlayField::GetObject)
               .def("DeleteObject", &CPlayField::DeleteObject)
               .def("FindObjectByPos", &CPlayField::FindObjectByPos)
               .def("GetLevelScreen", &CPlayField::GetLevelScreen)
               .def("SetTool", &CPlayField::SetTool)
               .def("GetTool", &CPlayField::GetTool)
               .def("OnObjectFound", &CPlayField::OnObjectFound)
               .def("OnToolFound", &CPlayField::OnToolFound)
               .def("IgnoreOnTestPoint", &CPlayField::IgnoreOnTestPoint)
               .def("DoNotIgnoreOnTestPoint", &CPlayField::DoNotIgnoreOnTestPoint)
               .def("UpdateObjectUnderMouse", &CPlayField::UpdateObjectUnderMouse)
               .def("Go", &CPlayField::Go)
               .def("Stop", &CPlayField::Stop)
               .def("GetTimer", &CPlayField::GetTimer)
               .def("IgnoreTaskObjectsOnTestPoint", &IgnoreTaskObjectsOnTestPoint)
               .def("DoNotIgnoreTaskObjectsOnTestPoint", &DoNotIgnoreTaskObjectsOnTestPoint),
           luabind::def("GetTrackObjectUnderMouse", &GetTrackObjectUnderMouse),
           luabind::def("SetTrackObjectUnderMouse", &SetTrackObjectUnderMouse)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterPlayField, Bellwright::EScriptBindingOrder::PlayField);

} // namespace
