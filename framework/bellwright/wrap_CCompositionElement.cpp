/*
 * Exposes CCompositionElement to scripts as "CompositionElement", derived from the script type of
 * TarnFramework::CEntity, plus the CreateCompositionElement factory. SetVisible and SetBlendColor
 * go through forwarding functions instead of member pointers. The registration is queued at static
 * initialisation in the CompositionElement slot.
 */
#include "framework/bellwright/CCompositionElement.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CCompositionElement;

void SetVisible(CCompositionElement& element, bool visible)
{
    element.SetVisible(visible);
}

void SetBlendColor(CCompositionElement& element, unsigned int colour)
{
    element.SetBlendColor(colour);
}

void RegisterCompositionElement()
{
    // The script name GetTexture is bound to GetAnimation, so a script that asks for the texture
    // receives the element's animation.
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // Scripts do not own the elements they create: the sequence they are added to does.
    luabind::module(L)[luabind::class_<CCompositionElement, TarnFramework::CEntity>("CompositionElement")
                           .def("GetTexture", &CCompositionElement::GetAnimation)
                           .def("GetEffector", &CCompositionElement::GetEffector)
                           .def("GetParentElement", &CCompositionElement::GetParentElement)
                           .def("SetParentElement", &CCompositionElement::SetParentElement)
                           .def("SetHotSpot", &CCompositionElement::SetHotSpot)
                           .def("SetVisible", &SetVisible)
                           .def("SetBlendColor", &SetBlendColor)
                           .def("SetFrameSynchronizationActive", &CCompositionElement::SetFrameSynchronizationActive),
                       luabind::def("CreateCompositionElement", &Bellwright::CreateCompositionElement)];
}

// The flag only forces the registration during static initialisation; nothing reads it.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterCompositionElement, Bellwright::EScriptBindingOrder::CompositionElement);

} // namespace
