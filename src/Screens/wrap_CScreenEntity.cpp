#include "src/Screens/CScreenEntity.h"
#include "framework/services/ScriptBinding.h"

namespace
{

// No constructor: screens are made by the factories of the screens built on this class. "ScreenDestroy" and
// "ButtonPress" are virtual, so scripts reach the overrides of the screen they hold.
void RegisterScreenEntity()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CScreenEntity, Bellwright::CGUIControl>("ScreenEntity")
                           .def("ScreenDestroy", &CScreenEntity::ScreenDestroy)
                           .def("ScreenHide", &CScreenEntity::ScreenHide)
                           .def("ScreenShow", &CScreenEntity::ScreenShow)
                           .def("Hide", &TarnFramework::CEntity::Hide)
                           .def("GetName", &TarnFramework::CEntity::GetName)
                           .def("GetFadeSpeedMultiplier", &CScreenEntity::GetFadeSpeedMultiplier)
                           .def("SetFadeSpeedMultiplier", &CScreenEntity::SetFadeSpeedMultiplier)
                           .def("ButtonPress", &CScreenEntity::ButtonPress)
                           .def("StopChildren", &CScreenEntity::StopChildren)
                           .def("ActivateChildren", &CScreenEntity::ActivateChildren)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterScreenEntity, Bellwright::EScriptBindingOrder::ScreenEntity);

} // namespace
