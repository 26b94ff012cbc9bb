#pragma once

#include "framework/tarn/CTrack.h"

namespace TarnFramework
{

//! Music streamed from its file while it plays, at the manager's music volume. Fades by default.
class CMusicTrack : public CTrack
{
public:
    //! Fading is on.
    CMusicTrack(const std::string& name, const StreamRef& stream, CAudioManager* manager);

    //! With fading: a stopped track starts from the lowest level with the stream's repeat switched on, a
    //! paused one resumes at its level, a playing one only turns to fading in. Without fading: plays at the
    //! highest level, leaving the stream's repeat as it is.
    void Play();
    //! With fading starts the fade-out, else stops and rewinds at once.
    void Stop();

    //! Nothing while the stream is stopped or the track paused; else a fade step when fading, or the volume.
    void Update(float dt) override;
    void ApplyVolume() override;
};

} // namespace TarnFramework
