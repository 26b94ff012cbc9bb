/*
 * Music track logic over the shared CTrack base: Play chooses between a full-level start and a
 * fade-in, Stop defers to the base fade-out, and Update steps the fade or reapplies the manager's
 * music volume each frame.
 */
#include "framework/tarn/CMusicTrack.h"

#include "framework/tarn/CAudioManager.h"

namespace TarnFramework
{

CMusicTrack::CMusicTrack(const std::string& name, const StreamRef& stream, CAudioManager* manager)
    : CTrack(name, stream, manager)
{
    // Overrides the base default after CTrack is built, so music fades unless told otherwise.
    m_fading = true;
}

void CMusicTrack::Play()
{
    if (IsDetached())
        return;
    StartFadeInUnlessPaused();
    if (!m_fading)
    {
        m_fadeLevel = kMaxFadeLevel;
        ApplyVolume();
        m_stream->play();
    }
    else if (!m_stream->isPlaying())
    {
        if (!m_paused)
        {
            m_fadeLevel = kMinFadeLevel;
            ApplyVolume();
            // Repeat is switched on only for a fresh fading start; a resume or an already playing
            // stream keeps its setting.
            m_stream->setRepeat(true);
        }
        m_stream->play();
    }
    m_paused = false;
}

void CMusicTrack::Stop()
{
    StopOrFadeOut();
}

void CMusicTrack::Update(float dt)
{
    if (m_paused || IsDetached() || !m_stream->isPlaying())
        return;
    if (m_fading)
        StepFade(dt);
    else
        ApplyVolume();
}

void CMusicTrack::ApplyVolume()
{
    if (!IsDetached())
        SetStreamVolume(m_manager->GetMusicVolume());
}

} // namespace TarnFramework
