/*
 * Provides repeatable noise. Hash mixes integer coordinates and a seed into 0..1. ValueNoise
 * blends the hashes of the four surrounding lattice corners. Fbm sums octaves of ValueNoise, each
 * at a little over twice the frequency and half the weight of the one before. Random is a xorshift
 * generator.
 */
#include "Noise.h"

#include <cmath>

float Hash(int x, int y, int seed)
{
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits are divided by 0xFFFFFF, so the result can reach exactly 1.0.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float ValueNoise(float x, float y, int seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // Smoothstep weights, so the value has no visible creases at lattice lines.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    // Bilinear blend: first along x on the top and bottom rows, then between those two rows along
    // y.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, int octaves, int seed)
{
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        sum += ValueNoise(x, y, seed + i * 31) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed weights keeps the result in 0..1. octaves must be at least 1.
    return sum / norm;
}

float Random::Next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // Dividing by 0x1000000 keeps Next in [0, 1), never reaching 1.
    return float(m_state & 0xFFFFFF) / float(0x1000000);
}
