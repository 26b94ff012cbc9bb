/*
 * A GraphicsDevice that reports success for every call and draws nothing; EngineTest's default
 * factory installs it so the engine loop can run without a real display. Textures and targets
 * share one id counter, and a target's texture id is the target id itself. Only the vertex buffer
 * holds real memory, so the engine can write vertices into it before each Draw, which then
 * discards them.
 */
#pragma once

#include "platform/GraphicsDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine_test
{

//! A graphics device that accepts everything and draws nothing; textures and targets are 1 x 1.
class NullGraphicsDevice final : public platform::GraphicsDevice
{
public:
    bool Create(int, int, bool, int vertexCapacity) override;
    void Destroy() override {}
    bool Reset(int, int, bool) override { return true; }
    platform::DeviceInfo Info() const override;
    std::string LastError() const override { return {}; }
    // The counter is pre-incremented from 0, so 0 is never handed out. Sharing the counter with
    // targets keeps texture and target ids distinct, which TargetTexture depends on.
    platform::TextureId CreateTexture(int, int, bool) override { return ++m_nextId; }
    void DeleteTexture(platform::TextureId) override {}
    bool TextureSize(platform::TextureId, int& width, int& height) const override;
    bool WriteTexture(platform::TextureId, int, int, int, int, const std::uint32_t*, int) override { return true; }
    // Reports success without writing anything, so the caller's buffer keeps whatever it held.
    bool ReadTexture(platform::TextureId, int, int, int, int, std::uint32_t*, int) override { return true; }
    platform::TargetId CreateTarget(int, int, bool) override { return ++m_nextId; }
    bool RecreateTarget(platform::TargetId) override { return true; }
    void DeleteTarget(platform::TargetId) override {}
    platform::TextureId TargetTexture(platform::TargetId target) const override { return target; }
    bool TargetHasDepth(platform::TargetId) const override { return false; }
    bool ReadTarget(platform::TargetId, int, int, int, int, std::uint32_t*, int) override { return true; }
    bool SetRenderTarget(platform::TargetId) override { return true; }
    void Clear(std::uint32_t, bool) override {}
    void SetViewport(int, int, int, int) override {}
    void SetProjection(const platform::Matrix&) override {}
    void SetView(const platform::Matrix&) override {}
    void SetBlendFactors(platform::BlendFactor, platform::BlendFactor) override {}
    void SetDepthTest(bool) override {}
    void SetDepthWrite(bool) override {}
    void SetColorOp(platform::ColorOp) override {}
    void SetTexture(int, platform::TextureId) override {}
    void SetTextureFilter(bool) override {}
    void SetTextureClamp(bool) override {}
    void SetStage1Transform(float, float, float, float) override {}
    // Points into the buffer that Create sized; before Create the buffer is empty and there is
    // nothing to write into.
    void* Vertices() override { return m_vertices.data(); }
    void Draw(platform::Primitive, int) override {}
    void Finish() override {}
    void SetWindowSize(int, int) override {}
    void Present() override {}

private:
    std::vector<unsigned char> m_vertices;
    // Grows with every texture or target created, and ids are not reused after delete.
    std::uint32_t m_nextId = 0;
};

} // namespace engine_test
