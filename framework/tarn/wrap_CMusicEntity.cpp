/*
 * Binds CMusicEntity into Lua as MusicEntity derived from CEntity, together with the free factory
 * CreateMusicEntity. Playing and stopping are each reachable under two names. Registration is
 * enrolled at static initialization and runs when the registry calls it.
 */
#include "framework/tarn/CMusicEntity.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CMusicEntity;

void RegisterMusicEntity()
{
    // This uses the same single script-manager state as every other entity binding.
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // "Stop" here is the music's stop and shadows the entity's; the entity manager owns what the factory creates.
    luabind::module(L)[luabind::class_<CMusicEntity, TarnFramework::CEntity>("MusicEntity")
                           .def("Play", &CMusicEntity::PlayMusic)
                           .def("Stop", &CMusicEntity::StopMusic)
                           .def("PlayMusic", &CMusicEntity::PlayMusic)
                           .def("StopMusic", &CMusicEntity::StopMusic)
                           .def("PauseMusic", &CMusicEntity::PauseMusic)
                           .def("SetVolume", &CMusicEntity::SetVolume)
                           .def("SetFadingRate", &CMusicEntity::SetFadingRate)
                           .def("GetFadingRate", &CMusicEntity::GetFadingRate)
                           .def("IsFading", &CMusicEntity::IsFading)
                           .def("IsPlaying", &CMusicEntity::IsPlaying),
                       luabind::def("CreateMusicEntity", &Bellwright::CreateMusicEntity)];
}

// Enrolling happens at static initialization; the Lua names exist only after the registry has run
// RegisterMusicEntity.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterMusicEntity, Bellwright::EScriptBindingOrder::MusicEntity);

} // namespace
