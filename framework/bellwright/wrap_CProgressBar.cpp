/*
 * Binds ProgressBar to Lua as a GUIControl subclass with its progress, margin and texture
 * accessors, plus the CreateProgressBar factory.
 */
#include "framework/bellwright/CProgressBar.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CProgressBar;

void RegisterProgressBar()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // Naming CGUIControl as the base lets scripts call control methods such as SetRect on a bar.
    luabind::module(L)[luabind::class_<CProgressBar, Bellwright::CGUIControl>("ProgressBar")
                           .def("GetProgress", &CProgressBar::GetProgress)
                           .def("SetProgress", &CProgressBar::SetProgress)
                           .def("GetVerticalMargin", &CProgressBar::GetVerticalMargin)
                           .def("SetVerticalMargin", &CProgressBar::SetVerticalMargin)
                           .def("GetHorizontalMargin", &CProgressBar::GetHorizontalMargin)
                           .def("SetHorizontalMargin", &CProgressBar::SetHorizontalMargin)
                           .def("SetBackgroundTexture", &CProgressBar::SetBackgroundTexture)
                           .def("SetProgressTexture", &CProgressBar::SetProgressTexture),
                       luabind::def("CreateProgressBar", &Bellwright::CreateProgressBar)];
}

// Hands the register function to AddScriptBinding with the ProgressBar order value when this
// constant is initialized.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterProgressBar, Bellwright::EScriptBindingOrder::ProgressBar);

} // namespace
