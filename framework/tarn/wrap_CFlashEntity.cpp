/*
 * Binds CFlashEntity into Lua as a class derived from CEntity, with the CScriptMade and
 * CScriptHold helper bases and a default constructor, plus a free factory. The two Start wrappers
 * form an overload set, so a script may call Start with five arguments or six. Every path starts
 * the movie with a null listener. Like the other wrappers, registration is enrolled at static
 * initialization and runs later.
 */
#include "framework/tarn/CFlashEntity.h"
#include "framework/tarn/CScriptMade.h"
#include "framework/services/ScriptBinding.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/services/CGameLog.h"

namespace
{

using TarnFramework::CFlashEntity;

//! Scripts cannot implement the listener: the movie is started without one.
bool Start(CFlashEntity& entity, const std::string& file, float x, float y, float w, float h)
{
    return entity.Start(file, x, y, w, h, nullptr);
}

//! The listener argument scripts may pass is nil; anything else cannot be a listener and is ignored.
bool StartWithListener(CFlashEntity& entity, const std::string& file, float x, float y, float w, float h,
                       const luabind::object& listener)
{
    // is_valid rejects an empty object and the type test rejects an explicit nil, so only a real
    // value logs the warning; the movie starts in every case.
    if (listener.is_valid() && luabind::type(listener) != LUA_TNIL)
        CGameLog::Instance()->Warning("Flash listener from a script ignored: " + file);
    return entity.Start(file, x, y, w, h, nullptr);
}

//! A started entity owned by the entity manager, whatever Start reported; nil without a manager.
CFlashEntity* CreateFlashEntity(const std::string& file, float x, float y, float w, float h)
{
    auto* entity = new CFlashEntity();
    // The result of Start is ignored, so a file that fails to start still yields an entity.
    entity->Start(file, x, y, w, h, nullptr);
    if (TarnFramework::AddToEntityManager(entity))
        return entity;
    // The manager refused the entity and nothing else holds it, so it is deleted here and the
    // script receives nil.
    delete entity;
    return nullptr;
}

void RegisterFlashEntity()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CFlashEntity, TarnFramework::CEntity, CScriptMade<CFlashEntity>,
                                       CScriptHold<CFlashEntity>>("CFlashEntity")
                           .def(luabind::constructor<>())
                           .def("Start", &Start)
                           .def("Start", &StartWithListener)
                           .def("SetQuality", &CFlashEntity::SetQuality)
                           .def("IsPlaying", &CFlashEntity::IsPlaying)
                           .def("Pause", &CFlashEntity::Pause)
                           .def("Unpause", &CFlashEntity::Unpause)
                           .def("Back", &CFlashEntity::Back)
                           .def("Rewind", &CFlashEntity::Rewind)
                           .def("Forward", &CFlashEntity::Forward)
                           .def("GotoFrame", &CFlashEntity::GotoFrame)
                           .def("GetCurrentFrame", &CFlashEntity::GetCurrentFrame)
                           .def("GetTotalFrames", &CFlashEntity::GetTotalFrames)
                           .def("GetLoopPlay", &CFlashEntity::GetLoopPlay)
                           .def("SetLoopPlay", &CFlashEntity::SetLoopPlay),
                       luabind::def("CreateFlashEntity", &CreateFlashEntity)];
}

// This only enrolls RegisterFlashEntity with the registry under its order value.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterFlashEntity, Bellwright::EScriptBindingOrder::FlashEntity);

} // namespace
