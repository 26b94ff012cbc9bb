/*
 * Synthesises mono float audio and writes it as Ogg Vorbis. RenderNote dispatches one note to an
 * additive, plucked-string, pad, bass or horn voice, each mixing into the buffer through Add,
 * which drops samples past its end. Sequence turns beat-timed Notes into samples with a seed per
 * note, and Reverb, FoldTail, Normalise and FadeEnds shape the result. WriteOgg encodes through
 * libsndfile and then rewrites every Ogg page's serial number and checksum so the same input gives
 * byte-identical files.
 */
#include "Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace
{
constexpr double TwoPi = 6.283185307179586;

float Noise(unsigned& state)
{
    state = state * 1664525u + 1013904223u;
    // The top 24 bits of the state are scaled to [0, 1) and shifted to [-1, 1).
    return float(state >> 8) / float(1 << 24) * 2.0f - 1.0f;
}

void Add(Buffer& out, size_t at, float v)
{
    if (at < out.size())
        out[at] += v;
}

// Additive voice: each (ratio, amplitude) partial is a sine at f·ratio, with a linear attack and
// an exponential decay that is steeper for later partials (factor 1 + 0.8k).
void Partials(Buffer& out, size_t start, float seconds, double f, float velocity,
              const std::vector<std::pair<double, float>>& partials, float decay, float attack)
{
    const size_t n = size_t(seconds * SampleRate);
    for (size_t i = 0; i < n; ++i)
    {
        const double t = double(i) / SampleRate;
        const float env = std::min(1.0f, float(t / attack)) * velocity;
        float v = 0.0f;
        for (size_t k = 0; k < partials.size(); ++k)
        {
            const double pf = f * partials[k].first;
            // Partials near or above half the sample rate are skipped so they cannot alias.
            if (pf > SampleRate / 2.2)
                continue;
            v += partials[k].second * float(std::sin(TwoPi * pf * t)) * std::exp(-float(t) * decay * (1.0f + k * 0.8f));
        }
        Add(out, start + i, v * env);
    }
}

// Karplus-Strong string: a delay line one period long is filled with noise and repeatedly averaged
// with its neighbour, so high frequencies die first.
void Pluck(Buffer& out, size_t start, float seconds, double f, float velocity, unsigned seed)
{
    // The line is at least two samples, which caps the pitch at half the sample rate.
    const size_t period = std::max<size_t>(2, size_t(SampleRate / f));
    std::vector<float> line(period);
    unsigned state = seed;
    for (float& s : line)
        s = Noise(state);
    // Soften the excitation so the pluck sounds like nylon rather than wire.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 1; i < period; ++i)
            line[i] = 0.5f * (line[i] + line[i - 1]);
    const size_t n = size_t(seconds * SampleRate);
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const size_t next = (pos + 1) % period;
        const float v = line[pos];
        // A factor just under 0.5 loses a little energy each pass, setting how long the string
        // rings.
        line[pos] = 0.4985f * (line[pos] + line[next]);
        pos = next;
        // Linear release over the last 2000 samples; for a note shorter than that the ramp starts
        // below 1.
        const float release = i + 2000 > n ? float(n - i) / 2000.0f : 1.0f;
        Add(out, start + i, v * velocity * 0.8f * release);
    }
}

// Three slightly detuned triangle waves (-0.4%, 0, +0.5%) beat against each other, softened by a
// one-pole low-pass, with a 0.9 s attack and a 1.2 s release after the note's length.
void Pad(Buffer& out, size_t start, float seconds, double f, float velocity)
{
    // The render runs 1.2 s past the note so the release can complete.
    const size_t n = size_t((seconds + 1.2f) * SampleRate);
    float low = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        const double t = double(i) / SampleRate;
        const float attack = std::min(1.0f, float(t / 0.9));
        const float release = t > seconds ? std::max(0.0f, 1.0f - float((t - seconds) / 1.2)) : 1.0f;
        float v = 0.0f;
        for (double detune : {-0.004, 0.0, 0.005})
        {
            const double phase = std::fmod(f * (1.0 + detune) * t, 1.0);
            v += float(2.0 * std::fabs(2.0 * phase - 1.0) - 1.0); // triangle
        }
        low += 0.08f * (v - low);
        // 0.33 roughly averages the three voices.
        Add(out, start + i, low * 0.33f * velocity * attack * release);
    }
}

void Bass(Buffer& out, size_t start, float seconds, double f, float velocity)
{
    const size_t n = size_t((seconds + 0.2f) * SampleRate);
    for (size_t i = 0; i < n; ++i)
    {
        const double t = double(i) / SampleRate;
        const float env = std::min(1.0f, float(t / 0.02)) * std::exp(-float(t) * 1.5f) *
                          (t > seconds ? std::max(0.0f, 1.0f - float((t - seconds) / 0.2)) : 1.0f);
        // A sine with its octave at a quarter level; 20 ms attack, decay of 1.5 per second, 0.2 s
        // release.
        const float v = float(std::sin(TwoPi * f * t) + 0.25 * std::sin(TwoPi * 2 * f * t));
        Add(out, start + i, v * env * velocity * 0.7f);
    }
}

void Horn(Buffer& out, size_t start, float seconds, double f, float velocity)
{
    const size_t n = size_t((seconds + 0.3f) * SampleRate);
    float low = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        const double t = double(i) / SampleRate;
        const float attack = std::min(1.0f, float(t / 0.06));
        const float release = t > seconds ? std::max(0.0f, 1.0f - float((t - seconds) / 0.3)) : 1.0f;
        // A small 5 Hz wobble in the sawtooth's phase gives a slight vibrato.
        const double phase = std::fmod(f * t + 0.002 * std::sin(TwoPi * 5 * t), 1.0);
        const float saw = float(2.0 * phase - 1.0);
        // The filter coefficient falls from 0.30 towards 0.05 with exp(-3t), so the note is bright
        // at its onset and darkens.
        const float cutoff = 0.05f + 0.25f * std::exp(-float(t) * 3.0f);
        low += cutoff * (saw - low);
        Add(out, start + i, low * velocity * attack * release * 0.8f);
    }
}
} // namespace

// Equal temperament with pitch 69 at 440 Hz; example: 81 is one octave up, 880 Hz, and 72 is about
// 523.25 Hz.
double Frequency(int midiPitch)
{
    return 440.0 * std::pow(2.0, (midiPitch - 69) / 12.0);
}

void RenderNote(Buffer& out, size_t start, float seconds, double f, float velocity, Instrument instrument,
                unsigned seed)
{
    switch (instrument)
    {
    case Instrument::MusicBox:
        // The music box and bell ignore the note's length and always ring 2.5 s and 4 s.
        Partials(out, start, 2.5f, f, velocity, {{1.0, 0.7f}, {3.0, 0.2f}, {5.2, 0.08f}, {8.1, 0.04f}}, 2.2f, 0.002f);
        break;
    case Instrument::Bell:
        Partials(out, start, 4.0f, f, velocity, {{1.0, 0.6f}, {2.0, 0.2f}, {2.76, 0.12f}, {5.4, 0.05f}}, 0.9f, 0.004f);
        break;
    case Instrument::Pluck:
        // A pluck lasts at least 1.5 s so the string can decay.
        Pluck(out, start, std::max(seconds, 1.5f), f, velocity, seed);
        break;
    case Instrument::Pad:
        Pad(out, start, seconds, f, velocity);
        break;
    case Instrument::Bass:
        Bass(out, start, seconds, f, velocity);
        break;
    case Instrument::Horn:
        Horn(out, start, seconds, f, velocity);
        break;
    }
}

Buffer Sequence(const std::vector<Note>& notes, float bpm, float seconds)
{
    Buffer out(size_t(seconds * SampleRate), 0.0f);
    // Beat length in seconds: 0.5 at 120 bpm, about 0.83 at 72 bpm.
    const float beat = 60.0f / bpm;
    unsigned seed = 1;
    for (const Note& n : notes)
        RenderNote(out, size_t(n.beat * beat * SampleRate), n.length * beat, Frequency(n.pitch), n.velocity,
                   n.instrument, seed++);
    return out;
}

Buffer Reverb(const Buffer& dry, float wet, float roomSize)
{
    // Six feedback comb filters in parallel, each with one-pole damping in its loop; roomSize
    // scales their delay lengths in samples.
    const int combs[] = {1557, 1617, 1491, 1422, 1277, 1356};
    const int allpasses[] = {225, 556, 441};
    Buffer acc(dry.size(), 0.0f);
    for (int length : combs)
    {
        std::vector<float> line(size_t(length * roomSize), 0.0f);
        float damp = 0.0f;
        size_t pos = 0;
        for (size_t i = 0; i < dry.size(); ++i)
        {
            const float y = line[pos];
            damp = y * 0.6f + damp * 0.4f;
            line[pos] = dry[i] * 0.15f + damp * 0.82f;
            pos = (pos + 1) % line.size();
            acc[i] += y;
        }
    }
    // Three allpass stages in series diffuse the summed comb output in place.
    for (int length : allpasses)
    {
        std::vector<float> line(size_t(length), 0.0f);
        size_t pos = 0;
        for (float& s : acc)
        {
            const float buffered = line[pos];
            line[pos] = s + buffered * 0.5f;
            s = buffered - s;
            pos = (pos + 1) % line.size();
        }
    }
    Buffer out(dry.size());
    for (size_t i = 0; i < dry.size(); ++i)
        out[i] = dry[i] * (1.0f - wet * 0.5f) + acc[i] * wet;
    return out;
}

Buffer FoldTail(const Buffer& in, size_t loopSamples)
{
    // Keeps the first loopSamples samples and adds every later sample back at its offset modulo
    // the loop length, so a reverb tail sounds over the loop's start when it repeats.
    Buffer out(in.begin(), in.begin() + std::min(in.size(), loopSamples));
    for (size_t i = loopSamples; i < in.size(); ++i)
        out[(i - loopSamples) % out.size()] += in[i];
    return out;
}

void Normalise(Buffer& b, float peak)
{
    // The tiny floor avoids dividing by zero; a silent buffer stays silent.
    float top = 1e-9f;
    for (float s : b)
        top = std::max(top, std::fabs(s));
    for (float& s : b)
        s *= peak / top;
}

void FadeEnds(Buffer& b, float inSeconds, float outSeconds)
{
    const size_t in = std::min(b.size(), size_t(inSeconds * SampleRate));
    const size_t out = std::min(b.size(), size_t(outSeconds * SampleRate));
    for (size_t i = 0; i < in; ++i)
        b[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= float(i) / float(out);
}

namespace
{
// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, unreflected, starting from zero, over
// the whole page with its checksum field zeroed.
std::uint32_t OggCrc(const std::vector<unsigned char>& data, size_t begin, size_t end)
{
    std::uint32_t crc = 0;
    for (size_t i = begin; i < end; ++i)
    {
        crc ^= std::uint32_t(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// libsndfile gives every Ogg stream a random serial number; a fixed one keeps regenerated files identical.
void FixSerialNumber(const std::string& path, std::uint32_t serial)
{
    std::ifstream in(path, std::ios::binary);
    // The whole file is read into memory and written back after every page is patched.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    size_t pos = 0;
    while (pos + 27 <= data.size() && std::memcmp(&data[pos], "OggS", 4) == 0)
    {
        // Byte 26 of the page header holds the number of segments; the segment table follows at
        // 27, and the page body is the sum of those lacing values.
        const size_t segments = data[pos + 26];
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments && pos + 27 + i < data.size(); ++i)
            length += data[pos + 27 + i];
        // A page running past the file's end ends the rewrite with an error before anything is
        // written.
        if (pos + length > data.size())
            throw std::runtime_error("Damaged Ogg page in " + path);
        for (int i = 0; i < 4; ++i)
        {
            // The serial (offset 14) and checksum (offset 22) are both little-endian; the checksum
            // field is zeroed first because the CRC covers it.
            data[pos + 14 + i] = static_cast<unsigned char>(serial >> (8 * i));
            data[pos + 22 + i] = 0;
        }
        const std::uint32_t crc = OggCrc(data, pos, pos + length);
        for (int i = 0; i < 4; ++i)
            data[pos + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        pos += length;
    }
    // Bytes after the last whole page, or a page not starting with "OggS", make the file fail
    // here.
    if (pos != data.size())
        throw std::runtime_error("Unexpected data in " + path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!out)
        throw std::runtime_error("Cannot write " + path);
}
} // namespace

void WriteOgg(const std::string& path, const Buffer& mono, float quality)
{
    SF_INFO info{};
    info.samplerate = SampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("Cannot write " + path + ": " + sf_strerror(nullptr));
    double q = quality;
    // libsndfile takes the Vorbis quality as a double between 0 and 1.
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof q);
    // The Vorbis encoder behind libsndfile fails on very large single writes, so the samples go in blocks.
    constexpr size_t Block = 4096;
    size_t written = 0;
    while (written < mono.size())
    {
        const size_t count = std::min(Block, mono.size() - written);
        // A short write stops the loop; the file is still closed before the error is thrown.
        if (sf_write_float(file, mono.data() + written, sf_count_t(count)) != sf_count_t(count))
            break;
        written += count;
    }
    sf_close(file);
    if (written != mono.size())
        throw std::runtime_error("Short write to " + path);
    // Runs after sf_close so the file on disk is complete.
    FixSerialNumber(path, 0x4F414B31u);
}
