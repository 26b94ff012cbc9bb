/*
 * Changes only how the volume is chosen: the stream takes the audio manager's sound volume.
 */
#include "framework/tarn/CAmbientSoundTrack.h"

#include "framework/tarn/CAudioManager.h"

namespace TarnFramework
{

CAmbientSoundTrack::CAmbientSoundTrack(const std::string& name, const StreamRef& stream, CAudioManager* manager)
    : CMusicTrack(name, stream, manager)
{
}

void CAmbientSoundTrack::ApplyVolume()
{
    // A detached track keeps its stream volume.
    if (!IsDetached())
        SetStreamVolume(m_manager->GetSoundVolume());
}

} // namespace TarnFramework
