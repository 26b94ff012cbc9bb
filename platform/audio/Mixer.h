#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace platform
{
namespace audio
{

class MixedStream;

//! Sums the streams of one device into 16-bit stereo. One lock guards the mix and every stream's state: the
//! mixing thread holds it for one mix, callers of stream operations only for the operation.
class Mixer
{
public:
    explicit Mixer(int sampleRate);

    int SampleRate() const { return m_sampleRate; }
    std::mutex& Mutex() { return m_mutex; }

    //! Streams register themselves for their whole life (not owned).
    void Add(MixedStream* stream);
    void Remove(MixedStream* stream);

    //! Writes the next frames stereo frames (interleaved left, right) into out, advancing every playing
    //! stream; the sum is clipped to 16 bits. Allocates nothing.
    void Mix(std::int16_t* out, int frames);
    //! Adds the next frames stereo frames of every playing stream to sum (full scale 1.0).
    void AddTo(float* sum, int frames);

    //! Converts count samples of a sum to 16 bits, clipping what lies beyond full scale.
    static void ClipTo16Bits(const float* sum, std::int16_t* out, int count);

    static constexpr int kBlockFrames = 1024; //!< frames a mixing thread handles at a time

    std::mutex m_mutex;
    int m_sampleRate;
    std::vector<MixedStream*> m_streams; //!< not owned; each removes itself before it dies
    std::vector<float> m_accumulator;    //!< one block of stereo frames, full scale is 1.0
};

} // namespace audio
} // namespace platform
