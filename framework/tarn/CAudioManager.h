#pragma once

#include "framework/tarn/CAmbientSoundTrack.h"
#include "framework/tarn/CMusicTrack.h"
#include "framework/tarn/CSoundTrack.h"
#include "platform/audio/Audio.h"

#include <memory>
#include <string>
#include <vector>

namespace TarnFramework
{

//! Owner of every sound effect, music track and ambient track, played by name with group volumes and fades.
//! Names are compared exactly and need not be unique; by-name operations act on every track of that name
//! (lookups return the first). Without a device every load succeeds doing nothing, every lookup finds nothing
//! and every other operation does nothing: the game runs silent. Main thread only.
class CAudioManager
{
public:
    CAudioManager() = default;
    //! Releases every track, then the device.
    ~CAudioManager();

    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    //! Opens the default output device in place of any device held; true when a device is held afterwards.
    bool OpenDevice();
    bool HasDevice() const { return static_cast<bool>(m_device); }
    //! The device the tracks play on, for sounds played beside the tracks (a movie's sound); null when none.
    const platform::audio::Ref<platform::audio::AudioDevice>& GetDevice() const { return m_device; }

    // Each opens the file and appends a new track of that name with the volume clamped to 0..1. False when the
    // file cannot be opened or decoded (nothing added); true at once without a device.
    bool LoadSound(const std::string& name, const std::string& file, float volume);   //!< decoded into memory
    bool LoadMusic(const std::string& name, const std::string& file, float volume);   //!< streamed
    bool LoadAmbient(const std::string& name, const std::string& file, float volume); //!< streamed

    // The first track of that name (not owned); null when there is none or no device.
    CSoundTrack* FindSound(const std::string& name) const;
    CMusicTrack* FindMusic(const std::string& name) const;
    CAmbientSoundTrack* FindAmbient(const std::string& name) const;

    // Take every track of that name out of its list. A removed track stops and is detached, so pointers to it
    // stay valid and silent until ReleaseAll. A removed current music stops being current.
    void RemoveSound(const std::string& name);
    void RemoveMusic(const std::string& name);

    //! Plays every sound of that name, looping or once.
    void PlaySound(const std::string& name, bool loop);
    //! Stops every sound of that name (a fade-out when the track fades).
    void StopSound(const std::string& name);

    //! For every music track of that name: the current music fades out (fade) or stops and rewinds, and the
    //! track plays (fading in with fade) and becomes the current music. No match changes nothing.
    void PlayMusic(const std::string& name, bool fade);
    //! Every music track of that name fades out (fade) or stops and rewinds; when any matched there is no
    //! current music afterwards.
    void StopMusic(const std::string& name, bool fade);
    //! The first music track of that name stops at once and rewinds and stops fading; the current music stays.
    void TerminateMusic(const std::string& name);

    // The same three on the ambient tracks and the current ambient track.
    void PlayAmbient(const std::string& name, bool fade);
    void StopAmbient(const std::string& name, bool fade);
    void TerminateAmbient(const std::string& name);

    //! The current track's name, "" when there is none.
    std::string GetCurrentMusicName() const;
    std::string GetCurrentAmbientName() const;

    //! Group volume of sound and ambient tracks, clamped to 0..1; playing tracks take it at their next update.
    void SetSoundVolume(float volume);
    float GetSoundVolume() const { return m_soundVolume; }
    //! Group volume of music tracks, clamped to 0..1.
    void SetMusicVolume(float volume);
    float GetMusicVolume() const { return m_musicVolume; }
    //! Base fade step per second of every track; values below 0.01 become 0.01.
    void SetFadeSpeed(float speed);
    float GetFadeSpeed() const { return m_fadeSpeed; }

    //! Advances music, then ambient, then sound tracks by dt seconds.
    void Update(float dt);
    //! Stops and deletes every track (removed ones too); no current music or ambient afterwards.
    void ReleaseAll();

private:
    template <class Track>
    bool Load(std::vector<std::unique_ptr<Track>>& tracks, const std::string& name, const std::string& file,
              float volume, bool streaming);
    template <class Track> void Remove(std::vector<std::unique_ptr<Track>>& tracks, const std::string& name);

    platform::audio::Ref<platform::audio::AudioDevice> m_device; //!< null when none could be opened
    std::vector<std::unique_ptr<CSoundTrack>> m_soundTracks;
    std::vector<std::unique_ptr<CMusicTrack>> m_musicTracks;
    std::vector<std::unique_ptr<CAmbientSoundTrack>> m_ambientTracks;
    float m_soundVolume = 1.0f;
    float m_musicVolume = 0.8f;
    float m_fadeSpeed = 0.2f;
    CMusicTrack* m_currentMusic = nullptr;                //!< not owned; started by the last PlayMusic
    CAmbientSoundTrack* m_currentAmbient = nullptr;       //!< not owned; started by the last PlayAmbient
    std::vector<std::unique_ptr<CTrack>> m_removedTracks; //!< detached, kept until ReleaseAll
};

} // namespace TarnFramework
