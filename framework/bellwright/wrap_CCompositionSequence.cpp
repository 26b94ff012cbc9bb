/*
 * Exposes the composition sequence class to Lua under the name CompositionSequence, with its
 * playback, timing, element and end-of-run controls, plus a CreateCompositionSequence factory.
 * RegisterCompositionSequence builds the binding against the script manager's state. It is handed
 * to AddScriptBinding with its order value when s_registered is initialized. Two free functions
 * stand in for the overloaded Rewind, so Lua can call it with either a time or a flag.
 */
#include "framework/bellwright/CCompositionSequence.h"
#include "framework/services/ScriptBinding.h"

// Explicit instantiation of PushScriptArgument for sequence pointers, so this translation unit
// emits that function for other code to link against.
template void Bellwright::PushScriptArgument<Bellwright::CCompositionSequence*>(lua_State*,
                                                                                Bellwright::CCompositionSequence*);

namespace
{

using Bellwright::CCompositionElement;
using Bellwright::CCompositionSequence;
using Bellwright::CRenderClipper;

// Through the virtual operations, so a class deriving from the sequence is reached by its override.

void RewindTo(CCompositionSequence& sequence, float t)
{
    static_cast<CCompositionElement&>(sequence).Rewind(t);
}

void RewindToEnd(CCompositionSequence& sequence, bool toEnd)
{
    static_cast<CCompositionElement&>(sequence).Rewind(toEnd);
}

void RegisterCompositionSequence()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // Both Rewind entries share one Lua name, and luabind chooses between them by the argument's
    // Lua type: Rewind(0.5) reaches RewindTo and Rewind(true) reaches RewindToEnd. Listing the
    // element and clipper bases lets scripts call their methods on a sequence too.
    luabind::module(L)[luabind::class_<CCompositionSequence, luabind::bases<CCompositionElement, CRenderClipper>>(
                           "CompositionSequence")
                           .def("Play", &CCompositionSequence::Play)
                           .def("PlayAt", &CCompositionSequence::PlayAt)
                           .def("AddElement", &CCompositionSequence::AddElement)
                           .def("RemoveElement", &CCompositionSequence::RemoveElement)
                           .def("RegisterParentInfo", &CCompositionSequence::RegisterParentInfo)
                           .def("GetDuration", &CCompositionSequence::GetDuration)
                           .def("SetDuration", &CCompositionSequence::SetDuration)
                           .def("GetSpeed", &CCompositionSequence::GetSpeed)
                           .def("SetSpeed", &CCompositionSequence::SetSpeed)
                           .def("IsCyclic", &CCompositionSequence::IsCyclic)
                           .def("SetCyclic", &CCompositionSequence::SetCyclic)
                           .def("Rewind", &RewindTo)
                           .def("Rewind", &RewindToEnd)
                           .def("DestroysOnEnd", &CCompositionSequence::DestroysOnEnd)
                           .def("SetDestroysOnEnd", &CCompositionSequence::SetDestroysOnEnd)
                           .def("Pause", &CCompositionSequence::Pause)
                           .def("Resume", &CCompositionSequence::Resume)
                           .def("SetConsiderParentOpacity", &CCompositionSequence::SetConsiderParentOpacity)
                           .def("GetCurrentTime", &CCompositionSequence::GetCurrentTime)
                           .def("SetEndAction", &CCompositionSequence::SetEndAction)
                           .def("GetElementByName", &CCompositionSequence::GetElementByName),
                       luabind::def("CreateCompositionSequence", &Bellwright::CreateCompositionSequence)];
}

// Only the call matters: the flag makes registration run while this file's globals are
// initialized.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterCompositionSequence, Bellwright::EScriptBindingOrder::CompositionSequence);

} // namespace
