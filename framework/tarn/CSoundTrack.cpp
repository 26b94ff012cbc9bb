#include "framework/tarn/CSoundTrack.h"

#include "framework/tarn/CAudioManager.h"

namespace TarnFramework
{

CSoundTrack::CSoundTrack(const std::string& name, const StreamRef& stream, CAudioManager* manager)
    : CTrack(name, stream, manager)
{
}

void CSoundTrack::Play(bool loop)
{
    if (IsDetached())
        return;
    StartFadeInUnlessPaused();
    if (!m_fading)
    {
        ApplyVolume();
        m_stream->play();
    }
    else if (!m_stream->isPlaying())
    {
        // A running fade-out of a playing stream simply turns into a fade-in from the present level.
        if (!m_paused)
        {
            m_fadeLevel = kMinFadeLevel;
            ApplyVolume();
        }
        m_stream->play();
    }
    m_paused = false;
    m_looping = loop;
}

void CSoundTrack::Stop()
{
    StopOrFadeOut();
    m_looping = false;
}

void CSoundTrack::Update(float dt)
{
    if (m_paused || IsDetached())
        return;
    // The restart keeps the present level: a looping sound that fades does so across its restarts.
    if (m_looping && !m_stream->isPlaying())
        m_stream->play();
    if (m_fading)
        StepFade(dt);
    else
        ApplyVolume();
}

void CSoundTrack::ApplyVolume()
{
    if (!IsDetached())
        SetStreamVolume(m_manager->GetSoundVolume());
}

} // namespace TarnFramework
