/*
 * Connects a script-facing entity to one named music track held by the audio manager, forwarding
 * play, stop, pause, volume and fading requests to it. Every call does nothing, or returns a
 * default, when the lookup at construction found no track.
 */
#include "framework/tarn/CMusicEntity.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/SEngineServices.h"

namespace Bellwright
{

namespace
{

TarnFramework::CMusicTrack* FindMusic(const TarnFramework::SEngineServices& services, const std::string& name)
{
    // An empty name or a missing audio manager gives a null track without asking the manager.
    if (name.empty() || !services.audioManager)
        return nullptr;
    return services.audioManager->FindMusic(name);
}

} // namespace

// m_engine belongs to the base entity, which is already constructed when this initializer runs.
CMusicEntity::CMusicEntity(const std::string& name) : m_musicName(name), m_track(FindMusic(*m_engine, name)) {}

CMusicEntity::~CMusicEntity()
{
    if (!m_track)
        return;
    // Fading is switched off first because Stop only fades out when fading is on; without this the
    // track would keep playing after the entity is gone.
    m_track->SetFading(false);
    m_track->Stop();
}

void CMusicEntity::PlayMusic(bool fade)
{
    if (!m_track)
        return;
    // The flag is set on the shared track before Play, since the track's Play reads it to choose
    // between a fade-in and a full-level start.
    m_track->SetFading(fade);
    m_track->Play();
}

void CMusicEntity::StopMusic(bool fade)
{
    if (!m_track)
        return;
    m_track->SetFading(fade);
    m_track->Stop();
}

void CMusicEntity::PauseMusic()
{
    if (m_track)
        m_track->Pause();
}

void CMusicEntity::SetVolume(float volume)
{
    if (m_track)
        m_track->SetVolume(volume);
}

void CMusicEntity::SetFadingRate(float rate)
{
    if (m_track)
        m_track->SetFadingRate(rate);
}

float CMusicEntity::GetFadingRate() const
{
    return m_track ? m_track->GetFadingRate() : 1.0f;
}

bool CMusicEntity::IsFading() const
{
    return m_track && m_track->IsFading();
}

bool CMusicEntity::IsPlaying() const
{
    // Reads the stream's own state, not any flag kept by the entity.
    return m_track && m_track->GetStream()->isPlaying();
}

CMusicEntity* CreateMusicEntity(const std::string& name)
{
    auto* entity = new CMusicEntity(name);
    TarnFramework::AddToEntityManager(entity);
    return entity;
}

} // namespace Bellwright
