#pragma once

#include <sndfile.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Sounds the audio tests write at run time, so no binary sound file is checked in.

//! frames x channels interleaved samples, none of them 0 and each frame different from the one before, so
//! silence, a skipped frame and a swapped channel all show. Channel c of frame i is (c + 1) x (100 + i % 3000),
//! negated on odd channels.
inline std::vector<std::int16_t> PatternSamples(int frames, int channels)
{
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            const int value = (c + 1) * (100 + i % 3000);
            samples.push_back(static_cast<std::int16_t>(c % 2 == 0 ? value : -value));
        }
    }
    return samples;
}

//! A sine tone loud enough that a lossy codec keeps it.
inline std::vector<std::int16_t> ToneSamples(int frames, int channels)
{
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i)
    {
        const double phase = (i % 100) / 100.0;
        const auto value = static_cast<std::int16_t>(phase < 0.5 ? 12000 : -12000);
        samples.insert(samples.end(), static_cast<std::size_t>(channels), value);
    }
    return samples;
}

//! Writes samples as a sound file of libsndfile format (SF_FORMAT_WAV | SF_FORMAT_PCM_16, ...).
inline bool WriteSound(const std::string& path, int format, int channels, int sampleRate,
                       const std::vector<std::int16_t>& samples)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
    const bool written = sf_writef_short(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

inline std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int kOggVorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
