#pragma once

#include "framework/tarn/CMusicTrack.h"

namespace TarnFramework
{

//! A streamed loop that plays and fades as music does but follows the manager's sound volume.
class CAmbientSoundTrack : public CMusicTrack
{
public:
    CAmbientSoundTrack(const std::string& name, const StreamRef& stream, CAudioManager* manager);

    void ApplyVolume() override;
};

} // namespace TarnFramework
