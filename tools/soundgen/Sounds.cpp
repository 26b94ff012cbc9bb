/*
 * Builds each of the game's sounds and music loops as a mono Buffer from the synth primitives in
 * Synth.h. Short effects start from a silent buffer of fixed length, layer gliding sines, filtered
 * noise and rendered notes at offsets given by At, and pass through Finish for optional reverb,
 * normalising and edge fades. Music is written as Note lists in beats, rendered by Sequence, then
 * either reverberated, normalised and faded, or handed to Loop so the reverb tail wraps to the
 * start.
 */
#include "Sounds.h"

#include <cmath>

namespace
{
constexpr double TwoPi = 6.283185307179586;

Buffer Silence(float seconds)
{
    return Buffer(size_t(seconds * SampleRate), 0.0f);
}

//! Low-passed noise, for the body of clicks and thuds.
void AddNoise(Buffer& out, size_t start, float seconds, float level, float decay, float smoothing, unsigned seed)
{
    // One-pole low-pass state; a smoothing of 1 passes the white noise through, smaller values
    // dull it.
    float low = 0.0f;
    for (size_t i = 0; i < size_t(seconds * SampleRate) && start + i < out.size(); ++i)
    {
        // Same linear congruential step as the synth's Noise; the fixed seed passed by each caller
        // keeps every render identical.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the state are scaled to [0, 1) and shifted to [-1, 1).
        const float white = float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f;
        low += smoothing * (white - low);
        // The decay is per second, so a decay of 200 falls to about 1/e after 5 ms.
        out[start + i] += low * level * std::exp(-float(i) / SampleRate * decay);
    }
}

// Adds a sine whose frequency glides linearly from f0 to f1 over the span, with exponential decay;
// samples past the buffer's end are dropped.
void AddSine(Buffer& out, size_t start, float seconds, double f0, double f1, float level, float decay)
{
    double phase = 0.0;
    const size_t n = size_t(seconds * SampleRate);
    for (size_t i = 0; i < n && start + i < out.size(); ++i)
    {
        const double t = double(i) / n;
        // The phase is accumulated from the current frequency rather than computed as f·t, so the
        // glide has no jumps.
        phase += TwoPi * (f0 + (f1 - f0) * t) / SampleRate;
        out[start + i] += float(std::sin(phase)) * level * std::exp(-float(i) / SampleRate * decay);
    }
}

size_t At(float seconds)
{
    return size_t(seconds * SampleRate);
}

// Shared ending for the short effects: a wet of 0 skips the reverb, then the peak is set and the
// ends get a 1 ms fade in and a 50 ms fade out so no click remains.
Buffer Finish(Buffer b, float wet, float peak)
{
    if (wet > 0.0f)
        b = Reverb(b, wet, 0.8f);
    Normalise(b, peak);
    FadeEnds(b, 0.001f, 0.05f);
    return b;
}

//! Adds a loop of a song and folds its reverb tail round to the start, so it repeats without a seam.
Buffer Loop(const std::vector<Note>& notes, float bpm, float beats)
{
    // Example: MenuTheme's 64 beats at 72 bpm give 53.3 s of loop.
    const float seconds = beats * 60.0f / bpm;
    // Four extra seconds are rendered so that notes held over the end and the reverb tail exist to
    // be folded back.
    Buffer song = Reverb(Sequence(notes, bpm, seconds + 4.0f), 0.35f, 1.0f);
    song = FoldTail(song, At(seconds));
    Normalise(song, 0.7f);
    return song;
}

// MIDI pitches: a bass note and three chord tones.
struct Chord
{
    int bass;
    int notes[3];
};
} // namespace

Buffer Tick(double frequency)
{
    Buffer b = Silence(0.08f);
    // A 50 ms blip falling to 90% of the frequency, with a 20 ms noise burst for the attack.
    AddSine(b, 0, 0.05f, frequency, frequency * 0.9, 0.6f, 90.0f);
    AddNoise(b, 0, 0.02f, 0.25f, 200.0f, 0.4f, 7);
    return Finish(b, 0.0f, 0.45f);
}

Buffer Click(double frequency)
{
    Buffer b = Silence(0.15f);
    AddNoise(b, 0, 0.03f, 0.8f, 150.0f, 0.3f, 11);
    AddSine(b, 0, 0.08f, frequency, frequency * 0.8, 0.7f, 60.0f);
    // A second, lower hit 25 ms after the first (0.66 falling to 0.6 of the frequency) gives the
    // click two parts.
    AddNoise(b, At(0.025f), 0.03f, 0.4f, 180.0f, 0.2f, 13);
    AddSine(b, At(0.025f), 0.06f, frequency * 0.66, frequency * 0.6, 0.4f, 70.0f);
    return Finish(b, 0.1f, 0.7f);
}

Buffer TitleChime()
{
    Buffer b = Silence(1.2f);
    RenderNote(b, 0, 0.5f, Frequency(96), 0.6f, Instrument::MusicBox, 1);
    return Finish(b, 0.25f, 0.4f);
}

Buffer HintShimmer()
{
    Buffer b = Silence(1.8f);
    const int notes[] = {84, 88, 91, 96, 100, 103};
    for (int i = 0; i < 6; ++i)
        RenderNote(b, At(i * 0.07f), 0.4f, Frequency(notes[i]), 0.5f - i * 0.04f, Instrument::MusicBox, 2);
    for (int i = 0; i < 18; ++i)
        AddSine(b, At(0.05f + i * 0.045f), 0.12f, 4000 + (i * 733) % 3000, 4200 + (i * 911) % 3000, 0.05f, 30.0f);
    return Finish(b, 0.45f, 0.6f);
}

Buffer ObjectFound()
{
    Buffer b = Silence(1.6f);
    RenderNote(b, 0, 0.6f, Frequency(72), 0.8f, Instrument::Pluck, 3);
    RenderNote(b, At(0.1f), 0.6f, Frequency(79), 0.8f, Instrument::Pluck, 4);
    RenderNote(b, At(0.2f), 0.6f, Frequency(84), 0.3f, Instrument::Bell, 5);
    return Finish(b, 0.3f, 0.7f);
}

Buffer WrongClick()
{
    Buffer b = Silence(0.35f);
    // A falling octave, 110 to 55 Hz, with a dull noise underneath.
    AddSine(b, 0, 0.3f, 110.0, 55.0, 0.9f, 14.0f);
    AddNoise(b, 0, 0.12f, 0.5f, 40.0f, 0.05f, 17);
    return Finish(b, 0.1f, 0.7f);
}

Buffer ToolPickUp()
{
    Buffer b = Silence(0.9f);
    AddNoise(b, 0, 0.18f, 0.15f, 12.0f, 0.5f, 19);
    for (int i = 0; i < 2; ++i)
    {
        const size_t at = At(0.12f + i * 0.09f);
        const double f = i ? 1568.0 : 1175.0;
        // Non-integer partial ratios give each strike a metallic colour; higher partials are
        // quieter by 1/ratio.
        for (double ratio : {1.0, 2.41, 4.07})
            AddSine(b, at, 0.6f, f * ratio, f * ratio, 0.35f / float(ratio), 9.0f);
    }
    return Finish(b, 0.3f, 0.65f);
}

Buffer MusicBoxMelody()
{
    // A waltz in C, three beats a bar.
    const int tune[8][3] = {{76, 79, 84}, {83, 79, 76}, {77, 81, 84}, {83, 83, 79},
                            {81, 77, 74}, {79, 76, 72}, {74, 79, 71}, {72, 0, 0}};
    const int low[8][2] = {{60, 67}, {64, 67}, {65, 69}, {67, 71}, {62, 65}, {60, 64}, {55, 65}, {60, 64}};
    std::vector<Note> notes;
    for (int bar = 0; bar < 8; ++bar)
    {
        for (int beat = 0; beat < 3; ++beat)
            if (tune[bar][beat] && !(bar == 3 && beat == 1))
                notes.push_back({bar * 3.0f + beat, 1, tune[bar][beat], 0.7f, Instrument::MusicBox});
        // The accompaniment puts the first low pitch on the downbeat and the second, quieter, on
        // beats 2 and 3.
        notes.push_back({bar * 3.0f, 1, low[bar][0], 0.45f, Instrument::MusicBox});
        notes.push_back({bar * 3.0f + 1, 1, low[bar][1], 0.3f, Instrument::MusicBox});
        notes.push_back({bar * 3.0f + 2, 1, low[bar][1], 0.3f, Instrument::MusicBox});
    }
    // 24 beats at 96 bpm last 15 s; 2.5 s more lets the last music-box note, which always rings
    // 2.5 s, die away.
    Buffer b = Reverb(Sequence(notes, 96, 24 * 60.0f / 96 + 2.5f), 0.35f, 0.9f);
    Normalise(b, 0.7f);
    FadeEnds(b, 0.001f, 0.8f);
    return b;
}

Buffer LevelComplete()
{
    std::vector<Note> notes = {{0, 0.5f, 60, 0.7f, Instrument::Horn},  {0.5f, 0.5f, 64, 0.7f, Instrument::Horn},
                               {1, 0.5f, 67, 0.7f, Instrument::Horn},  {1.5f, 3, 72, 0.8f, Instrument::Horn},
                               {1.5f, 3, 64, 0.5f, Instrument::Horn},  {1.5f, 3, 67, 0.5f, Instrument::Horn},
                               {1.5f, 3, 48, 0.6f, Instrument::Bass},  {1.5f, 1, 84, 0.4f, Instrument::Bell},
                               {1.75f, 1, 88, 0.4f, Instrument::Bell}, {2, 1, 91, 0.4f, Instrument::Bell},
                               {2.25f, 1, 96, 0.35f, Instrument::Bell}};
    // At 120 bpm a beat is 0.5 s: the three-note run leads into a chord at beat 1.5 held for 3
    // beats, ending at 2.25 s, and the 4.5 s buffer holds its release and the reverb.
    Buffer b = Reverb(Sequence(notes, 120, 4.5f), 0.35f, 1.0f);
    Normalise(b, 0.75f);
    FadeEnds(b, 0.001f, 0.6f);
    return b;
}

Buffer IntroTrack(float seconds)
{
    Buffer b = Silence(seconds);
    // A tick every half second, stopping 0.3 s before the end, alternating 1900 Hz on even steps
    // and 1500 Hz on odd ones; each tick is clipped at the buffer's end and mixed at half level.
    for (int i = 0; i * 0.5f < seconds - 0.3f; ++i)
    {
        const Buffer tick = Tick(i % 2 ? 1500.0 : 1900.0);
        for (size_t k = 0; k < tick.size() && At(i * 0.5f) + k < b.size(); ++k)
            b[At(i * 0.5f) + k] += tick[k] * 0.5f;
    }
    for (int pitch : {50, 57, 62, 66})
        RenderNote(b, At(0.8f), seconds - 2.3f, Frequency(pitch), 0.25f, Instrument::Pad, 1);
    RenderNote(b, At(3.8f), 1, Frequency(86), 0.5f, Instrument::Bell, 2);
    RenderNote(b, At(4.0f), 1, Frequency(93), 0.4f, Instrument::Bell, 3);
    RenderNote(b, At(4.2f), 1, Frequency(98), 0.35f, Instrument::Bell, 4);
    b = Reverb(b, 0.3f, 1.0f);
    Normalise(b, 0.7f);
    FadeEnds(b, 0.01f, 0.6f);
    return b;
}

Buffer MenuTheme()
{
    // D major, sixteen bars of four beats: pad chords, a soft bass and a music-box tune of our own.
    const Chord D{50, {62, 66, 69}}, Bm{47, {59, 62, 66}}, G{43, {59, 62, 67}}, A{45, {57, 61, 64}},
        Fsm{42, {57, 61, 66}};
    const Chord bars[16] = {D, Bm, G, A, D, Fsm, G, A, Bm, G, D, A, G, A, D, D};
    const float tune[][3] = {
        // bar, beat, pitch; every note lasts until the next
        {0, 0, 81},  {0, 1, 78},  {0, 2, 74},  {0, 3, 78},    {1, 0, 83},    {1, 1.5f, 81},  {1, 2, 78},
        {2, 0, 79},  {2, 1, 83},  {2, 2, 86},  {2, 3.5f, 83}, {3, 0, 81},    {3, 3, 76},     {4, 0, 78},
        {4, 1, 81},  {4, 2, 86},  {4, 3, 85},  {5, 0, 81},    {5, 1.5f, 78}, {5, 2, 85},     {6, 0, 83},
        {6, 1, 81},  {6, 2, 79},  {6, 3, 76},  {7, 0, 81},    {7, 2, 79},    {7, 3, 76},     {8, 0, 86},
        {8, 1, 83},  {8, 2, 78},  {9, 0, 79},  {9, 1, 83},    {9, 2, 86},    {10, 0, 81},    {10, 1.5f, 78},
        {10, 2, 74}, {11, 0, 76}, {11, 1, 81}, {11, 2, 85},   {12, 0, 86},   {12, 1.5f, 83}, {12, 2, 79},
        {13, 0, 85}, {13, 1, 81}, {13, 2, 76}, {14, 0, 78},   {14, 1, 81},   {14, 2, 86},    {15, 0, 74}};
    std::vector<Note> notes;
    const size_t count = sizeof tune / sizeof tune[0];
    for (size_t i = 0; i < count; ++i)
    {
        // Position in beats is bar·4 + beat; example {1, 1.5, 81} starts at 5.5 and, since the
        // next row starts at 6, lasts 0.5 beats.
        const float start = tune[i][0] * 4 + tune[i][1];
        // The last tune note runs to beat 64, the end of the sixteen bars.
        const float end = i + 1 < count ? tune[i + 1][0] * 4 + tune[i + 1][1] : 64.0f;
        notes.push_back({start, end - start, int(tune[i][2]), 0.55f, Instrument::MusicBox});
    }
    for (int bar = 0; bar < 16; ++bar)
    {
        for (int n : bars[bar].notes)
            notes.push_back({bar * 4.0f, 3.8f, n, 0.35f, Instrument::Pad});
        notes.push_back({bar * 4.0f, 2, bars[bar].bass, 0.5f, Instrument::Bass});
        // Root on beat 0 and the fifth above (+7 semitones) on beat 2.
        notes.push_back({bar * 4.0f + 2, 2, bars[bar].bass + 7, 0.35f, Instrument::Bass});
        if (bar >= 8)
            for (int k = 0; k < 4; ++k)
                notes.push_back({bar * 4.0f + k + 0.5f, 0.5f, bars[bar].notes[k % 3] + 12, 0.25f, Instrument::Pluck});
    }
    return Loop(notes, 72, 64);
}

Buffer LevelTheme()
{
    // A minor, sixteen bars: plucked arpeggios in eighths, a slow bell line and a bass.
    const Chord Am{45, {57, 60, 64}}, F{41, {53, 57, 60}}, C{48, {55, 60, 64}}, G{43, {55, 59, 62}},
        E{40, {56, 59, 64}}, Dm{38, {57, 62, 65}};
    const Chord bars[16] = {Am, F, C, G, Am, F, G, Am, F, C, G, Am, Dm, G, C, E};
    // Per bar, two (pitch, length in beats) pairs; pitch 0 is a rest whose length still advances
    // the beat.
    const int line[16][2][2] = {{{76, 3}, {72, 1}}, {{72, 2}, {77, 2}}, {{76, 3}, {79, 1}}, {{74, 4}, {0, 0}},
                                {{72, 2}, {76, 2}}, {{77, 3}, {76, 1}}, {{74, 2}, {71, 2}}, {{69, 4}, {0, 0}},
                                {{72, 2}, {69, 2}}, {{67, 2}, {72, 2}}, {{74, 3}, {71, 1}}, {{72, 4}, {0, 0}},
                                {{74, 2}, {77, 2}}, {{79, 2}, {74, 2}}, {{76, 4}, {0, 0}},  {{71, 2}, {68, 2}}};
    // Order of chord tones for the eight eighths; index 3 means the first tone an octave up.
    const int arp[8] = {0, 2, 1, 2, 3, 2, 1, 2};
    std::vector<Note> notes;
    for (int bar = 0; bar < 16; ++bar)
    {
        const Chord& ch = bars[bar];
        for (int k = 0; k < 8; ++k)
        {
            // Example for Am: 57, 64, 60, 64, 69, 64, 60, 64.
            const int pitch = arp[k] == 3 ? ch.notes[0] + 12 : ch.notes[arp[k]];
            // Downbeat eighths are slightly louder than off-beats.
            notes.push_back({bar * 4.0f + k * 0.5f, 0.5f, pitch, k % 2 ? 0.35f : 0.45f, Instrument::Pluck});
        }
        float beat = 0;
        for (const auto& n : line[bar])
        {
            if (n[0])
                notes.push_back({bar * 4.0f + beat, float(n[1]), n[0], 0.4f, Instrument::Bell});
            beat += float(n[1]);
        }
        notes.push_back({bar * 4.0f, 3.5f, ch.bass, 0.5f, Instrument::Bass});
        for (int n : ch.notes)
            notes.push_back({bar * 4.0f, 3.9f, n, 0.15f, Instrument::Pad});
    }
    return Loop(notes, 84, 64);
}
