#pragma once

//! Smooth value noise in 0..1 and its fractal sum, repeatable for a seed.
float ValueNoise(float x, float y, int seed);
float Fbm(float x, float y, int octaves, int seed);
//! A repeatable pseudo-random number in 0..1 for integer inputs.
float Hash(int x, int y, int seed);

//! A small repeatable random generator for placing details.
class Random
{
public:
    explicit Random(unsigned seed) : m_state(seed * 2654435761u + 1u) {}
    float Next(); //!< 0..1
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
    int Int(int lo, int hi) { return lo + int(Next() * float(hi - lo + 1)) % (hi - lo + 1); }

private:
    unsigned m_state;
};
