/*
 * Exposes the framework animation effector to scripts as "TarnAnimationEffector", and its extended
 * form as "AnimationEffector", which scripts can construct with no arguments. Entity operations go
 * through small forwarding functions. The registration is queued at static initialisation in the
 * AnimationEffector slot.
 */
#include "framework/bellwright/CAnimationEffectorEx.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CAnimationEffectorEx;
using TarnFramework::CAnimationEffector;
using TarnFramework::CEntity;

// The script class has no entity base, so the entity operations it offers are reached through these.

void AttachTo(CAnimationEffectorEx& effector, CEntity* parent)
{
    effector.AttachTo(parent);
}

void StopEffector(CAnimationEffectorEx& effector)
{
    effector.Stop();
}

bool IsPaused(const CAnimationEffectorEx& effector)
{
    return effector.IsPaused();
}

void Destroy(CAnimationEffectorEx& effector)
{
    effector.Destroy();
}

void RegisterAnimationEffector()
{
    // SetAnimationTime is bound on both classes. Every other CAnimationEffector member is bound
    // only on the derived class, so a plain TarnAnimationEffector offers SetAnimationTime alone.
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // A script that constructs an effector owns it through the script value.
    luabind::module(L)[luabind::class_<CAnimationEffector>("TarnAnimationEffector")
                           .def("SetAnimationTime", &CAnimationEffector::SetAnimationTime),
                       luabind::class_<CAnimationEffectorEx, CAnimationEffector>("AnimationEffector")
                           .def(luabind::constructor<>())
                           .def("AttachTo", &AttachTo)
                           .def("SetMode", &CAnimationEffector::SetMode)
                           .def("SetKey", &CAnimationEffector::SetKey)
                           .def("Play", &CAnimationEffector::Play)
                           .def("Stop", &StopEffector)
                           .def("IsPaused", &IsPaused)
                           .def("Destroy", &Destroy)
                           .def("SetLifeTime", &CAnimationEffectorEx::SetLifeTime)
                           .def("SetAnimationTime", &CAnimationEffector::SetAnimationTime)
                           .def("PlayAt", &CAnimationEffectorEx::PlayAt)
                           .def("SetToStart", &CAnimationEffectorEx::SetToStart)
                           .def("SetToFinish", &CAnimationEffectorEx::SetToFinish)
                           .def("EraseAllKeys", &CAnimationEffector::EraseAllKeys)
                           .def("SetCurrentTime", &CAnimationEffector::SetCurrentTime)];
}

// Evaluated once during static initialisation; the flag only forces the call and is never read.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterAnimationEffector, Bellwright::EScriptBindingOrder::AnimationEffector);

} // namespace
