#pragma once

#include "framework/tarn/CTrack.h"

namespace TarnFramework
{

//! A sound effect decoded into memory; plays at the manager's sound volume. A looping track starts itself
//! again whenever its stream has stopped.
class CSoundTrack : public CTrack
{
public:
    CSoundTrack(const std::string& name, const StreamRef& stream, CAudioManager* manager);

    //! Starts the sound (with fading: from the lowest level unless it already plays or was paused) or resumes
    //! a paused one; loop says whether it restarts itself after each end.
    void Play(bool loop);
    //! With fading starts the fade-out, else stops and rewinds at once. Either way the track stops looping, so
    //! a fading looping sound ends when its fade-out does.
    void Stop();

    //! Nothing while paused. Restarts a looping track whose stream has stopped, then takes a fade step when
    //! fading (looping tracks too, so their fades run) or applies the volume.
    void Update(float dt) override;
    void ApplyVolume() override;

    bool IsLooping() const { return m_looping; }

private:
    bool m_looping = false;
};

} // namespace TarnFramework
