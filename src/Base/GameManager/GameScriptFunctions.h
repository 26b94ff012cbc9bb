#pragma once

#include "engine/oakVector.h"

#include <string>

// The global functions the scripts call for sound and music, delayed calls, the global timer, logging, localized
// text, input, focus and animations. Each one checks what it is given: a name that finds nothing, a missing
// screen or a null object is logged and the call does nothing. Bound in wrap_CGameManager.cpp.

class oakAnimation;
class CScreenEx;
class Timer;

namespace Bellwright
{
class CAnimation;
}
namespace TarnFramework
{
class CAnimationEffector;
class CEngine;
} // namespace TarnFramework

// ---- Sound and music (nothing without an audio device) ----

void PlaySound(const std::string& name);
void PlaySoundCyclic(const std::string& name);
void StopSound(const std::string& name);
//! A name already loaded keeps its first file.
void LoadSound(const std::string& name, const std::string& file);
//! Always adds a track, also under a name already loaded (lookups find the first).
void LoadMusic(const std::string& name, const std::string& file);
void PlayMusic(const std::string& name, bool fade);
//! With fade the track fades out; without, it stops and rewinds at once.
void StopMusic(const std::string& name, bool fade);
void TerminateMusic(const std::string& name, bool unused);
//! The named track starts again from its beginning at the music volume, then fades in as the current music.
void RestartMusic(const std::string& name);
void SetMusicFadeRate(const std::string& name, float rate);
std::string GetCurrentMusicTrackName();
//! Seconds of the current music track at its own sample rate; 0 without current music.
float GetCurrentMusicTrackDuration();

// ---- Delayed calls ----

//! Calls the global script function once, delay seconds of timer's time later. A null timer means the current
//! screen's timer, or the global timer while no screen is current.
void DelayScriptFunctionCall(const std::string& functionName, float delay, Timer* timer);
//! The same, running code as a script chunk.
void DelayScriptDoString(const std::string& code, float delay, Timer* timer);
//! Runs code on the global timer.
void DelayGlobalScriptDoString(const std::string& code, float delay);

void GTimerPause();
void GTimerContinue();
bool GTimerPaused();
void GTimerClear();

// ---- Log and text ----

//! Each writes "Lua: " and the value to the game log.
void Log(const std::string& text);
void LogInt(int value);
void LogFloat(float value);
std::string GetString(const std::string& key);

// ---- Input, focus, geometry ----

bool Input_GetKeyState(int key);
//! Window pixels; (0, 0) before the engine runs.
oakVector GetMousePos();
//! The angle brought into [0, 2 pi); an infinite or undefined angle is logged and gives 0.
float fix_angle(float angle);
//! A cubic Bezier path from p0 to p2 (p1 the control point near the start, p3 the one near the end) as count + 1
//! X and Y keys of the effector from start to start + duration. Count 0 writes one pair of keys at p0.
void MakePositionKeysBySpline(TarnFramework::CAnimationEffector* effector, const oakVector& p0, const oakVector& p1,
                              const oakVector& p2, const oakVector& p3, unsigned count, float duration, float start);
void SetFocusTo(CScreenEx* screen);
void ReleaseFocus(CScreenEx* screen);

// ---- Engine and animations ----

//! The application as the engine owner; null when none runs.
TarnFramework::CEngine* GetEngine();
//! The resource script's animation of that name; null (logged) when there is none.
oakAnimation* GetAnimation(const std::string& name);
//! A new animation of frames frames at fps over the texture named (see CGameManager::GetTextureByName); frame 0
//! is the rectangle x, y, w, h. A texture that cannot be found gives an animation over no texture. The caller
//! owns the result.
Bellwright::CAnimation* CreateAnimation(const std::string& texture, float x, float y, float w, float h, int frames,
                                        float fps);

bool IsDebugMode();
bool IsBuildForCustomerMode();
