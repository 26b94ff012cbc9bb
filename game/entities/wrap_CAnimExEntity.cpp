#include "game/entities/CAnimExEntity.h"
#include "framework/tarn/CScriptMade.h"
#include "framework/services/TextUtils.h"
#include "engine/oakAnimation.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using TarnFramework::CEntity;

//! Scripts give colours as text: "0x" and hexadecimal digits, else decimal.
void SetColorText(CAnimExEntity& entity, const std::string& color)
{
    entity.SetColor(ColorFromString(color));
}

void RegisterAnimEntity()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // "AnimEntity()" makes an entity that belongs to the script value (see CScriptMade.h); "CreateAnimationEntity()"
    // one that belongs to the entity manager.
    luabind::module(
        L)[luabind::class_<CAnimExEntity, CEntity, CScriptMade<CAnimExEntity>, CScriptHold<CAnimExEntity>>("AnimEntity")
               .def(luabind::constructor<>())
               .def("SetAnimRef", &CAnimExEntity::SetAnimRef)
               .def("SetHotSpot", &CAnimExEntity::SetHotSpot)
               .def("Play", &CAnimExEntity::Play)
               .def("SetFrame", &CAnimExEntity::SetFrame)
               .def("SetFlip", &CAnimExEntity::SetFlip)
               .def("SetPosXY", &CAnimExEntity::SetPosXY)
               .def("SetScaleXY", &CAnimExEntity::SetScaleXY)
               .def("SetPosZ", &CAnimExEntity::SetPosZ)
               .def("SetColor", &SetColorText)
               .def("SetBlendMode", &CAnimExEntity::SetBlendMode)
               .def("SetMode", &CAnimExEntity::SetMode)
               .def("GetAnimation", &CAnimExEntity::GetAnimation),
           luabind::def("CreateAnimationEntity", &CreateAnimationEntity)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterAnimEntity, Bellwright::EScriptBindingOrder::AnimEntity);

} // namespace
