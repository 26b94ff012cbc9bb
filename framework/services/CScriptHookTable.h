#pragma once

struct lua_State;
struct lua_Debug;

// The hooks scripts set with debug.sethook, one per coroutine, kept as the debug library keeps them: the function,
// the events asked for and the count as given, so debug.gethook returns them and each event reaches the function
// with the library's event name. The table lives in the state's registry, keyed by the coroutine itself and weakly,
// so a collected coroutine takes its hook along. Setting the coroutine's one C hook is CScriptCallWatch's work.

namespace Bellwright
{

struct SScriptHook
{
    int mask = 0;      //!< LUA_MASKCALL, LUA_MASKRET, LUA_MASKLINE, and LUA_MASKCOUNT when count > 0
    int count = 0;     //!< as the script gave it
    int remaining = 0; //!< instructions left until the script's next count event
    int function = 0;  //!< registry reference of the hook function
    bool kept = false; //!< counted as set; false once replaced, turned off or collected
    int armed = 0;     //!< while the script counts: the count the coroutine's hook runs with; 0 until armed

    //! Takes counted instructions off the script's count (the hook is to be armed again); true when its count
    //! event is due, which starts the count again.
    bool CountDown(int counted);
};

class CScriptHookTable
{
public:
    //! Makes L's table; once per state, before any other call for it.
    static void Open(lua_State* L);

    //! True while a script hook is set in any coroutine; when false no lookup is needed.
    static bool AnySet() { return s_kept > 0; }

    //! The script hook of thread, or null. Looks it up on thread's own stack.
    static SScriptHook* Find(lua_State* thread);

    //! Keeps or forgets (no function given) a hook from debug.sethook's arguments ([thread,] function, mask
    //! [, count]) on L's stack, with the library's argument errors. Returns the coroutine whose hook changed.
    static lua_State* SetFromArguments(lua_State* L);

    //! debug.gethook: the function, the event letters and the count of the hook of the thread given or of L.
    static int GetHook(lua_State* L);

    //! Calls the hook's function in L as the debug library would for event: with the event's name and its line
    //! (nil but for line events).
    static void Call(lua_State* L, const lua_Debug& event, const SScriptHook& hook);

private:
    static int Collect(lua_State* L);
    static void Release(lua_State* L, SScriptHook& hook);

    static int s_kept; //!< hooks set and neither replaced, turned off nor collected, in every state
};

} // namespace Bellwright
