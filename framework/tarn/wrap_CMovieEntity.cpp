#include "framework/tarn/CMovieEntity.h"
#include "framework/services/ScriptBinding.h"
#include "framework/tarn/AddToEntityManager.h"

namespace
{

using TarnFramework::CMovieEntity;

//! A new movie entity owned by the entity manager; the script holds it without owning it. Nil without a manager.
CMovieEntity* CreateMovieEntity()
{
    auto* movie = new CMovieEntity();
    if (TarnFramework::AddToEntityManager(movie))
        return movie;
    delete movie;
    return nullptr;
}

void RegisterMovieEntity()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CMovieEntity, TarnFramework::CEntity>("MovieEntity")
                           .def("PlayMovie", &CMovieEntity::PlayMovie)
                           .def("StopMovie", &CMovieEntity::StopMovie)
                           .def("IsPlaying", &CMovieEntity::IsPlaying)
                           .def("SetRepeat", &CMovieEntity::SetRepeat),
                       luabind::def("CreateMovieEntity", &CreateMovieEntity)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterMovieEntity, Bellwright::EScriptBindingOrder::MovieEntity);

} // namespace
