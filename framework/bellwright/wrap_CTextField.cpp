/*
 * Binds CTextField to Lua under the script name Text, as a GUIControl subclass. It exposes the
 * text, editability, maximum length, tracking and the separator and Cyrillic character switches,
 * plus the CreateTextField factory.
 */
#include "framework/bellwright/CTextField.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CTextField;

void RegisterTextField()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // Scripts see this class as Text, not TextField, so the class name and the factory name differ
    // in script code.
    luabind::module(L)[luabind::class_<CTextField, Bellwright::CGUIControl>("Text")
                           .def("GetText", &CTextField::GetText)
                           .def("SetText", &CTextField::SetText)
                           .def("IsEditable", &CTextField::IsEditable)
                           .def("SetEditable", &CTextField::SetEditable)
                           .def("GetMaxLength", &CTextField::GetMaxLength)
                           .def("SetMaxLength", &CTextField::SetMaxLength)
                           .def("SetTracking", &CTextField::SetTracking)
                           .def("GetAcceptsSeparatorCharacters", &CTextField::GetAcceptsSeparatorCharacters)
                           .def("SetAcceptsSeparatorCharacters", &CTextField::SetAcceptsSeparatorCharacters)
                           .def("GetAcceptsCyrillicCharacters", &CTextField::GetAcceptsCyrillicCharacters)
                           .def("SetAcceptsCyrillicCharacters", &CTextField::SetAcceptsCyrillicCharacters),
                       luabind::def("CreateTextField", &Bellwright::CreateTextField)];
}

// Registration runs when this constant is initialized, at the place the Text order value gives it.
const bool s_registered = Bellwright::AddScriptBinding(&RegisterTextField, Bellwright::EScriptBindingOrder::Text);

} // namespace
