#include "game/entities/CParticleSystemEntity.h"
#include "framework/tarn/CScriptMade.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using TarnFramework::CEntity;

void RegisterParticleSystemEntity()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // "CParticleSystemEntity()" makes an entity without a system that belongs to the script value (see
    // CScriptMade.h); "CreateParticleSystemEntity(file, sprite)" one that belongs to the entity manager.
    luabind::module(L)[luabind::class_<CParticleSystemEntity, CEntity, CScriptMade<CParticleSystemEntity>,
                                       CScriptHold<CParticleSystemEntity>>("CParticleSystemEntity")
                           .def(luabind::constructor<>())
                           .def("SetGeneration", &CParticleSystemEntity::SetGeneration)
                           .def("AffectedByEntityAngle", &CParticleSystemEntity::AffectedByEntityAngle),
                       luabind::def("CreateParticleSystemEntity", &CreateParticleSystemEntity)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterParticleSystemEntity, Bellwright::EScriptBindingOrder::ParticleSystemEntity);

} // namespace
