/*
 * Owns the sound, music and ambient tracks in three lists of unique pointers and drives them by
 * name. Every track goes through Load, which creates nothing without a device. Music and ambient
 * each keep a current-track pointer, which CrossFadeTo sets and StopAll clears. Remove moves
 * tracks into m_removedTracks instead of deleting them. Update advances the three lists each
 * frame, and ReleaseAll stops and deletes everything, clearing the current pointers that would
 * otherwise dangle.
 */
#include "framework/tarn/CAudioManager.h"

#include "framework/services/ScriptNumberCheck.h"

#include <algorithm>

namespace TarnFramework
{
namespace
{

template <class Track> Track* FindIn(const std::vector<std::unique_ptr<Track>>& tracks, const std::string& name)
{
    // Linear scan; with duplicate names the earliest loaded track wins.
    for (const auto& track : tracks)
    {
        if (track->GetName() == name)
            return track.get();
    }
    return nullptr;
}

//! The cross-fade of music and ambient tracks: every track of that name takes over from the current one.
template <class Track>
void CrossFadeTo(const std::vector<std::unique_ptr<Track>>& tracks, Track*& current, const std::string& name, bool fade)
{
    for (const auto& track : tracks)
    {
        if (track->GetName() != name)
            continue;
        // With several tracks of the name, each match stops the one started just before it, so the
        // last match ends up current. Replaying the current name calls Stop then Play on the same
        // track.
        if (current)
        {
            current->SetFading(fade);
            current->Stop();
        }
        track->SetFading(fade);
        track->Play();
        current = track.get();
    }
}

template <class Track>
void StopAll(const std::vector<std::unique_ptr<Track>>& tracks, Track*& current, const std::string& name, bool fade)
{
    bool matched = false;
    for (const auto& track : tracks)
    {
        if (track->GetName() != name)
            continue;
        track->SetFading(fade);
        track->Stop();
        matched = true;
    }
    // Clears the current track whenever any track matched, even if the current one was not among
    // them; with no match the current track stays.
    if (matched)
        current = nullptr;
}

template <class Track> void Terminate(Track* track)
{
    if (!track)
        return;
    // Fading is turned off before Stop so the stop is immediate rather than a fade-out.
    track->SetFading(false);
    track->Stop();
}

template <class Track> void UpdateAll(const std::vector<std::unique_ptr<Track>>& tracks, float dt)
{
    for (const auto& track : tracks)
        track->Update(dt);
}

template <class Track> void StopAndClear(std::vector<std::unique_ptr<Track>>& tracks)
{
    // Each track is stopped before its unique pointer deletes it.
    for (const auto& track : tracks)
        track->Stop();
    tracks.clear();
}

} // namespace

CAudioManager::~CAudioManager()
{
    ReleaseAll();
}

bool CAudioManager::OpenDevice()
{
    // Replaces any held device; on failure m_device is null and the manager runs silent.
    m_device = platform::audio::AdrOpenDevice(nullptr, "global=false");
    return HasDevice();
}

template <class Track>
bool CAudioManager::Load(std::vector<std::unique_ptr<Track>>& tracks, const std::string& name, const std::string& file,
                         float volume, bool streaming)
{
    // Without a device nothing is loaded, yet the load counts as a success.
    if (!m_device)
        return true;
    const auto source = platform::audio::AdrOpenSampleSource(file);
    const auto stream = platform::audio::AdrOpenSound(m_device, source, streaming);
    // A file that cannot be opened or decoded gives a null stream, and nothing is added.
    if (!stream)
        return false;
    // The track is given this manager as well as its name and stream.
    auto track = std::make_unique<Track>(name, stream, this);
    track->SetVolume(volume);
    tracks.push_back(std::move(track));
    return true;
}

bool CAudioManager::LoadSound(const std::string& name, const std::string& file, float volume)
{
    return Load(m_soundTracks, name, file, volume, false);
}

bool CAudioManager::LoadMusic(const std::string& name, const std::string& file, float volume)
{
    return Load(m_musicTracks, name, file, volume, true);
}

bool CAudioManager::LoadAmbient(const std::string& name, const std::string& file, float volume)
{
    return Load(m_ambientTracks, name, file, volume, true);
}

CSoundTrack* CAudioManager::FindSound(const std::string& name) const
{
    return m_device ? FindIn(m_soundTracks, name) : nullptr;
}

CMusicTrack* CAudioManager::FindMusic(const std::string& name) const
{
    return m_device ? FindIn(m_musicTracks, name) : nullptr;
}

CAmbientSoundTrack* CAudioManager::FindAmbient(const std::string& name) const
{
    return m_device ? FindIn(m_ambientTracks, name) : nullptr;
}

template <class Track> void CAudioManager::Remove(std::vector<std::unique_ptr<Track>>& tracks, const std::string& name)
{
    // Entities and fades may still point at a removed track, so it is detached and kept rather than deleted.
    const auto removed = std::stable_partition(tracks.begin(), tracks.end(),
                                               [&name](const auto& track) { return track->GetName() != name; });
    for (auto it = removed; it != tracks.end(); ++it)
    {
        const CTrack* track = it->get();
        // The check against current music also runs for sound tracks; current ambient is never
        // checked, since only sound and music are removed here.
        if (track == m_currentMusic)
            m_currentMusic = nullptr;
        (*it)->Detach();
        m_removedTracks.push_back(std::move(*it));
    }
    // The tail now holds only moved-from null pointers, so it is erased after the loop.
    tracks.erase(removed, tracks.end());
}

void CAudioManager::RemoveSound(const std::string& name)
{
    Remove(m_soundTracks, name);
}

void CAudioManager::RemoveMusic(const std::string& name)
{
    Remove(m_musicTracks, name);
}

void CAudioManager::PlaySound(const std::string& name, bool loop)
{
    for (const auto& track : m_soundTracks)
    {
        // Every track of the name is played, not just the first.
        if (track->GetName() == name)
            track->Play(loop);
    }
}

void CAudioManager::StopSound(const std::string& name)
{
    for (const auto& track : m_soundTracks)
    {
        if (track->GetName() == name)
            track->Stop();
    }
}

void CAudioManager::PlayMusic(const std::string& name, bool fade)
{
    CrossFadeTo(m_musicTracks, m_currentMusic, name, fade);
}

void CAudioManager::StopMusic(const std::string& name, bool fade)
{
    StopAll(m_musicTracks, m_currentMusic, name, fade);
}

void CAudioManager::TerminateMusic(const std::string& name)
{
    Terminate(FindIn(m_musicTracks, name));
}

void CAudioManager::PlayAmbient(const std::string& name, bool fade)
{
    CrossFadeTo(m_ambientTracks, m_currentAmbient, name, fade);
}

void CAudioManager::StopAmbient(const std::string& name, bool fade)
{
    StopAll(m_ambientTracks, m_currentAmbient, name, fade);
}

void CAudioManager::TerminateAmbient(const std::string& name)
{
    Terminate(FindIn(m_ambientTracks, name));
}

std::string CAudioManager::GetCurrentMusicName() const
{
    return m_currentMusic ? m_currentMusic->GetName() : std::string();
}

std::string CAudioManager::GetCurrentAmbientName() const
{
    return m_currentAmbient ? m_currentAmbient->GetName() : std::string();
}

void CAudioManager::SetSoundVolume(float volume)
{
    // A value that fails the finite check leaves the volume unchanged. Otherwise, for example, 1.5
    // becomes 1 and -0.2 becomes 0.
    if (!Bellwright::IsFiniteSetting(volume, "set the sound volume"))
        return;
    m_soundVolume = std::clamp(volume, 0.0f, 1.0f);
}

void CAudioManager::SetMusicVolume(float volume)
{
    if (!Bellwright::IsFiniteSetting(volume, "set the music volume"))
        return;
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

void CAudioManager::SetFadeSpeed(float speed)
{
    if (!Bellwright::IsFiniteSetting(speed, "set the fade speed"))
        return;
    // No upper bound; for example, 0 or a negative speed becomes 0.01.
    m_fadeSpeed = std::max(speed, 0.01f);
}

void CAudioManager::Update(float dt)
{
    // Removed tracks are never updated.
    if (!m_device)
        return;
    UpdateAll(m_musicTracks, dt);
    UpdateAll(m_ambientTracks, dt);
    UpdateAll(m_soundTracks, dt);
}

void CAudioManager::ReleaseAll()
{
    StopAndClear(m_soundTracks);
    StopAndClear(m_musicTracks);
    StopAndClear(m_ambientTracks);
    // Removed tracks are deleted without a Stop call from here.
    m_removedTracks.clear();
    // Both current pointers would dangle once their tracks are deleted.
    m_currentMusic = nullptr;
    m_currentAmbient = nullptr;
}

} // namespace TarnFramework
