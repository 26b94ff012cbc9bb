/*
 * Binds the path-move effector to Lua with SetVelocityBy and GetPathLength; scripts make one only
 * through CreatePathMoveEffector, since no constructor is bound.
 */
#include "game/entities/PathMoveEffector.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterPathMoveEffector()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<PathMoveEffector, TarnFramework::CEntity>("PathMoveEffector")
                           .def("SetVelocityBy", &PathMoveEffector::SetVelocityBy)
                           .def("GetPathLength", &PathMoveEffector::GetPathLength),
                       luabind::def("CreatePathMoveEffector", &CreatePathMoveEffector)];
}

// As with the title entity, no binding-order place is passed, so AddScriptBinding's default
// applies.
const bool s_registered = Bellwright::AddScriptBinding(&RegisterPathMoveEffector);

} // namespace
