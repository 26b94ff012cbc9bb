#include "framework/services/CScriptManager.h"

#include "framework/services/CGameLog.h"
#include "framework/services/CScriptCallWatch.h"
#include "framework/services/ScriptBinding.h"

#include "platform/Paths.h"

#include <cstdlib>

namespace Bellwright
{

namespace
{

CScriptManager* s_instance = nullptr;

CScriptManager::ConsoleOutput& ConsoleOutputHook()
{
    static CScriptManager::ConsoleOutput output;
    return output;
}

void ShowInConsole(const std::string& line)
{
    if (ConsoleOutputHook())
        ConsoleOutputHook()(line);
}

// A string as it is, a number as the interpreter writes it, anything else (nil, a table) as the empty text.
std::string ErrorText(lua_State* L)
{
    if (!lua_isstring(L, -1))
        return std::string();
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    return std::string(text, length);
}

// Puts the stack back as it was, so a failed or finished run leaves nothing behind.
class CStackRestorer
{
public:
    explicit CStackRestorer(lua_State* L) : m_state(L), m_top(lua_gettop(L)) {}
    ~CStackRestorer() { lua_settop(m_state, m_top); }
    CStackRestorer(const CStackRestorer&) = delete;
    CStackRestorer& operator=(const CStackRestorer&) = delete;

private:
    lua_State* m_state;
    int m_top;
};

} // namespace

CScriptManager* CScriptManager::Instance()
{
    if (!s_instance)
    {
        s_instance = new CScriptManager();
        std::atexit(&CScriptManager::DeleteInstance);
    }
    return s_instance;
}

void CScriptManager::DeleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void CScriptManager::SetConsoleOutput(ConsoleOutput output)
{
    ConsoleOutputHook() = std::move(output);
}

CScriptManager::CScriptManager() : m_state(luaL_newstate())
{
    luaL_openlibs(m_state);
    CScriptCallWatch::WatchEveryCoroutine(m_state);
    luabind::open(m_state);
    luabind::set_pcall_callback(&LuaErrorCallback);
}

CScriptManager::~CScriptManager()
{
    lua_close(m_state);
}

lua_State* CScriptManager::GetState()
{
    RegisterPendingScriptBindings();
    return m_state;
}

bool CScriptManager::RunFile(const std::string& path)
{
    lua_State* L = GetState();
    CStackRestorer restorer(L);
    const CScriptCallWatch watch(L);
    const std::string resolved = platform::ResolvePath(path);
    if (luaL_loadfile(L, resolved.c_str()) == 0 && lua_pcall(L, 0, LUA_MULTRET, 0) == 0)
        return true;
    ReportRunError();
    return false;
}

void CScriptManager::RunString(const std::string& code)
{
    lua_State* L = GetState();
    CStackRestorer restorer(L);
    const CScriptCallWatch watch(L);
    try
    {
        if (luaL_loadbuffer(L, code.data(), code.size(), code.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0)
            ReportRunError();
    }
    catch (const luabind::error&)
    {
    }
    catch (const luabind::cast_failed&)
    {
    }
}

void CScriptManager::CallFunction(const std::string& name)
{
    CallFunction<void>(name);
}

void CScriptManager::ReportError()
{
    ReportErrorOf(m_state);
}

void CScriptManager::ReportErrorOf(lua_State* L)
{
    const std::string text = ErrorText(L);
    CGameLog::Instance()->Error("Lua error: " + text);
    ShowInConsole(text);
}

void CScriptManager::ReportFailedConversion(const std::string& function, const std::string& type)
{
    CGameLog::Instance()->Warning("Failed to convert the result of script function \"" + function + "\" to " + type);
}

// Errors of whole runs reach the console twice, once here and once through ReportError.
void CScriptManager::ReportRunError()
{
    ShowInConsole(ErrorText(m_state));
    ReportError();
}

bool CScriptManager::ReportMissingFunction(const std::string& name)
{
    lua_getglobal(m_state, name.c_str());
    const bool present = !lua_isnil(m_state, -1);
    lua_pop(m_state, 1);
    if (!present)
    {
        // The interpreter's own message would not say which function was missing.
        lua_pushstring(m_state,
                       ("attempt to call a nil value: the script defines no function \"" + name + "\"").c_str());
        ReportError();
        lua_pop(m_state, 1);
    }
    return present;
}

boost::function<void()> CScriptManager::BindCallFunction(const std::string& name)
{
    return [name] { CScriptManager::Instance()->CallFunction(name); };
}

bool CScriptManager::LoadFile(const std::string& path)
{
    lua_State* L = GetState();
    if (luaL_loadfile(L, platform::ResolvePath(path).c_str()) == 0)
        return true;
    ReportError();
    lua_pop(L, 1);
    return false;
}

bool CScriptManager::CheckStack()
{
    return lua_checkstack(GetState(), 1) != 0;
}

int LuaErrorCallback(lua_State* L)
{
    // L may be a coroutine of the state; the error value is on its stack.
    CScriptManager::ReportErrorOf(L);
    // The error value is still on top: returning it keeps it as the call's error result.
    return 1;
}

} // namespace Bellwright
