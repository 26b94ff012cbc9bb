/*
 * Binds the render clipper's three clipping-rectangle methods to Lua as CRenderClipper, the base
 * that the sequence and text entity bindings name, and registers them through AddScriptBinding.
 */
#include "framework/bellwright/CRenderClipper.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterRenderClipper()
{
    using Bellwright::CRenderClipper;
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CRenderClipper>("CRenderClipper")
                           .def("SetClippingRect", &CRenderClipper::SetClippingRect)
                           .def("ResetClippingRect", &CRenderClipper::ResetClippingRect)
                           .def("AssignClippingRect", &CRenderClipper::AssignClippingRect)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterRenderClipper, Bellwright::EScriptBindingOrder::RenderClipper);

} // namespace
