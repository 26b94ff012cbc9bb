#include "src/Screens/Level/CInventory.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using TarnFramework::CButtonListener;

void RegisterInventory()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    using Info = CInventory::ToolInfo;
    luabind::module(
        L)[luabind::class_<CInventory, luabind::bases<CGameScreen, CButtonListener>>("CInventory")
               .def("HasTools", &CInventory::HasTools)
               .def("Update", &CInventory::Update)
               .def("Render", &CInventory::Render)
               .def("AddTool", &CInventory::AddTool)
               .def("RemoveTool", &CInventory::RemoveTool)
               .def("IsTool", static_cast<bool (CInventory::*)(const std::string&) const>(&CInventory::IsTool))
               .def("IsTool", static_cast<bool (CInventory::*)(const CGameObject*) const>(&CInventory::IsTool))
               .def("IsToolLocked", &CInventory::IsToolLocked)
               .def("UnlockTools", &CInventory::UnlockTools)
               .def("GetNTools", &CInventory::GetNTools)
               .def("GetToolInfo", &CInventory::GetToolInfo)
               .def("GetToolName", &CInventory::GetToolName)
               .def("MoveToolToFreeSlot", &CInventory::MoveToolToFreeSlot)
               .def("IsToolMoving", &CInventory::IsToolMoving)
               .def("SetToolsVisible", &CInventory::SetToolsVisible)
               .def("IsToolsVisible", &CInventory::IsToolsVisible)
               .def("SetToolsAnchor", &CInventory::SetToolsAnchor)
               .def("GetObjectUnderMouse", &CInventory::GetObjectUnderMouse)
               .scope[luabind::class_<Info>("ToolInfo")
                          .def(luabind::constructor<CGameObject*, CGameObject*>())
                          .def_readwrite("m_tool", &Info::m_tool)
                          .def_readwrite("m_icon", &Info::m_icon)]];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterInventory, Bellwright::EScriptBindingOrder::Inventory);

} // namespace
