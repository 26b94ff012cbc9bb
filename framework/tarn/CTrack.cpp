/*
 * Shared volume and fade logic of every track: derived tracks implement Update and ApplyVolume on
 * top of StepFade and SetStreamVolume, while the setters clamp values into the ranges the fields
 * promise.
 */
#include "framework/tarn/CTrack.h"

#include "framework/tarn/CAudioManager.h"
#include "framework/services/ScriptNumberCheck.h"

#include <algorithm>
#include <cmath>

namespace TarnFramework
{

// Raised by each constructor and lowered by each destructor, so detached tracks still count until
// deleted.
int CTrack::s_liveCount = 0;

CTrack::CTrack(const std::string& name, const StreamRef& stream, CAudioManager* manager)
    : m_name(name), m_manager(manager), m_stream(stream)
{
    ++s_liveCount;
}

CTrack::~CTrack()
{
    --s_liveCount;
}

void CTrack::SetVolume(float volume)
{
    // A non-finite value is refused and the old volume stays.
    if (!Bellwright::IsFiniteSetting(volume, "set the volume of a track"))
        return;
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

void CTrack::SetFadeLevel(float level)
{
    m_fadeLevel = std::clamp(level, kMinFadeLevel, kMaxFadeLevel);
}

void CTrack::SetFadingRate(float rate)
{
    if (!Bellwright::IsFiniteSetting(rate, "set the fading rate of a track"))
        return;
    // A rate of 0 becomes 0.01, so a running fade still moves.
    m_fadingRate = std::max(rate, kMinFadingRate);
}

void CTrack::Pause()
{
    if (m_paused)
        return;
    m_paused = true;
    m_stream->stop();
}

void CTrack::Detach()
{
    StopAndRewind();
    m_fadeIn = false;
    m_fadeOut = false;
    m_manager = nullptr;
}

void CTrack::SetStreamVolume(float groupVolume)
{
    // Rounds down to hundredths: 0.8 x 0.999 x 1 = 0.7992 gives 0.79, and full volume gives 0.99
    // because the fade level tops out at 0.999.
    m_stream->setVolume(std::floor(m_volume * m_fadeLevel * groupVolume * 100.0f) / 100.0f);
}

void CTrack::StepFade(float dt)
{
    // m_manager is used unchecked, so this must not run on a detached track; with speed 1, rate 1
    // and dt 0.1, a level of 0.95 reaches 0.999 and ends the fade-in in one call.
    const float step = m_manager->GetFadeSpeed() * m_fadingRate * dt;
    if (m_fadeIn)
    {
        if (m_fadeLevel < kMaxFadeLevel)
            m_fadeLevel = std::min(m_fadeLevel + step, kMaxFadeLevel);
        if (m_fadeLevel >= kMaxFadeLevel)
            m_fadeIn = false;
    }
    if (m_fadeOut)
    {
        if (m_fadeLevel > kMinFadeLevel)
            m_fadeLevel = std::max(m_fadeLevel - step, kMinFadeLevel);
        if (m_fadeLevel <= kMinFadeLevel)
        {
            StopAndRewind();
            m_fadeOut = false;
        }
    }
    ApplyVolume();
}

void CTrack::StopOrFadeOut()
{
    if (m_fading)
    {
        m_fadeIn = false;
        m_fadeOut = true;
    }
    else
    {
        StopAndRewind();
    }
}

void CTrack::StartFadeInUnlessPaused()
{
    if (m_paused)
        return;
    m_fadeIn = true;
    m_fadeOut = false;
}

void CTrack::StopAndRewind()
{
    m_stream->stop();
    m_stream->reset();
}

} // namespace TarnFramework
