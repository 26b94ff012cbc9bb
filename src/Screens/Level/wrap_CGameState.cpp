/*
 * Exposes CGameState to Lua, with its nested CGameStateRecord type bound inside CGameState's
 * scope. In Lua the record is therefore reached as CGameState.CGameStateRecord. Scripts build a
 * state object from one string, then add, set, query and remove its entries, save or load it, and
 * prune entries by prefix. Registration is queued through AddScriptBinding at static
 * initialisation.
 */
#include "src/Screens/Level/CGameState.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Record = CGameState::CGameStateRecord;
using Text = const std::string&;

void RegisterGameState()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // SetState and RemoveState are overloaded in C++, so each overload is picked by a static_cast
    // to its exact member-function type. Each pair is bound under one script name, and luabind
    // chooses the overload from the arguments the script passes. For example, SetState(a, b) takes
    // the two-string form and SetState(a, b, c) the three-string form.
    luabind::module(L)[luabind::class_<CGameState>("CGameState")
                           .def(luabind::constructor<Text>())
                           .def("AddState", &CGameState::AddState)
                           .def("SetState", static_cast<void (CGameState::*)(Text, Text)>(&CGameState::SetState))
                           .def("SetState", static_cast<void (CGameState::*)(Text, Text, Text)>(&CGameState::SetState))
                           .def("HasState", &CGameState::HasState)
                           .def("GetState", &CGameState::GetState)
                           .def("RemoveState", static_cast<void (CGameState::*)(Text)>(&CGameState::RemoveState))
                           .def("RemoveState", static_cast<void (CGameState::*)(Text, Text)>(&CGameState::RemoveState))
                           .def("Clear", &CGameState::Clear)
                           .def("GetPath", &CGameState::GetPath)
                           .def("Save", &CGameState::Save)
                           .def("Load", &CGameState::Load)
                           .def("RemoveAllWithPrefix", &CGameState::RemoveAllWithPrefix)
                           .def("RemoveAllWithoutPrefix", &CGameState::RemoveAllWithoutPrefix)
                           .scope[luabind::class_<Record>("CGameStateRecord")
                                      .def(luabind::constructor<>())
                                      .def("AddValue", &Record::AddValue)
                                      .def("HasValue", &Record::HasValue)
                                      .def("GetSize", &Record::GetSize)
                                      .def("Get", &Record::Get)]];
}

// The flag exists only so that the AddScriptBinding call runs during static initialisation.
// RegisterGameState takes the GameState place in the binding order.
const bool s_registered = Bellwright::AddScriptBinding(&RegisterGameState, Bellwright::EScriptBindingOrder::GameState);

} // namespace
