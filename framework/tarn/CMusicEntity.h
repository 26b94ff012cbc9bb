#pragma once

#include "framework/tarn/CEntity.h"

#include <string>

namespace TarnFramework
{
class CMusicTrack;
}

namespace Bellwright
{

//! Puts one named music track into the scene tree: scripts play, stop, pause and fade it through the entity, and
//! the music is cut when the entity is deleted. The entity-level Stop leaves the music playing. The track is
//! looked up once, at construction; a name with no loaded music gives a silent entity.
class CMusicEntity : public TarnFramework::CEntity
{
public:
    explicit CMusicEntity(const std::string& name);
    //! Stops the track at once with rewind; it no longer fades until a later Play asks for it.
    ~CMusicEntity() override;

    //! fade: the track fades in (and later out); the track's fading flag keeps the value.
    void PlayMusic(bool fade);
    //! fade: a fade-out, else stop and rewind at once.
    void StopMusic(bool fade);
    void PauseMusic();
    //! Clamped to 0..1; the music volume of the player applies on top of it.
    void SetVolume(float volume);
    void SetFadingRate(float rate);
    //! 1.0 without a track.
    float GetFadingRate() const;
    bool IsFading() const;
    bool IsPlaying() const;

    const std::string& GetMusicName() const { return m_musicName; }
    //! Null when no music of that name was loaded at construction.
    TarnFramework::CMusicTrack* GetTrack() const { return m_track; }

private:
    std::string m_musicName;
    TarnFramework::CMusicTrack* m_track; //!< not owned; the audio manager keeps it until it is deleted
};

//! A new music entity handed to the entity manager, which owns it. Also the script function "CreateMusicEntity".
CMusicEntity* CreateMusicEntity(const std::string& name);

} // namespace Bellwright
