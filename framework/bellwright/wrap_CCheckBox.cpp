/*
 * Exposes CCheckBox to scripts as "CheckBox", a CGUIControl subclass with state accessors and on
 * and off texture setters, plus the CreateCheckBox factory. No constructor is bound, so scripts
 * obtain check boxes only through CreateCheckBox. The registration is queued at static
 * initialisation in the CheckBox slot.
 */
#include "framework/bellwright/CCheckBox.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CCheckBox;

void RegisterCheckBox()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CCheckBox, Bellwright::CGUIControl>("CheckBox")
                           .def("GetState", &CCheckBox::GetState)
                           .def("SetState", &CCheckBox::SetState)
                           .def("SetOnTexture", &CCheckBox::SetOnTexture)
                           .def("SetOffTexture", &CCheckBox::SetOffTexture),
                       luabind::def("CreateCheckBox", &Bellwright::CreateCheckBox)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterCheckBox, Bellwright::EScriptBindingOrder::CheckBox);

} // namespace
