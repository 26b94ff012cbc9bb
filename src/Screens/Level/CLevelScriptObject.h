#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

class CGameObject;
class oakVector;
struct lua_State;

//! The script object of a level: the value that the level's script function returned, held by a reference in the
//! Lua registry. Every level callback is a method call on it, with the object itself as the first argument.
//!
//! Each call is guarded: a script error (a failing conversion included) is logged as "Lua error: " with the
//! message and shown in the console, and goes no further, so it never ends the program or escapes a destructor.
//! A callback that fails again with the message of its last failure is not reported again.
//! An empty object (none was given, or the level's function failed or returned nil) skips every callback, and so
//! does an object without a function under the callback's name: a level script defines only the callbacks it
//! wants. The first call of each missing callback is noted in the log; a value under a callback's name that is not
//! a function is reported as a script error, once.
class CLevelScriptObject
{
public:
    //! Empty.
    CLevelScriptObject();
    //! Releases the reference.
    ~CLevelScriptObject();
    CLevelScriptObject(const CLevelScriptObject&) = delete;
    CLevelScriptObject& operator=(const CLevelScriptObject&) = delete;

    //! Calls the global script function levelName with levelName and keeps what it returns (nil leaves the object
    //! empty). A failing call (a missing function included) is reported, leaves the object empty and returns false.
    //! An earlier value is released first.
    bool CreateByLevelFunction(const std::string& levelName);
    //! Takes the value on top of L's stack (popping it); nil leaves the object empty.
    void TakeFromStack(lua_State* L);
    //! Releases the value; the object is empty afterwards.
    void Release();
    bool IsEmpty() const;

    void Call(const char* method);
    void Call(const char* method, const std::string& text);
    void Call(const char* method, float number);
    //! A null object is passed as nil.
    void Call(const char* method, CGameObject* object);
    void Call(const char* method, const std::string& text, CGameObject* object);
    void Call(const char* method, const oakVector& first, const oakVector& second);

private:
    template <class... Args> void CallMethod(const char* method, const Args&... args);
    //! Pushes the function under method's name; false (nothing pushed) when there is none to call.
    bool PushMethod(lua_State* L, int handler, const char* method);

    lua_State* m_state; //!< not owned; null while empty
    int m_reference;    //!< the registry reference; LUA_NOREF while empty
    std::set<std::string, std::less<>> m_uncallable; //!< callbacks found missing or not callable, each noted once
    std::map<std::string, std::string> m_lastFailures; //!< callback name to the message of its last failure
};
