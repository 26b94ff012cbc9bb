/*
 * Exposes CInventory to Lua with CGameScreen and CButtonListener as its script bases, and binds
 * its nested ToolInfo type inside CInventory's scope. ToolInfo's m_tool and m_icon fields are read
 * through Get() rather than used as plain pointers. They therefore reach scripts as properties
 * built from four free accessor functions, which convert between each field and a raw CGameObject
 * pointer. Registration is queued through AddScriptBinding at static initialisation.
 */
#include "src/Screens/Level/CInventory.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using TarnFramework::CButtonListener;
using Info = CInventory::ToolInfo;

// Backs reading info.m_tool from a script. Get() yields the held object as a plain pointer, which
// luabind can return to Lua.
CGameObject* GetTool(const Info& info)
{
    return info.m_tool.Get();
}

// Backs writing info.m_tool from a script by assigning the raw pointer to the field.
void SetTool(Info& info, CGameObject* tool)
{
    info.m_tool = tool;
}

// Same as GetTool, for the icon field.
CGameObject* GetIcon(const Info& info)
{
    return info.m_icon.Get();
}

// Same as SetTool, for the icon field.
void SetIcon(Info& info, CGameObject* icon)
{
    info.m_icon = icon;
}

void RegisterInventory()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // IsTool has two overloads, chosen by static_cast. Under one script name, a script may pass
    // either a tool's name or a game object, and luabind dispatches on the argument's type.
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
                          .property("m_tool", &GetTool, &SetTool)
                          .property("m_icon", &GetIcon, &SetIcon)]];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterInventory, Bellwright::EScriptBindingOrder::Inventory);

} // namespace
