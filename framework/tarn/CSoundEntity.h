#pragma once

#include "framework/tarn/CEntity.h"

#include <string>

namespace TarnFramework
{
class CSoundTrack;
}

namespace Bellwright
{

//! Puts one named sound track into the scene tree: scripts play, stop, pause and fade it through the entity, a
//! cyclic entity restarts it whenever it ends, the entity's Stop halts it and Go resumes it, and the track stops
//! when the entity is deleted. The track is looked up once, at construction; a name with no loaded sound gives a
//! silent entity.
class CSoundEntity : public TarnFramework::CEntity
{
public:
    static constexpr float kMinVolume = 0.001f;
    static constexpr float kMaxVolume = 0.999f;

    explicit CSoundEntity(const std::string& name);
    //! Stops the track as StopSound does.
    ~CSoundEntity() override;

    //! Restarts an ended cyclic sound unless the user stopped it or Stop paused it.
    void Update(float dt) override;
    //! Halts a playing sound where it is; the entity keeps being updated.
    void Stop() override;
    //! Resumes a sound that Stop halted, unless the user stopped it since.
    void Go() override;

    void Play(bool cyclic);
    //! Fade-out when the track fades, else stop and rewind; blocks the restart and the resume.
    void StopSound();
    //! Halts without rewinding; blocks the restart and the resume.
    void PauseSound();
    //! Clamped to 0.001..0.999; the sound volume of the player applies on top of it, following its changes.
    void SetVolume(float volume);
    float GetVolume() const { return m_volume; }
    void SetCyclic(bool cyclic) { m_cyclic = cyclic; }
    bool IsCyclic() const { return m_cyclic; }
    void SetFadingRate(float rate);
    void SetFading(bool fading);
    bool IsFading() const;
    //! 1.0 without a track.
    float GetFadingRate() const;
    bool IsPlaying() const;

    const std::string& GetSoundName() const { return m_soundName; }
    //! Null when no sound of that name was loaded at construction.
    TarnFramework::CSoundTrack* GetTrack() const { return m_track; }

private:
    bool m_cyclic;
    bool m_pausedByStop;  //!< Stop halted a playing sound
    bool m_stoppedByUser; //!< StopSound or PauseSound was called, or Play never was
    float m_volume;       //!< 0.001..0.999
    std::string m_soundName;
    TarnFramework::CSoundTrack* m_track; //!< not owned; the audio manager keeps it until it is deleted
};

//! A new sound entity handed to the entity manager, which owns it. Also the script function "CreateSoundEntity".
CSoundEntity* CreateSoundEntity(const std::string& name);

} // namespace Bellwright
