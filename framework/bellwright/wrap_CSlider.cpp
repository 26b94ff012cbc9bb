/*
 * Binds Slider to Lua as a GUIControl subclass with value, knob size, continuity and texture
 * accessors, plus the CreateSlider factory. The registration is queued with AddScriptBinding under
 * the Slider order value.
 */
#include "framework/bellwright/CSlider.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CSlider;

void RegisterSlider()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // With CGUIControl as the base, SetAction and the other control methods also work on a slider.
    luabind::module(L)[luabind::class_<CSlider, Bellwright::CGUIControl>("Slider")
                           .def("GetValue", &CSlider::GetValue)
                           .def("SetValue", &CSlider::SetValue)
                           .def("GetKnobSize", &CSlider::GetKnobSize)
                           .def("SetKnobSize", &CSlider::SetKnobSize)
                           .def("IsContinuous", &CSlider::IsContinuous)
                           .def("SetContinuous", &CSlider::SetContinuous)
                           .def("SetBackgroundTexture", &CSlider::SetBackgroundTexture)
                           .def("SetKnobTexture", &CSlider::SetKnobTexture),
                       luabind::def("CreateSlider", &Bellwright::CreateSlider)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterSlider, Bellwright::EScriptBindingOrder::Slider);

} // namespace
