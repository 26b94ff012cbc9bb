/*
 * Binds GUIControl to Lua, together with RefCounter and the action type that GetAction returns,
 * which scripts see as InvocationArg. Free wrappers split the overloaded SetAction and
 * SetAttribute into separate functions, so luabind can register each one under the shared name.
 * Registration joins the ordered binding list through s_registered.
 */
#include "framework/bellwright/CGUIControl.h"
#include "framework/services/ScriptBinding.h"

// Emits PushScriptArgument for control pointers in this translation unit.
template void Bellwright::PushScriptArgument<Bellwright::CGUIControl*>(lua_State*, Bellwright::CGUIControl*);

namespace
{

using Bellwright::CGUIControl;
using Bellwright::CRefCounter;

void SetScriptAction(CGUIControl& control, const std::string& function)
{
    control.SetAction(function);
}

// Chosen over SetScriptAction by argument count, when a script passes an object after the function
// name.
void SetScriptMethodAction(CGUIControl& control, const std::string& function, const luabind::object& scriptObject)
{
    control.SetAction(function, scriptObject);
}

// The value comes before the name. A Lua number selects this wrapper, and a Lua string selects
// SetStringAttribute.
void SetNumberAttribute(CGUIControl& control, float value, const std::string& name)
{
    control.SetAttribute(value, name);
}

void SetStringAttribute(CGUIControl& control, const std::string& value, const std::string& name)
{
    control.SetAttribute(value, name);
}

void RegisterGUIControl()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // RefCounter is registered with no methods so that luabind knows it as a base of GUIControl.
    luabind::module(L)[luabind::class_<CRefCounter>("RefCounter"),
                       // What GetAction hands out: scripts can only test or keep it.
                       luabind::class_<CGUIControl::Action>("InvocationArg"),
                       luabind::class_<CGUIControl, luabind::bases<TarnFramework::CEntity, CRefCounter>>("GUIControl")
                           .def("SetRect", &CGUIControl::SetRect)
                           .def("GetTag", &CGUIControl::GetTag)
                           .def("SetTag", &CGUIControl::SetTag)
                           .def("GetAction", &CGUIControl::GetAction)
                           .def("SetAction", &SetScriptAction)
                           .def("SetAction", &SetScriptMethodAction)
                           .def("IsEnabled", &CGUIControl::IsEnabled)
                           .def("SetEnabled", &CGUIControl::SetEnabled)
                           .def("SetActionSound", &CGUIControl::SetActionSound)
                           .def("SetAttribute", &SetNumberAttribute)
                           .def("SetAttribute", &SetStringAttribute)
                           .def("GetKeyEquivalent", &CGUIControl::GetKeyEquivalent)
                           .def("SetKeyEquivalent", &CGUIControl::SetKeyEquivalent)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterGUIControl, Bellwright::EScriptBindingOrder::GUIControl);

} // namespace
