#pragma once

#include "platform/audio/Audio.h"

#include <string>

namespace TarnFramework
{

class CAudioManager;

//! One named piece of audio playing through one output stream, with its own volume and a fade state. The
//! stream volume is always volume x fade level x the manager's group volume, applied at every update.
//! Tracks are created, owned and advanced by the audio manager; entities and script functions drive single
//! tracks through non-owning pointers the manager's lookups give them.
class CTrack
{
public:
    using StreamRef = platform::audio::Ref<platform::audio::OutputStream>;

    static constexpr float kMinFadeLevel = 0.001f;
    static constexpr float kMaxFadeLevel = 0.999f;
    static constexpr float kMinFadingRate = 0.01f;

    //! Takes its own reference to stream. manager is not owned and must outlive the track or detach it.
    CTrack(const std::string& name, const StreamRef& stream, CAudioManager* manager);
    virtual ~CTrack();

    CTrack(const CTrack&) = delete;
    CTrack& operator=(const CTrack&) = delete;

    //! Advances the fade by dt seconds and applies the volume.
    virtual void Update(float dt) = 0;
    //! Hands volume x fade level x group volume, rounded down to a multiple of 0.01, to the stream.
    virtual void ApplyVolume() = 0;

    const std::string& GetName() const { return m_name; }

    //! Clamped to 0..1.
    void SetVolume(float volume);
    float GetVolume() const { return m_volume; }
    //! Clamped to 0.001..0.999.
    void SetFadeLevel(float level);
    float GetFadeLevel() const { return m_fadeLevel; }
    //! Whether Play and Stop fade.
    void SetFading(bool fading) { m_fading = fading; }
    bool IsFading() const { return m_fading; }
    //! Multiplier of the manager's fade speed; values below 0.01 become 0.01.
    void SetFadingRate(float rate);
    float GetFadingRate() const { return m_fadingRate; }

    bool IsFadingIn() const { return m_fadeIn; }
    bool IsFadingOut() const { return m_fadeOut; }
    bool IsPaused() const { return m_paused; }

    //! A new counted reference to the stream; never null.
    StreamRef GetStream() const { return m_stream; }

    //! If not yet paused: halts the stream without rewinding; the next Play resumes it.
    void Pause();

    //! Cuts the track off its manager for good: the stream stops and rewinds, and from then on Play, Update and
    //! ApplyVolume do nothing. The manager detaches a removed track and keeps it until it releases everything,
    //! so pointers that entities still hold stay valid and silent.
    void Detach();
    bool IsDetached() const { return m_manager == nullptr; }

    //! Tracks alive in the whole program.
    static int GetLiveCount() { return s_liveCount; }

protected:
    //! Applies the volume formula with the given group volume.
    void SetStreamVolume(float groupVolume);
    //! One fade step of manager fade speed x fading rate x dt in each running direction, then ApplyVolume. A
    //! fade-out that reaches the lowest level stops and rewinds the stream.
    void StepFade(float dt);
    //! With fading starts the fade-out, else stops and rewinds the stream at once.
    void StopOrFadeOut();
    //! Fade in on and fade out off, unless the track is paused (a resume keeps its fade).
    void StartFadeInUnlessPaused();
    void StopAndRewind();

    std::string m_name;
    float m_fadeLevel = kMaxFadeLevel; //!< 0.001..0.999
    float m_volume = 1.0f;             //!< 0..1
    bool m_fading = false;
    float m_fadingRate = 1.0f; //!< at least 0.01
    CAudioManager* m_manager;  //!< not owned; null once detached
    StreamRef m_stream;        //!< never null
    bool m_fadeIn = false;     //!< a fade-in is running
    bool m_fadeOut = false;    //!< a fade-out is running
    bool m_paused = false;     //!< stopped by Pause, resumed by the next Play

private:
    static int s_liveCount;
};

} // namespace TarnFramework
