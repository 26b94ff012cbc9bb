/*
 * Exposes CGameObject to Lua under its own name, with CAutoRegisterEntity and CRenderClipper as
 * its script bases, so that scripts can call the methods of both bases on a game object as well.
 * RegisterGameObject is not called in this file. The static flag hands it to AddScriptBinding
 * while the file's statics are initialised, together with its GameObject place in the binding
 * order.
 */
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "game/entities/CParticleSystemEntity.h"
#include "framework/bellwright/CAnimation.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CRenderClipper;

void RegisterGameObject()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // No constructor is bound, so scripts get game objects from the CreateObject methods bound on
    // the play field and the game screen.
    luabind::module(L)[luabind::class_<CGameObject, luabind::bases<CAutoRegisterEntity, CRenderClipper>>("CGameObject")
                           .def("GetName", &CGameObject::GetName)
                           .def("GetAnimation", &CGameObject::GetAnimation)
                           .def("SetAnimation", &CGameObject::SetAnimation)
                           .def("AddParticleSystem", &CGameObject::AddParticleSystem)
                           .def("HasParticleSystem", &CGameObject::HasParticleSystem)
                           .def("GetParticleSystem", &CGameObject::GetParticleSystem)
                           .def("ResetParticleSystem", &CGameObject::ResetParticleSystem)
                           .def("GetMaxOpacity", &CGameObject::GetMaxOpacity)
                           .def("SetMaxOpacity", &CGameObject::SetMaxOpacity)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterGameObject, Bellwright::EScriptBindingOrder::GameObject);

} // namespace
