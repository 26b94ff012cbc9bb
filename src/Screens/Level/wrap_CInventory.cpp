#include "src/Screens/Level/CInventory.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using TarnFramework::CButtonListener;

void RegisterInventory()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CInventory, luabind::bases<CGameScreen, CButtonListener>>("CInventory")
                           .def("GetObjectUnderMouse", &CInventory::GetObjectUnderMouse)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterInventory, Bellwright::EScriptBindingOrder::Inventory);

} // namespace
