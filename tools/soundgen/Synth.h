#pragma once

#include <string>
#include <vector>

// A small synthesiser: instruments render single notes into a mono buffer, a sequencer places notes on a beat
// grid, and a light reverb warms the mix. Everything is deterministic.

constexpr int SampleRate = 44100;

using Buffer = std::vector<float>;

enum class Instrument
{
    MusicBox, //!< comb-and-pin bell: bright, quick decay
    Bell,     //!< softer, longer bell
    Pluck,    //!< plucked string (Karplus-Strong)
    Pad,      //!< slow warm chord pad
    Bass,     //!< soft round bass
    Horn,     //!< a mellow brass-like tone with a filter sweep
};

struct Note
{
    float beat;     //!< start
    float length;   //!< beats
    int pitch;      //!< MIDI note number
    float velocity; //!< 0..1
    Instrument instrument;
};

double Frequency(int midiPitch);
//! Adds one note of the instrument into out, starting at sample start.
void RenderNote(Buffer& out, size_t start, float seconds, double frequency, float velocity, Instrument instrument,
                unsigned seed);
//! Renders notes at the tempo (beats per minute) into a buffer of the given length in seconds.
Buffer Sequence(const std::vector<Note>& notes, float bpm, float seconds);
//! A gentle room: feedback combs and all-passes, mixed in at wet.
Buffer Reverb(const Buffer& dry, float wet, float roomSize);
//! Folds everything past loopSamples back onto the start, so a loop's reverb tail carries over the seam.
Buffer FoldTail(const Buffer& in, size_t loopSamples);
//! Scales so that the loudest sample reaches peak.
void Normalise(Buffer& b, float peak);
//! Short fades at both ends against clicks.
void FadeEnds(Buffer& b, float inSeconds, float outSeconds);
//! Writes Ogg Vorbis through libsndfile; quality 0..1.
void WriteOgg(const std::string& path, const Buffer& mono, float quality);
