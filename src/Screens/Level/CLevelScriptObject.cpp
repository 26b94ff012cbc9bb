#include "src/Screens/Level/CLevelScriptObject.h"

#include "src/Screens/Level/PlayField/CGameObject.h"

#include "framework/services/CGameLog.h"
#include "framework/services/ScriptBinding.h"

#include <exception>
#include <string_view>

namespace
{

using Bellwright::CScriptManager;

//! Protected: calls the global function named by argument 1 with argument 2 and returns its first result.
int CallLevelFunction(lua_State* L)
{
    lua_getglobal(L, lua_tostring(L, 1));
    if (!lua_isfunction(L, -1))
        return luaL_error(L, "the level's script defines no function \"%s\"", lua_tostring(L, 1));
    lua_pushvalue(L, 2);
    lua_call(L, 1, 1);
    return 1;
}

//! Protected: the value under the name (argument 2) of the object (argument 1). Indexing may run metamethods, or
//! fail for a value that cannot be indexed.
int GetMethod(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

//! Reports the failure of a protected call whose error was not reported yet, and pops the message.
void ReportAndPop(lua_State* L)
{
    CScriptManager::Instance()->ReportError();
    lua_pop(L, 1);
}

void Push(lua_State* L, float number)
{
    lua_pushnumber(L, number);
}

void Push(lua_State* L, const std::string& text)
{
    lua_pushlstring(L, text.data(), text.size());
}

//! Pushes the object's script value; null is nil.
void Push(lua_State* L, CGameObject* object)
{
    luabind::object(L, object).push(L);
}

void Push(lua_State* L, const oakVector& vector)
{
    luabind::object(L, vector).push(L);
}

//! Restores the stack's height when the call ends, however it ends.
class CStackGuard
{
public:
    explicit CStackGuard(lua_State* L) : m_state(L), m_top(lua_gettop(L)) {}
    ~CStackGuard() { lua_settop(m_state, m_top); }
    CStackGuard(const CStackGuard&) = delete;
    CStackGuard& operator=(const CStackGuard&) = delete;

private:
    lua_State* m_state;
    int m_top;
};

} // namespace

CLevelScriptObject::CLevelScriptObject() : m_state(nullptr), m_reference(LUA_NOREF) {}

CLevelScriptObject::~CLevelScriptObject()
{
    Release();
}

bool CLevelScriptObject::CreateByLevelFunction(const std::string& levelName)
{
    Release();
    lua_State* L = CScriptManager::Instance()->GetState();
    CStackGuard guard(L);
    const Bellwright::CScriptCallWatch watch(L);
    lua_pushcfunction(L, &Bellwright::LuaErrorCallback);
    const int handler = lua_gettop(L);
    lua_pushcfunction(L, &CallLevelFunction);
    Push(L, levelName);
    Push(L, levelName);
    // The handler has reported a failure; nothing is kept then.
    if (lua_pcall(L, 2, 1, handler) != 0)
        return false;
    TakeFromStack(L);
    return true;
}

void CLevelScriptObject::TakeFromStack(lua_State* L)
{
    Release();
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        return;
    }
    m_state = L;
    m_reference = luaL_ref(L, LUA_REGISTRYINDEX);
}

void CLevelScriptObject::Release()
{
    if (m_state)
        luaL_unref(m_state, LUA_REGISTRYINDEX, m_reference);
    m_state = nullptr;
    m_reference = LUA_NOREF;
    m_uncallable.clear();
    m_lastFailures.clear();
}

bool CLevelScriptObject::IsEmpty() const
{
    return m_state == nullptr;
}

template <class... Args> void CLevelScriptObject::CallMethod(const char* method, const Args&... args)
{
    if (IsEmpty())
        return;
    lua_State* L = m_state;
    CStackGuard guard(L);
    const Bellwright::CScriptCallWatch watch(L);
    lua_pushcfunction(L, &Bellwright::LuaErrorCallback);
    const int handler = lua_gettop(L);

    if (!PushMethod(L, handler, method))
        return;

    lua_rawgeti(L, LUA_REGISTRYINDEX, m_reference);
    try
    {
        (Push(L, args), ...);
    }
    catch (const std::exception& error)
    {
        // An argument the binding library cannot hand to scripts (its class is not bound).
        Push(L, std::string("Failed to pass the arguments of \"") + method + "\": " + error.what());
        ReportAndPop(L);
        return;
    }
    // Reported here rather than by the handler: a callback that fails every frame with the same message would
    // otherwise fill the log and keep reopening the console, wiping what the user types there.
    if (lua_pcall(L, 1 + static_cast<int>(sizeof...(Args)), 0, 0) == 0)
        return;
    const char* text = lua_tostring(L, -1);
    std::string& last = m_lastFailures[method];
    if (text && last == text)
        return;
    last = text ? text : "";
    ReportAndPop(L);
}

bool CLevelScriptObject::PushMethod(lua_State* L, int handler, const char* method)
{
    lua_pushcfunction(L, &GetMethod);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_reference);
    lua_pushstring(L, method);
    if (lua_pcall(L, 2, 1, handler) != 0)
        return false;
    if (lua_isfunction(L, -1))
        return true;
    // Callbacks such as "OnUpdate" come every frame: each is noted only the first time.
    if (m_uncallable.find(std::string_view(method)) == m_uncallable.end())
    {
        m_uncallable.emplace(method);
        if (lua_isnil(L, -1))
        {
            CGameLog::Instance()->Info(std::string("The level's script object has no \"") + method +
                                       "\"; the callback is skipped");
        }
        else
        {
            Push(L, std::string("the level's callback \"") + method + "\" is a " + luaL_typename(L, -1) +
                        ", not a function");
            ReportAndPop(L);
        }
    }
    lua_pop(L, 1);
    return false;
}

void CLevelScriptObject::Call(const char* method)
{
    CallMethod(method);
}

void CLevelScriptObject::Call(const char* method, const std::string& text)
{
    CallMethod(method, text);
}

void CLevelScriptObject::Call(const char* method, float number)
{
    CallMethod(method, number);
}

void CLevelScriptObject::Call(const char* method, CGameObject* object)
{
    CallMethod(method, object);
}

void CLevelScriptObject::Call(const char* method, const std::string& text, CGameObject* object)
{
    CallMethod(method, text, object);
}

void CLevelScriptObject::Call(const char* method, const oakVector& first, const oakVector& second)
{
    CallMethod(method, first, second);
}
