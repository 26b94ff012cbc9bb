#pragma once

#include <boost/function.hpp>

#include <functional>
#include <string>

struct lua_State;

namespace Bellwright
{

//! Owner of the one Lua 5.1 state. Runs script files and texts, calls global script functions by name and reports
//! script errors: an Error entry "Lua error: <message>" in the game log and a line in the script console.
//! Every operation first runs the script registrations still queued (CScriptBindingRegistry).
//!
//! The templates (CallFunction with arguments or a result, SetGlobal) are defined in
//! framework/services/ScriptBinding.h, which callers of them include.
class CScriptManager
{
    friend int LuaErrorCallback(lua_State* L);

public:
    //! Shows one error line in the script console and makes the console visible. The console installs it.
    using ConsoleOutput = std::function<void(const std::string& line)>;

    //! The instance, created (with its state) on first call; never null. Deleted at exit, closing the state.
    static CScriptManager* Instance();

    //! Installs where script errors are shown besides the game log; empty (nothing shown) until set.
    static void SetConsoleOutput(ConsoleOutput output);

    CScriptManager(const CScriptManager&) = delete;
    CScriptManager& operator=(const CScriptManager&) = delete;

    //! The state, with every queued registration bound.
    lua_State* GetState();

    //! Runs a script file (path resolved as every data path); an error is shown in the console and reported.
    //! False when the file could not be loaded or failed while it ran.
    bool RunFile(const std::string& path);
    //! Runs a piece of script text; error messages name the chunk [string "<start of the text>"].
    void RunString(const std::string& code);

    //! Calls the global script function name without arguments; a script error is reported and dropped.
    void CallFunction(const std::string& name);
    //! Calls the global script function name with args and converts its first result to R; a script error or a
    //! result that does not convert yields R's default value.
    template <class R, class... Args> R CallFunction(const std::string& name, const Args&... args);

    //! Sets the global script variable name; errors of the binding library are not caught.
    template <class T> void SetGlobal(const std::string& name, const T& value);

    //! Logs the error value on top of the stack (a string or a number; anything else as an empty text) and shows
    //! it in the console. The value stays on the stack.
    void ReportError();

    //! A callable that calls CallFunction(name) on the instance later.
    boost::function<void()> BindCallFunction(const std::string& name);

    //! Compiles a script file without running it. On success the chunk is left on the stack; on failure the
    //! error is reported and nothing is left.
    [[nodiscard]] bool LoadFile(const std::string& path);

    //! True when the stack can take one more value.
    bool CheckStack();

private:
    CScriptManager();
    ~CScriptManager();

    static void DeleteInstance();
    static void ReportErrorOf(lua_State* L);
    //! A script value that the binding library could not convert to type logs a warning naming function.
    static void ReportFailedConversion(const std::string& function, const std::string& type);
    //! True when the global name holds something; otherwise reports the missing function by its name.
    bool ReportMissingFunction(const std::string& name);
    void ReportRunError();

    lua_State* m_state; //!< owned; closed by the destructor
};

//! The message handler of every protected call the binding library makes: reports the error and hands the error
//! value back unchanged as the call's error result.
int LuaErrorCallback(lua_State* L);

} // namespace Bellwright
