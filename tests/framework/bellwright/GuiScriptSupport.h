#pragma once

#include "framework/services/ScriptBinding.h"

#include <functional>
#include <string>
#include <vector>

// Lua helpers of the GUI tests: a journal that scripts and C++ both write to, and reading script globals.

namespace gui_test
{

//! Entries in the order they happened; scripts write with TestNote(text).
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

//! Runs when a script calls TestNote, after the entry is written (e.g. to note what else holds then).
inline std::function<void(const std::string&)>& OnNote()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

inline void TestNote(const std::string& text)
{
    Journal().push_back(text);
    if (OnNote())
        OnNote()(text);
}

inline void RegisterTestNote()
{
    luabind::module(Bellwright::CScriptManager::Instance()->GetState())[luabind::def("TestNote", &TestNote)];
}

inline const bool s_testNoteRegistered = Bellwright::AddScriptBinding(&RegisterTestNote);

inline void RunLua(const std::string& code)
{
    Bellwright::CScriptManager::Instance()->RunString(code);
}

template <class T> T LuaGlobal(const std::string& name)
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    return luabind::object_cast<T>(luabind::globals(L)[name]);
}

inline bool LuaGlobalIsNil(const std::string& name)
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    return luabind::type(luabind::globals(L)[name]) == LUA_TNIL;
}

} // namespace gui_test
