/*
 * Gives bodies to the few NullGraphicsDevice methods that need them: Create allocates a zeroed
 * vertex buffer of vertexCapacity × kVertexStride bytes, Info reports two texture stages and a
 * 4096 maximum texture size, and TextureSize answers 1 x 1 for any id.
 */
#include "tests/engine/NullGraphicsDevice.h"

namespace engine_test
{

bool NullGraphicsDevice::Create(int, int, bool, int vertexCapacity)
{
    m_vertices.assign(static_cast<std::size_t>(vertexCapacity) * platform::kVertexStride, 0);
    return true;
}

platform::DeviceInfo NullGraphicsDevice::Info() const
{
    platform::DeviceInfo info{};
    info.textureStages = 2;
    info.maxTextureSize = 4096;
    return info;
}

bool NullGraphicsDevice::TextureSize(platform::TextureId, int& width, int& height) const
{
    width = height = 1;
    return true;
}

} // namespace engine_test
