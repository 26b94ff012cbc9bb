/*
 * Plays one stream's frames into its mixer's sum at the mixer's rate. Public operations take the
 * mixer's mutex. MixInto and the private helpers run with that mutex already held by the mixing
 * thread, so they take no lock. Playback keeps two decoded frames around m_position and a fraction
 * between them, and the fraction grows by m_step per output frame. Each time the fraction passes
 * 1, a new frame is pulled from m_frames. A position change only marks the frames unloaded, and
 * the next MixInto reloads them.
 */
#include "platform/audio/MixedStream.h"

#include "platform/audio/Mixer.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform
{
namespace audio
{

MixedStream::MixedStream(Ref<AudioDevice> device, Mixer& mixer, std::unique_ptr<SampleFrames> frames, int sampleRate)
    : m_device(std::move(device)), m_mixer(mixer), m_frames(std::move(frames)),
      m_sampleRate(sampleRate), m_step(static_cast<double>(sampleRate) / mixer.SampleRate())
{
    // Every member is set by now; once Add returns, the mixing thread may call MixInto.
    m_mixer.Add(this);
}

MixedStream::~MixedStream()
{
    // Leave the mixer before any member goes, so the mixing thread never sees a half-destroyed stream.
    m_mixer.Remove(this);
}

void MixedStream::play()
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    m_playing = true;
}

void MixedStream::stop()
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    m_playing = false;
}

bool MixedStream::isPlaying()
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    return m_playing;
}

void MixedStream::reset()
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    RewindLocked();
}

void MixedStream::setRepeat(bool repeat)
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    m_repeat = repeat;
}

bool MixedStream::getRepeat()
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    return m_repeat;
}

void MixedStream::setVolume(float volume)
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

float MixedStream::getVolume()
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    return m_volume;
}

void MixedStream::setPan(float pan)
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    m_pan = std::clamp(pan, -1.0f, 1.0f);
}

float MixedStream::getPan()
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    return m_pan;
}

bool MixedStream::isSeekable()
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    return m_frames->Seekable();
}

int MixedStream::getLength()
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    return m_frames->Length();
}

void MixedStream::setPosition(int position)
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    if (!m_frames->Seekable())
        return;
    const int length = m_frames->Length();
    // An unknown length (0) clamps only below. Position 500 on a 300-frame stream becomes 300, and
    // the next mix finds no frame there and ends the stream.
    m_position = length > 0 ? std::clamp(position, 0, length) : std::max(position, 0);
    m_fraction = 0.0;
    // Clearing m_loaded makes the next MixInto seek m_frames, so m_frames is only touched by the
    // mixing path.
    m_loaded = false;
}

int MixedStream::getPosition()
{
    std::lock_guard<std::mutex> lock(m_mixer.Mutex());
    return m_position;
}

void MixedStream::MixInto(float* sum, int frames)
{
    // An unloaded stream first reads its frames. When there is no frame at its position,
    // RestartAtEnd either loads frame 0 (repeat) or stops the stream.
    if (!m_playing || (!m_loaded && !LoadFramesAtPosition() && !RestartAtEnd()))
        return;
    // Pan only lowers the far side: pan 0.5 keeps the right at full volume and the left at half,
    // and pan 0 keeps both sides at volume.
    const float left = m_volume * (m_pan > 0.0f ? 1.0f - m_pan : 1.0f);
    const float right = m_volume * (m_pan < 0.0f ? 1.0f + m_pan : 1.0f);
    for (int i = 0; i < frames; ++i)
    {
        const float t = static_cast<float>(m_fraction);
        // Linear interpolation between the two held frames, t of the way along.
        sum[2 * i] += (m_current[0] + (m_following[0] - m_current[0]) * t) * left;
        sum[2 * i + 1] += (m_current[1] + (m_following[1] - m_current[1]) * t) * right;
        m_fraction += m_step;
        // A step above 1 can pass several source frames in one output frame; step 2.0 from
        // fraction 0 steps twice.
        while (m_fraction >= 1.0)
        {
            m_fraction -= 1.0;
            if (!StepToNextFrame())
            {
                // A stopped stream adds nothing more to this block; a restarted one leaves the
                // loop with fraction 0 and goes on from frame 0.
                if (!RestartAtEnd())
                    return;
                break;
            }
        }
    }
}

// At the end a repeating stream starts over from the first frame; any other stops at position 0.
bool MixedStream::RestartAtEnd()
{
    const bool repeat = m_repeat;
    RewindLocked();
    // A repeating stream whose first frame cannot be read stops too, so an empty sound never
    // restarts on every mix.
    if (repeat && LoadFramesAtPosition())
        return true;
    m_playing = false;
    return false;
}

// Reads the frame at m_position and the one after it; false when there is no frame at m_position.
bool MixedStream::LoadFramesAtPosition()
{
    m_frames->Seek(m_position);
    if (!m_frames->Next(m_current[0], m_current[1]))
        return false;
    // Without a following frame the current one is copied into it, so the end of the sound holds
    // flat rather than interpolating toward silence.
    m_hasFollowing = m_frames->Next(m_following[0], m_following[1]);
    if (!m_hasFollowing)
        std::copy(m_current, m_current + 2, m_following);
    m_loaded = true;
    return true;
}

// Moves one frame on; false when that passes the last frame.
bool MixedStream::StepToNextFrame()
{
    // m_position stays at the last frame's index when the end is reached.
    if (!m_hasFollowing)
        return false;
    ++m_position;
    std::copy(m_following, m_following + 2, m_current);
    m_hasFollowing = m_frames->Next(m_following[0], m_following[1]);
    if (!m_hasFollowing)
        std::copy(m_current, m_current + 2, m_following);
    return true;
}

void MixedStream::RewindLocked()
{
    // m_playing is left alone, so a reset while playing plays on from frame 0.
    m_position = 0;
    m_fraction = 0.0;
    m_loaded = false;
}

} // namespace audio
} // namespace platform
