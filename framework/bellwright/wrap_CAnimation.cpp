/*
 * Registers the animation types with the script host. A static initialiser queues
 * RegisterAnimation in the Animation slot of EScriptBindingOrder. The function exposes oakSprite
 * as "spr", oakAnimation as "Animation" with its sprite and animation methods, and CAnimation as a
 * subclass with no methods of its own, along with the free function CreateAnimationByTextureName.
 */
#include "framework/bellwright/CAnimation.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterAnimation()
{
    using namespace Bellwright;
    // GetHotX, GetHotY, SetColor, GetColorStr and ChangeTextureRect are free functions bound as
    // methods, so they take the animation as their first parameter. The rest are member pointers
    // of oakSprite or oakAnimation.
    lua_State* L = CScriptManager::Instance()->GetState();
    // A script owns the animations it creates; a call that keeps one takes it over (HandOver) or keeps a copy.
    luabind::module(L)[luabind::class_<oakSprite>("spr").def("SetFlip", &oakSprite::SetFlip),
                       luabind::class_<oakAnimation, oakSprite>("Animation")
                           .def("Play", &oakAnimation::Play)
                           .def("Stop", &oakAnimation::Stop)
                           .def("Resume", &oakAnimation::Resume)
                           .def("IsPlaying", &oakAnimation::IsPlaying)
                           .def("GetFrame", &oakAnimation::GetFrame)
                           .def("SetFrame", &oakAnimation::SetFrame)
                           .def("GetFrames", &oakAnimation::GetFrames)
                           .def("SetFrames", &oakAnimation::SetFrames)
                           .def("Rewind", &oakAnimation::Rewind)
                           .def("SetMode", &oakAnimation::SetMode)
                           .def("GetMode", &oakAnimation::GetMode)
                           .def("SetHotSpot", &oakSprite::SetHotSpot)
                           .def("SetBlendMode", &oakSprite::SetBlendMode)
                           .def("GetWidth", &oakSprite::GetWidth)
                           .def("GetHeight", &oakSprite::GetHeight)
                           .def("GetSpeed", &oakAnimation::GetSpeed)
                           .def("SetSpeed", &oakAnimation::SetSpeed)
                           .def("GetHotX", &GetHotX)
                           .def("GetHotY", &GetHotY)
                           .def("SetColor", &SetColor)
                           .def("GetColorStr", &GetColorStr)
                           .def("GetColor", &oakSprite::GetColor)
                           .def("ChangeTextureRect", &ChangeTextureRect)
                           .def("SetTextureRect", &oakAnimation::SetTextureRect),
                       luabind::class_<CAnimation, oakAnimation>("CAnimation"),
                       luabind::def("CreateAnimationByTextureName", &CreateAnimationByTextureName,
                                    luabind::adopt<CScriptOwned<CAnimation>>(luabind::result))];
}

// The flag exists only so that the registration runs during static initialisation; nothing here
// reads it.
const bool s_registered = Bellwright::AddScriptBinding(&RegisterAnimation, Bellwright::EScriptBindingOrder::Animation);

} // namespace
