#include "game/entities/CSpriteExEntity.h"
#include "framework/tarn/CScriptMade.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using TarnFramework::CEntity;

void RegisterSprite()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // "Sprite()" makes an entity that belongs to the script value (see CScriptMade.h); "CreateSprite()" one that
    // belongs to the entity manager.
    luabind::module(
        L)[luabind::class_<CSpriteExEntity, CEntity, CScriptMade<CSpriteExEntity>, CScriptHold<CSpriteExEntity>>(
               "Sprite")
               .def(luabind::constructor<>())
               .def("AttachTo", &CEntity::AttachTo)
               .def("SetSprite", &CSpriteExEntity::CreateSpriteFromTexture)
               .def("SetHotSpot", &CSpriteExEntity::SetHotSpot)
               .def("GetTextureRect", &CSpriteExEntity::GetTextureRect)
               .def("SetTextureRect", &CSpriteExEntity::SetTextureRect),
           luabind::def("CreateSprite", &CreateSprite)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterSprite, Bellwright::EScriptBindingOrder::Sprite);

} // namespace
