/*
 * Registers CBindingProbe with the script manager's Lua state as BindingProbe, with a default
 * constructor and Answer.
 */
#include "tests/framework/services/bindingprobe/CBindingProbe.h"

#include "framework/services/ScriptBinding.h"

namespace
{
bool RegisterBindingProbe()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CBindingProbe>("BindingProbe")
                           .def(luabind::constructor<>())
                           .def("Answer", &CBindingProbe::Answer)];
    return true;
}
// The registration is queued while this flag is initialised at static start-up; nothing reads the
// flag itself.
const bool s_registered = Bellwright::AddScriptBinding(&RegisterBindingProbe);
} // namespace
