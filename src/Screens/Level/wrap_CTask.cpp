/*
 * Exposes CTask to Lua with two constructors and its object-list methods. Registration is queued
 * through AddScriptBinding at static initialisation.
 */
#include "src/Screens/Level/CTask.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterTask()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // There are two constructors, one taking a single string and one taking two. luabind picks
    // between them by how many strings the script passes to CTask(...).
    luabind::module(L)[luabind::class_<CTask>("CTask")
                           .def(luabind::constructor<const std::string&>())
                           .def(luabind::constructor<const std::string&, const std::string&>())
                           .def("AddObject", &CTask::AddObject)
                           .def("HasObject", &CTask::HasObject)
                           .def("GetTextSingular", &CTask::GetTextSingular)
                           .def("GetTextPlural", &CTask::GetTextPlural)
                           .def("GetNumberOfObjects", &CTask::GetNumberOfObjects)
                           .def("OnObjectFound", &CTask::OnObjectFound)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterTask, Bellwright::EScriptBindingOrder::Task);

} // namespace
