/*
 * Connects a script-facing entity to one named sound track and layers entity pause and cyclic
 * restart on top of it. Two flags separate the entity's Stop/Go halt from a user's StopSound or
 * PauseSound, and Update and Go check both before restarting anything. Every call is a no-op
 * without a track.
 */
#include "framework/tarn/CSoundEntity.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/SEngineServices.h"

#include <algorithm>

namespace Bellwright
{

namespace
{

TarnFramework::CSoundTrack* FindSound(const TarnFramework::SEngineServices& services, const std::string& name)
{
    if (name.empty() || !services.audioManager)
        return nullptr;
    return services.audioManager->FindSound(name);
}

bool StreamPlays(const TarnFramework::CSoundTrack* track)
{
    return track && track->GetStream()->isPlaying();
}

} // namespace

// m_stoppedByUser starts true so neither Update nor Go starts a sound that Play has not yet been
// called for.
CSoundEntity::CSoundEntity(const std::string& name)
    : m_cyclic(false), m_pausedByStop(false), m_stoppedByUser(true), m_volume(1.0f), m_soundName(name),
      m_track(FindSound(*m_engine, name))
{
}

CSoundEntity::~CSoundEntity()
{
    if (m_track)
        m_track->Stop();
}

void CSoundEntity::Update(float)
{
    // The track is played without its own loop, so cycling is done here by restarting it whenever
    // the stream has stopped.
    if (m_track && !m_pausedByStop && !m_stoppedByUser && m_cyclic && !StreamPlays(m_track))
        m_track->Play(false);
}

void CSoundEntity::Stop()
{
    // Only a playing sound is halted and marked, so Go later resumes nothing that was already
    // silent.
    if (!StreamPlays(m_track))
        return;
    // Halted on the stream only: the track is not paused, so the next Play resumes from here.
    m_track->GetStream()->stop();
    m_pausedByStop = true;
}

void CSoundEntity::Go()
{
    if (!m_track || !m_pausedByStop || m_stoppedByUser)
        return;
    m_track->Play(false);
    m_pausedByStop = false;
}

void CSoundEntity::Play(bool cyclic)
{
    if (!m_track)
        return;
    // Play always passes false for the track's loop; the cyclic flag is kept on the entity
    // instead.
    m_track->Play(false);
    m_stoppedByUser = false;
    m_cyclic = cyclic;
}

void CSoundEntity::StopSound()
{
    if (!m_track)
        return;
    m_track->Stop();
    m_stoppedByUser = true;
}

void CSoundEntity::PauseSound()
{
    if (!m_track)
        return;
    m_track->Pause();
    m_stoppedByUser = true;
}

void CSoundEntity::SetVolume(float volume)
{
    // Compared before clamping: SetVolume(0) stores 0.001, and a later SetVolume(0) differs from
    // that and is applied again.
    if (volume == m_volume)
        return;
    m_volume = std::clamp(volume, kMinVolume, kMaxVolume);
    // The track multiplies in the sound volume itself at every update, so it follows the player's setting.
    if (m_track)
        m_track->SetVolume(m_volume);
}

void CSoundEntity::SetFadingRate(float rate)
{
    if (m_track)
        m_track->SetFadingRate(rate);
}

void CSoundEntity::SetFading(bool fading)
{
    if (m_track)
        m_track->SetFading(fading);
}

bool CSoundEntity::IsFading() const
{
    return m_track && m_track->IsFading();
}

float CSoundEntity::GetFadingRate() const
{
    return m_track ? m_track->GetFadingRate() : 1.0f;
}

bool CSoundEntity::IsPlaying() const
{
    return StreamPlays(m_track);
}

CSoundEntity* CreateSoundEntity(const std::string& name)
{
    auto* entity = new CSoundEntity(name);
    TarnFramework::AddToEntityManager(entity);
    return entity;
}

} // namespace Bellwright
