/*
 * Script-facing free functions. Sound and music calls go to the engine's audio manager. Delayed
 * script calls are queued on a timer. The game manager's global timer can be controlled. There is
 * also logging, localized strings, input, angle wrapping, spline keys, entity focus and
 * animations. Helpers in the anonymous namespace fetch the audio manager, the engine, the game
 * manager or the entity manager; the last three log an error naming the calling script function
 * when that service is absent. Callers then skip their work or return 0, false, an empty string or
 * (0, 0).
 */
#include "src/Base/GameManager/GameScriptFunctions.h"

#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/Timer/Timer.h"
#include "src/Screens/CScreenEx.h"
#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CApplication.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/tarn/CAnimationEffector.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/EntityGeometry.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"
#include "framework/services/CLocalization.h"
#include "framework/services/CScriptManager.h"
#include "engine/oakResourceManager.h"

#include <cmath>
#include <sstream>

namespace
{

//! 2 pi as a float.
constexpr float kFullTurn = 6.2831855f;
//! Beyond this the angle is first reduced with a remainder instead of turn by turn.
constexpr float kFarAngle = 1000.0f * kFullTurn;

TarnFramework::CAudioManager* Audio()
{
    // May be null. Callers then do nothing, and unlike the other helpers nothing is logged.
    return TarnFramework::EngineServices()->audioManager;
}

//! Null (logged) when the engine does not run.
OAK* Oak(const char* caller)
{
    TarnFramework::CEngine* engine = TarnFramework::CEngine::GetInstance();
    OAK* oak = engine ? engine->GetOAK() : nullptr;
    if (!oak)
        CGameLog::Instance()->Error(std::string(caller) + ": the engine does not run");
    return oak;
}

//! Null (logged) while no game manager exists.
CGameManager* Manager(const char* caller)
{
    CGameManager* manager = Bellwright::CSingleton<CGameManager>::Find();
    if (!manager)
        CGameLog::Instance()->Error(std::string(caller) + ": no game manager");
    return manager;
}

//! The timer a delayed call goes to: the given one, else the current screen's, else the global timer.
Timer* DelayTimer(Timer* timer, const char* caller)
{
    // Precedence: an explicit timer wins. Without one, a screen that is current takes the delay on
    // its own timer. With no current screen the global timer is used.
    if (timer)
        return timer;
    CGameManager* manager = Manager(caller);
    if (!manager)
        return nullptr;
    if (CScreenEx* screen = manager->GetCurrentScreen())
        return &screen->GetTimer();
    return manager->GetTimer();
}

void Delay(std::function<void()> callback, float delay, Timer* timer, const char* caller)
{
    // Without a timer, nothing is scheduled and only the missing-manager error is logged. The
    // label tags the action with the script function's name, e.g. "GameScriptFunctions:
    // TimerDoString".
    if (Timer* target = DelayTimer(timer, caller))
        target->Add(std::move(callback), delay, std::string("GameScriptFunctions: ") + caller);
}

void LogFromScript(const std::string& text)
{
    CGameLog::Instance()->Info("Lua: " + text);
}

TarnFramework::CEntityManager* Entities(CScreenEx* screen, const char* caller)
{
    if (!screen)
    {
        CGameLog::Instance()->Error(std::string(caller) + ": no screen given");
        return nullptr;
    }
    TarnFramework::CEntityManager* entities = TarnFramework::EngineServices()->entityManager;
    if (!entities)
        CGameLog::Instance()->Error(std::string(caller) + ": no entity manager");
    return entities;
}

} // namespace

// ---- Sound and music ----

void PlaySound(const std::string& name)
{
    if (TarnFramework::CAudioManager* audio = Audio())
        audio->PlaySound(name, false);
}

void PlaySoundCyclic(const std::string& name)
{
    if (TarnFramework::CAudioManager* audio = Audio())
        audio->PlaySound(name, true);
}

void StopSound(const std::string& name)
{
    if (TarnFramework::CAudioManager* audio = Audio())
        audio->StopSound(name);
}

void LoadSound(const std::string& name, const std::string& file)
{
    TarnFramework::CAudioManager* audio = Audio();
    // A name already loaded keeps its first file, so loading it again is a no-op. LoadMusic has no
    // such check.
    if (audio && !audio->FindSound(name))
        audio->LoadSound(name, file, 1.0f);
}

void LoadMusic(const std::string& name, const std::string& file)
{
    if (TarnFramework::CAudioManager* audio = Audio())
        audio->LoadMusic(name, file, 1.0f);
}

void PlayMusic(const std::string& name, bool fade)
{
    if (TarnFramework::CAudioManager* audio = Audio())
        audio->PlayMusic(name, fade);
}

void StopMusic(const std::string& name, bool fade)
{
    TarnFramework::CAudioManager* audio = Audio();
    if (!audio)
        return;
    // With fade the track fades out through StopMusic; without it the track is cut at once, as
    // TerminateMusic does.
    if (fade)
        audio->StopMusic(name, true);
    else
        audio->TerminateMusic(name);
}

void TerminateMusic(const std::string& name, bool /*unused*/)
{
    // The second argument is ignored: the track always stops at once, without fading.
    if (TarnFramework::CAudioManager* audio = Audio())
        audio->TerminateMusic(name);
}

void RestartMusic(const std::string& name)
{
    TarnFramework::CAudioManager* audio = Audio();
    if (!audio)
        return;
    // A known track is rewound and started at the current music volume before PlayMusic. An
    // unknown name skips the rewind but still goes to PlayMusic.
    if (TarnFramework::CMusicTrack* track = audio->FindMusic(name))
    {
        const TarnFramework::CTrack::StreamRef stream = track->GetStream();
        stream->reset();
        stream->setVolume(audio->GetMusicVolume());
        stream->play();
    }
    audio->PlayMusic(name, true);
}

void SetMusicFadeRate(const std::string& name, float rate)
{
    TarnFramework::CAudioManager* audio = Audio();
    if (TarnFramework::CMusicTrack* track = audio ? audio->FindMusic(name) : nullptr)
        track->SetFadingRate(rate);
}

std::string GetCurrentMusicTrackName()
{
    TarnFramework::CAudioManager* audio = Audio();
    return audio ? audio->GetCurrentMusicName() : std::string();
}

float GetCurrentMusicTrackDuration()
{
    TarnFramework::CAudioManager* audio = Audio();
    const std::string name = audio ? audio->GetCurrentMusicName() : std::string();
    // A non-empty name can only come from a non-null audio manager, so audio is valid here.
    TarnFramework::CMusicTrack* track = name.empty() ? nullptr : audio->FindMusic(name);
    if (!track)
        return 0.0f;
    const TarnFramework::CTrack::StreamRef stream = track->GetStream();
    const int rate = stream->getSampleRate();
    // Duration in seconds is the stream's length over its sample rate, e.g. 441000 at 44100 gives
    // 10. A rate of 0 or less gives 0 instead of a division by zero.
    return rate > 0 ? static_cast<float>(stream->getLength()) / static_cast<float>(rate) : 0.0f;
}

// ---- Delayed calls ----

void DelayScriptFunctionCall(const std::string& functionName, float delay, Timer* timer)
{
    // The name is captured by value and only resolved to a script function when the timer fires.
    Delay([functionName] { Bellwright::CScriptManager::Instance()->CallFunction(functionName); }, delay, timer,
          "Timer");
}

void DelayScriptDoString(const std::string& code, float delay, Timer* timer)
{
    Delay([code] { Bellwright::CScriptManager::Instance()->RunString(code); }, delay, timer, "TimerDoString");
}

void DelayGlobalScriptDoString(const std::string& code, float delay)
{
    // Unlike TimerDoString, this never uses the current screen's timer.
    if (CGameManager* manager = Manager("GTimerDoString"))
        Delay([code] { Bellwright::CScriptManager::Instance()->RunString(code); }, delay, manager->GetTimer(),
              "GTimerDoString");
}

void GTimerPause()
{
    // The flag only stops the per-frame advance; queued actions stay and resume on GTimerContinue.
    if (CGameManager* manager = Manager("GTimerPause"))
        manager->GetTimer()->m_paused = true;
}

void GTimerContinue()
{
    if (CGameManager* manager = Manager("GTimerContinue"))
        manager->GetTimer()->m_paused = false;
}

bool GTimerPaused()
{
    CGameManager* manager = Manager("GTimerPaused");
    return manager && manager->GetTimer()->m_paused;
}

void GTimerClear()
{
    if (CGameManager* manager = Manager("GTimerClear"))
        manager->GetTimer()->Clear();
}

// ---- Log and text ----

void Log(const std::string& text)
{
    LogFromScript(text);
}

void LogInt(int value)
{
    LogFromScript(std::to_string(value));
}

void LogFloat(float value)
{
    // Default stream formatting, six significant digits: 3.14159265 logs as "3.14159".
    std::ostringstream text;
    text << value;
    LogFromScript(text.str());
}

std::string GetString(const std::string& key)
{
    return CLocalization::Instance()->GetString(key);
}

// ---- Input, focus, geometry ----

bool Input_GetKeyState(int key)
{
    OAK* oak = Oak("Input_GetKeyState");
    // False while the engine does not run.
    return oak && oak->Input_GetKeyState(key);
}

oakVector GetMousePos()
{
    // The position stays (0, 0) when the engine does not run.
    oakVector position(0.0f, 0.0f);
    if (OAK* oak = Oak("GetMousePos"))
        oak->Input_GetMousePos(&position.x, &position.y);
    return position;
}

float fix_angle(float angle)
{
    // NaN and infinities have no equivalent angle; they become 0 with a warning.
    if (!std::isfinite(angle))
    {
        CGameLog::Instance()->Warning("fix_angle: " + ToString(angle) + " is no angle; 0 instead");
        return 0.0f;
    }
    // Far from 0, adding or taking 2 pi no longer changes a float: the remainder comes first.
    if (std::fabs(angle) > kFarAngle)
        angle = std::fmod(angle, kFullTurn);
    // The result lies in [0, 2 pi). For example, -1 becomes 5.2831855, and 7 becomes 0.7168145.
    while (angle < 0.0f)
        angle += kFullTurn;
    while (angle >= kFullTurn)
        angle -= kFullTurn;
    return angle;
}

void MakePositionKeysBySpline(TarnFramework::CAnimationEffector* effector, const oakVector& p0, const oakVector& p1,
                              const oakVector& p2, const oakVector& p3, unsigned count, float duration, float start)
{
    // With no steps, a single key at p0, at time start, replaces the spline.
    if (effector && count == 0)
    {
        effector->SetKey(TarnFramework::CAnimationEffector::CHANNEL_X, start, p0.x);
        effector->SetKey(TarnFramework::CAnimationEffector::CHANNEL_Y, start, p0.y);
        return;
    }
    // Counts above kMaxSplineSteps are passed as -1 rather than narrowed to int; smaller counts
    // pass unchanged.
    const int steps = count > static_cast<unsigned>(TarnFramework::kMaxSplineSteps) ? -1 : static_cast<int>(count);
    TarnFramework::MakePositionKeysBySpline(effector, p0, p1, p2, p3, steps, duration, start);
}

void SetFocusTo(CScreenEx* screen)
{
    // A null screen is logged and given no focus.
    if (TarnFramework::CEntityManager* entities = Entities(screen, "SetFocusTo"))
        entities->SetFocusTo(screen);
}

void ReleaseFocus(CScreenEx* screen)
{
    if (TarnFramework::CEntityManager* entities = Entities(screen, "ReleaseFocus"))
        entities->ReleaseFocus(screen);
}

// ---- Engine and animations ----

TarnFramework::CEngine* GetEngine()
{
    return TarnFramework::CEngine::GetInstance();
}

oakAnimation* GetAnimation(const std::string& name)
{
    oakResourceManager* resources = TarnFramework::EngineServices()->resourceManager;
    oakAnimation* animation = resources ? resources->GetAnimation(name.c_str()) : nullptr;
    // A missing resource is logged and returned as null.
    if (!animation)
        CGameLog::Instance()->Warning("GetAnimation: no animation resource \"" + name + "\"");
    return animation;
}

Bellwright::CAnimation* CreateAnimation(const std::string& texture, float x, float y, float w, float h, int frames,
                                        float fps)
{
    // Arguments are reordered for the constructor: frames and fps come before the rectangle. The
    // texture lookup lower-cases the name and falls back from .png to .dds. An empty handle still
    // yields an animation.
    return new Bellwright::CAnimation(CGameManager::GetTextureByName(texture), frames, fps, x, y, w, h);
}

bool IsDebugMode()
{
    // Fixed answers for scripts: never debug mode.
    return false;
}

bool IsBuildForCustomerMode()
{
    // Always the customer build.
    return true;
}
