/*
 * Exposes CScreenEx to Lua with CScreenEntity and CButtonListener as script bases. It adds the
 * screen's timer, animation creation, Finish and AttachElement, plus the global factory
 * CreateScreen.
 */
#include "src/Screens/CScreenEx.h"
#include "game/entities/CAnimExEntity.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using TarnFramework::CButtonListener;

// "ButtonListener" has no methods: it lets scripts pass a screen wherever a button listener is expected.
void RegisterScreenEx()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // ButtonListener is bound in the same module call just before CScreenEx, which names it as a
    // base. CreateAnimationByRef is a separate binding alongside CreateAnimation.
    luabind::module(L)[luabind::class_<CButtonListener>("ButtonListener"),
                       luabind::class_<CScreenEx, luabind::bases<CScreenEntity, CButtonListener>>("CScreenEx")
                           .def("GetTimer", &CScreenEx::GetTimer)
                           .def("CreateAnimation", &CScreenEx::CreateAnimation)
                           .def("CreateAnimationByRef", &CScreenEx::CreateAnimationByRef)
                           .def("Finish", &CScreenEx::Finish)
                           .def("AttachElement", &CScreenEx::AttachElement),
                       luabind::def("CreateScreen", &CreateScreen)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterScreenEx, Bellwright::EScriptBindingOrder::ScreenEx);

} // namespace
