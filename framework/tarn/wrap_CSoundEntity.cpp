/*
 * Binds CSoundEntity into Lua as SoundEntity derived from CEntity, together with the free factory
 * CreateSoundEntity. Registration is enrolled at static initialization and runs when the registry
 * calls it.
 */
#include "framework/tarn/CSoundEntity.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CSoundEntity;

void RegisterSoundEntity()
{
    // Play and PlaySound both reach CSoundEntity::Play. Unlike MusicEntity, Stop is not rebound
    // here, so on a SoundEntity it is still CEntity's Stop; StopSound stops the sound.
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // The entity manager owns the entities the factory creates.
    luabind::module(L)[luabind::class_<CSoundEntity, TarnFramework::CEntity>("SoundEntity")
                           .def("Play", &CSoundEntity::Play)
                           .def("PlaySound", &CSoundEntity::Play)
                           .def("StopSound", &CSoundEntity::StopSound)
                           .def("PauseSound", &CSoundEntity::PauseSound)
                           .def("SetVolume", &CSoundEntity::SetVolume)
                           .def("SetCyclic", &CSoundEntity::SetCyclic)
                           .def("SetFadingRate", &CSoundEntity::SetFadingRate)
                           .def("SetFading", &CSoundEntity::SetFading)
                           .def("IsFading", &CSoundEntity::IsFading)
                           .def("GetFadingRate", &CSoundEntity::GetFadingRate)
                           .def("IsPlaying", &CSoundEntity::IsPlaying),
                       luabind::def("CreateSoundEntity", &Bellwright::CreateSoundEntity)];
}

// This only enrolls RegisterSoundEntity with the registry under its order value.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterSoundEntity, Bellwright::EScriptBindingOrder::SoundEntity);

} // namespace
