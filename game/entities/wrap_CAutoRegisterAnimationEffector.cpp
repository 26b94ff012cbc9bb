#include "game/entities/CAutoRegisterAnimationEffector.h"
#include "framework/tarn/CScriptMade.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CAnimationEffectorEx;
using TarnFramework::CEntity;

void AttachToEntity(CAutoRegisterAnimationEffector& effector, CEntity* target)
{
    effector.AttachTo(target);
}

void AttachToName(CAutoRegisterAnimationEffector& effector, const std::string& fullName)
{
    effector.AttachTo(fullName);
}

void RegisterAutoRegAnimationEffector()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // "AutoRegAnimationEffector()" makes an effector that its constructor hands to the entity manager at once, so
    // the manager alone decides when it is deleted (see CScriptMade.h). Game objects are entities: the first
    // "AttachTo" takes them too.
    luabind::module(
        L)[luabind::class_<CAutoRegisterAnimationEffector, CAnimationEffectorEx,
                           CScriptMade<CAutoRegisterAnimationEffector>, CScriptHold<CAutoRegisterAnimationEffector>>(
               "AutoRegAnimationEffector")
               .def(luabind::constructor<>())
               .def("AttachTo", &AttachToEntity)
               .def("AttachTo", &AttachToName),
           luabind::def("CreateAnimationEffector", &CreateAnimationEffector)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterAutoRegAnimationEffector,
                                                       Bellwright::EScriptBindingOrder::AutoRegAnimationEffector);

} // namespace
