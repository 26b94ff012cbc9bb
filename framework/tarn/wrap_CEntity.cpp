/*
 * Binds CEntity into the script manager's Lua state under the name "CEntity". Most entries expose
 * member functions directly, so scripts call them with the same arguments as C++. One free
 * function adds a vector view of the position. RegisterEntity is not run here: a file-scope
 * initializer enrolls it with the binding registry, under the Entity order value, during static
 * initialization.
 */
#include "framework/tarn/CEntity.h"
#include "framework/services/ScriptBinding.h"
#include "engine/oakVector.h"

namespace
{

using TarnFramework::CEntity;

//! Scripts read the local position as one vector.
oakVector GetPosition(const CEntity& entity)
{
    // Uses GetX and GetY, the local coordinates, not the screen coordinates that GetScrX and
    // GetScrY report, so the vector follows the entity's own position.
    return oakVector(entity.GetX(), entity.GetY());
}

void RegisterEntity()
{
    // The script manager's state must already exist when the registry calls this; all the entity
    // wrappers register into this same state.
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // GetPosition and GetPos are two Lua names for one free function. luabind passes the entity as
    // its first argument, so scripts call it like a method. Removing either name breaks scripts
    // that use it.
    luabind::module(L)[luabind::class_<CEntity>("CEntity")
                           .def("SetX", &CEntity::SetX)
                           .def("SetY", &CEntity::SetY)
                           .def("SetXY", &CEntity::SetXY)
                           .def("SetScrXY", &CEntity::SetScrXY)
                           .def("SetScrX", &CEntity::SetScrX)
                           .def("SetScrY", &CEntity::SetScrY)
                           .def("SetScale", &CEntity::SetScale)
                           .def("GetScale", &CEntity::GetScale)
                           .def("GetScaleX", &CEntity::GetScaleX)
                           .def("GetScaleY", &CEntity::GetScaleY)
                           .def("SetScaleX", &CEntity::SetScaleX)
                           .def("SetScaleY", &CEntity::SetScaleY)
                           .def("GetX", &CEntity::GetX)
                           .def("GetY", &CEntity::GetY)
                           .def("GetScrX", &CEntity::GetScrX)
                           .def("GetScrY", &CEntity::GetScrY)
                           .def("GetPosition", &GetPosition)
                           .def("GetPos", &GetPosition)
                           .def("SetAngle", &CEntity::SetAngle)
                           .def("GetAngle", &CEntity::GetAngle)
                           .def("IsVisible", &CEntity::IsVisible)
                           .def("SetVisible", &CEntity::SetVisible)
                           .def("Show", &CEntity::Show)
                           .def("Hide", &CEntity::Hide)
                           .def("IsHidden", &CEntity::IsHidden)
                           .def("SetOpacity", &CEntity::SetOpacity)
                           .def("GetOpacity", &CEntity::GetOpacity)
                           .def("GetScrOpacity", &CEntity::GetScrOpacity)
                           .def("GetZ", &CEntity::GetZ)
                           .def("SetZ", &CEntity::SetZ)
                           .def("GetScrZ", &CEntity::GetScrZ)
                           .def("AttachTo", &CEntity::AttachTo)
                           .def("Detach", &CEntity::Detach)
                           .def("Go", &CEntity::Go)
                           .def("Stop", &CEntity::Stop)
                           .def("SetActive", &CEntity::SetActive)
                           .def("IsPaused", &CEntity::IsPaused)
                           .def("SetLayer", &CEntity::SetLayer)
                           .def("GetLayer", &CEntity::GetLayer)
                           .def("SetName", &CEntity::SetName)
                           .def("GetName", &CEntity::GetName)
                           .def("Destroy", &CEntity::Destroy)
                           .def("DestroyChildren", &CEntity::DestroyChildren)
                           .def("DestroyEffectors", &CEntity::DestroyEffectors)
                           .def("GetParent", &CEntity::GetParent)];
}

// Enrolling happens when this initializer runs at static initialization; the Lua class appears
// only once the registry calls RegisterEntity. The stored value is used for nothing else.
const bool s_registered = Bellwright::AddScriptBinding(&RegisterEntity, Bellwright::EScriptBindingOrder::Entity);

} // namespace
