#include "src/Base/Timer/Timer.h"
#include "framework/services/ScriptBinding.h"

namespace
{

// No constructor: scripts get timers from the screens and play fields that own them. The global name "Timer" is
// later taken over by the delayed-call function; timer objects keep their methods.
void RegisterTimer()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<Timer>("Timer").def("Clear", &Timer::Clear)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterTimer, Bellwright::EScriptBindingOrder::Timer);

} // namespace
