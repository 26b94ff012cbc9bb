/*
 * Binds the texture effector to Lua as "TextureEffector", with script calls to attach it to an
 * animation, play it and read or set its speed, in the effector's own place of the binding order.
 */
#include "game/entities/CTextureEffector.h"
#include "game/entities/CAnimExEntity.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using TarnFramework::CEntity;

// The parameter is an animation entity rather than any entity, so this wrapper only takes
// animations from scripts.
void AttachToAnimation(CTextureEffector& effector, CAnimExEntity* target)
{
    effector.AttachTo(target);
}

void RegisterTextureEffector()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // No constructor: scripts make texture effectors with "CreateTextureEffector()" only.
    luabind::module(L)[luabind::class_<CTextureEffector, CEntity>("TextureEffector")
                           .def("AttachToAnimation", &AttachToAnimation)
                           .def("Play", &CTextureEffector::Play)
                           .def("GetSpeed", &CTextureEffector::GetSpeed)
                           .def("SetSpeed", &CTextureEffector::SetSpeed),
                       luabind::def("CreateTextureEffector", &CreateTextureEffector)];
}

// Hands the registration to AddScriptBinding during static initialisation, with the texture
// effector's place in the binding order.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterTextureEffector, Bellwright::EScriptBindingOrder::TextureEffector);

} // namespace
