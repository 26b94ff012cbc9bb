#pragma once

#include "platform/gl/GLDevice.h"

#include <cstdint>
#include <cstring>

// Drawing on the GL device as the engine does, for tests that read the pixels back.

namespace testing_support
{

struct GLTestVertex
{
    float x, y, z;
    std::uint32_t col;
    float u, v, u2, v2;
};
static_assert(sizeof(GLTestVertex) == platform::kVertexStride, "vertex layout");

//! The screen projection the engine uses: pixel coordinates, y down.
inline platform::Matrix ScreenProjection(int width, int height)
{
    using platform::Matrix;
    return Matrix::Scaling(1, -1, 1) * Matrix::Translation(-0.5f, height + 0.5f, 0) *
           Matrix::OrthoOffCenter(0, float(width), 0, float(height), 0, 1);
}

//! Writes one quad from (x0, y0) to (x1, y1) and draws it.
inline void DrawQuad(platform::GLDevice& device, float x0, float y0, float x1, float y1, std::uint32_t color,
                     float z = 0.5f, float uvMax = 1.0f)
{
    const GLTestVertex quad[4] = {{x0, y0, z, color, 0, 0, 0, 0},
                                  {x1, y0, z, color, uvMax, 0, 1, 0},
                                  {x1, y1, z, color, uvMax, uvMax, 1, 1},
                                  {x0, y1, z, color, 0, uvMax, 0, 1}};
    std::memcpy(device.Vertices(), quad, sizeof(quad));
    device.Draw(platform::Primitive::Quads, 1);
}

} // namespace testing_support
