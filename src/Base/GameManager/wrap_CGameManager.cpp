/*
 * Registers, in one luabind module, the engine value types, a string list, the CGameManager script
 * class and the global script functions. The small adapters in the anonymous namespace cover what
 * cannot be bound directly: bounds-checked list access, overloads that let scripts leave out the
 * timer, and one wrapper for each form of the overloaded angle method. The registration function
 * is handed to AddScriptBinding during static initialization under the GameManager order slot, and
 * it fetches the script manager's Lua state only when it is called.
 */
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/GameScriptFunctions.h"
#include "src/Base/GameManager/SPlayer.h"
#include "src/Base/Timer/Timer.h"
#include "src/Screens/CScreenEx.h"
#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/tarn/CAnimationEffector.h"
#include "framework/tarn/CEngine.h"
#include "framework/tarn/CSpriteEntity.h"
#include "framework/services/PathUtils.h"
#include "framework/services/ScriptBinding.h"
#include "framework/services/TextUtils.h"
#include "engine/oakParticleSystem.h"
#include "engine/oakRect.h"
#include "engine/oakVector.h"

#include <luabind/dependency_policy.hpp>

#include <stdexcept>
#include <string>
#include <vector>

// The game manager's script class, the engine types the scripts use beside it, and the global script functions
// (GameScriptFunctions.h), all in one registration.

namespace
{

using StringList = std::vector<std::string>;

CGameManager* GetGameManager()
{
    // Scripts reach the manager only through this singleton instance.
    return Bellwright::CSingleton<CGameManager>::Instance();
}

StringList ExplodeText(const std::string& text, const std::string& delimiters)
{
    // The arguments are swapped: scripts pass the text first, while ExplodeString takes the
    // delimiters first.
    return ExplodeString(delimiters, text);
}

//! An index outside the list is a script error, reported as every other.
std::size_t CheckedIndex(const StringList& list, int index)
{
    // Indices are zero-based: index 3 in a list of 3 throws "vector_string: index 3 outside a list
    // of 3".
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw std::out_of_range("vector_string: index " + std::to_string(index) + " outside a list of " +
                                std::to_string(list.size()));
    return static_cast<std::size_t>(index);
}

void PushBack(StringList& list, const std::string& text)
{
    list.push_back(text);
}

std::string Get(const StringList& list, int index)
{
    return list[CheckedIndex(list, index)];
}

// The size is narrowed to int to match the int indices that scripts pass.
int Size(const StringList& list)
{
    return static_cast<int>(list.size());
}

void Erase(StringList& list, int index)
{
    // Later elements move down by one, so indices taken before the erase shift.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(list, index)));
}

float OwnAngle(const oakVector& vector)
{
    // Two named wrappers turn the overloaded oakVector::Angle into two bindings that luabind tells
    // apart by the number of arguments.
    return vector.Angle();
}

float AngleTo(const oakVector& vector, const oakVector* other)
{
    return vector.Angle(other);
}

// Scripts may leave out a trailing nil timer.
void DelayCallOnCurrentTimer(const std::string& functionName, float delay)
{
    DelayScriptFunctionCall(functionName, delay, nullptr);
}

void DelayDoStringOnCurrentTimer(const std::string& code, float delay)
{
    DelayScriptDoString(code, delay, nullptr);
}

luabind::scope BindEngineTypes()
{
    using luabind::class_;
    using luabind::constructor;
    using luabind::other;
    using luabind::self;
    // Each class_ is a luabind scope, and the comma operator joins them into one scope for the
    // module.
    return class_<oakParticleSystemInfo>("oakParticleSystemInfo")
               .def_readwrite("fDirection", &oakParticleSystemInfo::fDirection),
           class_<oakParticleSystem>("oakParticleSystem")
               .def("Fire", &oakParticleSystem::Fire)
               .def("Stop", &oakParticleSystem::Stop)
               .def_readwrite("info", &oakParticleSystem::info),
           class_<TarnFramework::CSpriteEntity>("SpriteEntity"),
           class_<oakRect>("Rect")
               .def(constructor<>())
               .def(constructor<float, float, float, float>())
               .def_readwrite("x1", &oakRect::x1)
               .def_readwrite("y1", &oakRect::y1)
               .def_readwrite("x2", &oakRect::x2)
               .def_readwrite("y2", &oakRect::y2),
           class_<oakVector>("Vector")
               .def(constructor<>())
               .def(constructor<float, float>())
               .def_readwrite("x", &oakVector::x)
               .def_readwrite("y", &oakVector::y)
               .def("Length", &oakVector::Length)
               // The vector turned in place; the result keeps it alive.
               .def("Rotate", &oakVector::Rotate, luabind::dependency(luabind::result, _1))
               .def("Angle", &OwnAngle)
               .def("Angle", &AngleTo)
               .def(-self)
               .def(self + other<const oakVector&>())
               .def(self - other<const oakVector&>())
               .def(self * float())
               .def(self / float())
               .def(self == other<const oakVector&>()),
           class_<TarnFramework::CEngine>("Engine")
               .def("SetCursor", &TarnFramework::CEngine::SetCursor)
               .def("GetCursor", &TarnFramework::CEngine::GetCursor),
           class_<StringList>("vector_string")
               .def("push_back", &PushBack)
               .def("get", &Get)
               .def("size", &Size)
               .def("erase", &Erase);
}

luabind::scope BindGameManager()
{
    // Binding CScreenController as the base lets the methods bound for it also reach the manager.
    return luabind::class_<CGameManager, CScreenController>("CGameManager")
        .def("GetPlayer", &CGameManager::GetPlayer)
        .def("GetCurrPlayer", &CGameManager::GetCurrPlayer)
        .def("SetCurrPlayer", &CGameManager::SetCurrPlayer)
        .def("AddPlayer", &CGameManager::AddPlayer)
        .def("DeletePlayer", &CGameManager::DeletePlayer)
        .def("GetLastPlayer", &CGameManager::GetLastPlayer)
        .def("GetProfilesCount", &CGameManager::GetProfilesCount)
        .def("SavePlayers", &CGameManager::SavePlayers)
        .def("GetMusicVolume", &CGameManager::GetMusicVolume)
        .def("SetMusicVolume", &CGameManager::SetMusicVolume)
        .def("GetSoundVolume", &CGameManager::GetSoundVolume)
        .def("SetSoundVolume", &CGameManager::SetSoundVolume)
        .def("SetFullScreen", &CGameManager::SetFullScreen)
        .def("GetFullScreen", &CGameManager::GetFullScreen)
        .def("GetShowCustomCursor", &CGameManager::GetShowCustomCursor)
        .def("SetShowCustomCursor", &CGameManager::SetShowCustomCursor)
        .def("IsDebugTasksMode", &CGameManager::IsDebugTasksMode)
        .property("last_players_load_result_", &CGameManager::GetLastPlayersLoadResult,
                  &CGameManager::SetLastPlayersLoadResult);
}

luabind::scope BindSoundFunctions()
{
    using luabind::def;
    // Each script name maps one-to-one to the function of the same name in GameScriptFunctions.h.
    return def("PlaySound", &PlaySound), def("PlaySoundCyclic", &PlaySoundCyclic), def("StopSound", &StopSound),
           def("LoadSound", &LoadSound), def("LoadMusic", &LoadMusic), def("PlayMusic", &PlayMusic),
           def("StopMusic", &StopMusic), def("TerminateMusic", &TerminateMusic), def("RestartMusic", &RestartMusic),
           def("SetMusicFadeRate", &SetMusicFadeRate), def("GetCurrentMusicTrackName", &GetCurrentMusicTrackName),
           def("GetCurrentMusicTrackDuration", &GetCurrentMusicTrackDuration);
}

luabind::scope BindTimerFunctions()
{
    using luabind::def;
    // "Timer" takes over the global name of the timer class bound earlier; timer objects keep their methods.
    return def("Timer", &DelayScriptFunctionCall), def("Timer", &DelayCallOnCurrentTimer),
           def("TimerDoString", &DelayScriptDoString), def("TimerDoString", &DelayDoStringOnCurrentTimer),
           def("GTimerDoString", &DelayGlobalScriptDoString), def("GTimerPause", &GTimerPause),
           def("GTimerContinue", &GTimerContinue), def("GTimerPaused", &GTimerPaused),
           def("GTimerClear", &GTimerClear);
}

luabind::scope BindOtherFunctions()
{
    using luabind::def;
    return def("Log", &Log), def("LogInt", &LogInt), def("LogFloat", &LogFloat), def("GetString", &GetString),
           def("ExplodeString", &ExplodeText), def("ExtractFilePath", &ExtractFilePath),
           def("ExtractFileName", &ExtractFileName), def("ExtractFileExtention", &ExtractFileExtention),
           def("Input_GetKeyState", &Input_GetKeyState), def("GetMousePos", &GetMousePos),
           def("fix_angle", &fix_angle), def("MakePositionKeysBySpline", &MakePositionKeysBySpline),
           def("SetFocusTo", &SetFocusTo), def("ReleaseFocus", &ReleaseFocus),
           def("GetGameManager", &GetGameManager), def("GetEngine", &GetEngine),
           def("GetAnimation", &GetAnimation),
           def("CreateAnimation", &CreateAnimation,
               luabind::adopt<Bellwright::CScriptOwned<Bellwright::CAnimation>>(luabind::result)),
           def("IsDebugMode", &IsDebugMode), def("IsBuildForCustomerMode", &IsBuildForCustomerMode);
}

void RegisterGameManagerBindings()
{
    // The state is fetched only when the registration runs, not during static initialization.
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[BindEngineTypes(), BindGameManager(), BindSoundFunctions(), BindTimerFunctions(),
                       BindOtherFunctions()];
}

// The bool only holds AddScriptBinding's result; initializing it is what makes the call happen
// before main.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterGameManagerBindings, Bellwright::EScriptBindingOrder::GameManager);

} // namespace
