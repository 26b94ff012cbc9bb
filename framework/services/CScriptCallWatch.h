#pragma once

struct lua_State;

// A script stuck in an endless loop must not keep the game from closing. While the program's outermost call into
// the scripts runs, a count hook asks the platform about every kInstructionsPerLook instructions whether a Close
// waits (the window's close, SIGINT, SIGTERM, SIGHUP; asking also notices a lost display, which takes its own way
// out). Once one waits, the hook raises the script error "the game is closing" at every instruction until that
// call returns, so a script that catches the error and goes on is ended too. The Close stays queued: the run loop
// takes it as usual, and the game saves and exits. Calls made after it was taken (those of the orderly exit) run
// undisturbed, and a call that returns sooner never meets the hook.
//
// A close signal does not wait for the count: its handler (platform/CloseRequestListener.h) sets the hook of the
// coroutine that runs to fire at its next instruction, as the stand-alone interpreter does on Ctrl-C, and the hook
// looks for the Close there. A script that spends its time waiting (a program it runs, a pipe it reads, a sleep)
// so ends as soon as its wait returns.
//
// Hooks belong to each coroutine. Resuming one (coroutine.resume, or a function made by coroutine.wrap) resumes it
// as the library does, so coroutines nest as deep as in the plain interpreter, and besides carries the hook to it,
// asks for a Close once the last look is kLookIntervalMs old (a loop of short coroutines never reaches the
// count), and raises the error in the resuming coroutine too once a Close waits.
//
// Scripts keep the debug library's hooks (CScriptHookTable): a script's own hook is called as the library calls
// it, and debug.gethook returns it. Lua has one hook per coroutine, so the game's hook serves both: it hands the
// script's events to the script's hook and goes on counting for its own look whatever count the script chose.
// lua_sethook restarts the count, so a coroutine whose script counts keeps the game's hook inside watched calls and
// out, and its count is set again only when it runs out: the script's count events come as in the plain
// interpreter, however its work is spread over the program's calls. Lua drops a count that falls due while a
// script's hook function runs, so while that is called the game also looks on the clock, at most every
// kLookIntervalMs. debug.sethook cannot take the game's hook away: turning hooks off ends the script's hook only.
// Outside watched calls a coroutine runs with the hook its script set (which counts for the game too when the
// script counts), or none.
//
// What runs with hooks off (an xpcall handler called for the hook's own error, a script's hook function, a
// finaliser the collector runs) and what runs inside C (a pattern search) is left to the exit watchdog
// (platform/ExitWatchdog.h).

namespace Bellwright
{

class CScriptCallWatch
{
public:
    static constexpr int kInstructionsPerLook = 1000000;
    static constexpr int kLookIntervalMs = 20;
    //! Resumes and calls of a script's hook per reading of the clock, a power of two: reading it at every resume
    //! would cost a third of the resume.
    static constexpr unsigned kCallsPerClockRead = 32;

    //! Replaces coroutine.resume, coroutine.wrap, debug.sethook and debug.gethook in L's libraries as described
    //! above.
    static void WatchEveryCoroutine(lua_State* L);

    //! A call into the scripts of L starts; the outermost one arms the hook.
    explicit CScriptCallWatch(lua_State* L);
    //! The call has returned; the outermost one leaves L the script's own hook, or none.
    ~CScriptCallWatch();
    CScriptCallWatch(const CScriptCallWatch&) = delete;
    CScriptCallWatch& operator=(const CScriptCallWatch&) = delete;

private:
    lua_State* m_state;
    lua_State* m_outerRunning; //!< the coroutine that ran the scripts when this call began
};

} // namespace Bellwright
