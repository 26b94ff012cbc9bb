/*
 * Stands in for the GL device where a test checks what the engine asked for rather than what it
 * drew. Create sizes one vertex buffer that Vertices hands out for the engine to fill, and Draw
 * copies the filled bytes for its count of primitives into a DrawCall, together with the textures
 * bound on stages 0 and 1. Textures and targets take their ids from one counter, and each target
 * owns a texture made by CreateTexture, so DeleteTarget drops both.
 */
#pragma once

#include "platform/GraphicsDevice.h"

#include <map>
#include <string>
#include <vector>

namespace testing_support
{

// A graphics device that draws nothing and records what the engine asked of it: draw calls with the states in
// force, and every state change in order as a short text ("blend SrcAlpha One", "texture 0 3", ...). Textures
// and targets get sizes and ids like the real device's.
class RecordingGraphicsDevice final : public platform::GraphicsDevice
{
public:
    struct DrawCall
    {
        platform::Primitive primitive;
        int count;
        platform::TextureId texture0;
        platform::TextureId texture1;
        // Copied when Draw runs, so the engine's later writes to the buffer from Vertices leave a
        // recorded call unchanged.
        std::vector<unsigned char> vertices; //!< the vertex bytes drawn
    };

    // ---- Knobs ----
    bool failResetTargets = false; //!< RecreateTarget fails
    // Read only by Info, so a change shows from the next call of Info on.
    int textureStages = 8;

    // ---- Records ----
    std::vector<DrawCall> draws;
    // Each entry is a whole phrase; changes of projection and view are kept in the fields below
    // and never listed here.
    std::vector<std::string> states;
    int resets = 0;
    int presents = 0;
    int windowWidth = 0; //!< the drawable size told last
    int windowHeight = 0;
    platform::TargetId renderTarget = 0;
    int viewport[4] = {0, 0, 0, 0};
    platform::Matrix projection = platform::Matrix::Identity();
    platform::Matrix view = platform::Matrix::Identity();

    bool Create(int width, int height, bool depthBuffer, int vertexCapacity) override
    {
        // The capacity in vertices times kVertexStride bytes, zeroed; Reset reads the capacity
        // back from this size.
        m_vertices.assign(static_cast<std::size_t>(vertexCapacity) * platform::kVertexStride, 0);
        m_width = width;
        m_height = height;
        m_depth = depthBuffer;
        return true;
    }
    void Destroy() override
    {
        m_textures.clear();
        m_targets.clear();
    }
    bool Reset(int width, int height, bool depthBuffer) override
    {
        ++resets;
        // Keeps the vertex capacity of the last Create: the buffer's byte size divided by
        // kVertexStride gives the same vertex count back.
        return Create(width, height, depthBuffer, static_cast<int>(m_vertices.size() / platform::kVertexStride));
    }
    platform::DeviceInfo Info() const override
    {
        platform::DeviceInfo info;
        info.vendor = "Recorder";
        info.renderer = "Recording device";
        info.version = "3.3 (Core Profile) Recorder 1.2.3";
        info.textureStages = textureStages;
        // The same limit CreateTexture applies to each side.
        info.maxTextureSize = 4096;
        return info;
    }
    std::string LastError() const override { return "recorded failure"; }

    platform::TextureId CreateTexture(int width, int height, bool) override
    {
        // A zero or negative side, or one over 4096, gets id 0, which CreateTarget takes for
        // failure.
        if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
            return 0;
        // Ids start at 1 and never repeat, and Destroy does not reset the counter: after
        // CreateTexture gives 1, CreateTarget makes texture 2 and then target 3.
        m_textures[++m_nextId] = {width, height};
        return m_nextId;
    }
    void DeleteTexture(platform::TextureId texture) override { m_textures.erase(texture); }
    bool TextureSize(platform::TextureId texture, int& width, int& height) const override
    {
        const auto it = m_textures.find(texture);
        if (it == m_textures.end())
            return false;
        width = it->second.first;
        height = it->second.second;
        return true;
    }
    // No pixels are stored; writes and reads only check that the texture exists, and a read leaves
    // the caller's buffer as it was.
    bool WriteTexture(platform::TextureId texture, int, int, int, int, const std::uint32_t*, int) override
    {
        return m_textures.count(texture) != 0;
    }
    bool ReadTexture(platform::TextureId texture, int, int, int, int, std::uint32_t*, int) override
    {
        return m_textures.count(texture) != 0;
    }

    platform::TargetId CreateTarget(int width, int height, bool depthBuffer) override
    {
        const platform::TextureId texture = CreateTexture(width, height, false);
        if (!texture)
            return 0;
        m_targets[++m_nextId] = {texture, depthBuffer};
        return m_nextId;
    }
    bool RecreateTarget(platform::TargetId target) override
    {
        // Recorded before the result is decided, so a failed recreation still shows in states.
        states.push_back("recreate " + std::to_string(target));
        return !failResetTargets && m_targets.count(target) != 0;
    }
    void DeleteTarget(platform::TargetId target) override
    {
        const auto it = m_targets.find(target);
        if (it == m_targets.end())
            return;
        m_textures.erase(it->second.first);
        m_targets.erase(it);
    }
    platform::TextureId TargetTexture(platform::TargetId target) const override
    {
        const auto it = m_targets.find(target);
        return it == m_targets.end() ? 0 : it->second.first;
    }
    bool TargetHasDepth(platform::TargetId target) const override
    {
        // Target 0 is the back buffer, whose depth flag comes from the last Create or Reset.
        if (target == 0)
            return m_depth;
        const auto it = m_targets.find(target);
        return it != m_targets.end() && it->second.second;
    }
    // Always succeeds without writing to the caller's buffer.
    bool ReadTarget(platform::TargetId, int, int, int, int, std::uint32_t*, int) override { return true; }

    bool SetRenderTarget(platform::TargetId target) override
    {
        // An unknown target is refused without a record, and renderTarget keeps its previous
        // value.
        if (target != 0 && m_targets.count(target) == 0)
            return false;
        renderTarget = target;
        states.push_back("target " + std::to_string(target));
        return true;
    }
    void Clear(std::uint32_t, bool depth) override { states.push_back(depth ? "clear depth" : "clear"); }
    void SetViewport(int x, int y, int width, int height) override
    {
        viewport[0] = x;
        viewport[1] = y;
        viewport[2] = width;
        viewport[3] = height;
        states.push_back("viewport");
    }
    void SetProjection(const platform::Matrix& matrix) override { projection = matrix; }
    void SetView(const platform::Matrix& matrix) override { view = matrix; }
    void SetBlendFactors(platform::BlendFactor source, platform::BlendFactor destination) override
    {
        states.push_back("blend " + Name(source) + " " + Name(destination));
    }
    void SetDepthTest(bool on) override { states.push_back(on ? "depth test on" : "depth test off"); }
    void SetDepthWrite(bool on) override { states.push_back(on ? "zwrite on" : "zwrite off"); }
    void SetColorOp(platform::ColorOp op) override
    {
        states.push_back(op == platform::ColorOp::Add ? "color add" : "color modulate");
    }
    void SetTexture(int stage, platform::TextureId texture) override
    {
        m_bound[stage] = texture;
        states.push_back("texture " + std::to_string(stage) + " " + std::to_string(texture));
    }
    void SetTextureFilter(bool linear) override { states.push_back(linear ? "filter linear" : "filter point"); }
    void SetTextureClamp(bool clamp) override { states.push_back(clamp ? "clamp" : "wrap"); }
    void SetStage1Transform(float scaleX, float scaleY, float offsetX, float offsetY) override
    {
        stage1[0] = scaleX;
        stage1[1] = scaleY;
        stage1[2] = offsetX;
        stage1[3] = offsetY;
        states.push_back("stage1");
    }
    float stage1[4] = {1, 1, 0, 0};

    void* Vertices() override { return m_vertices.data(); }
    void Draw(platform::Primitive primitive, int count) override
    {
        // Vertices per primitive: 2 for Lines, 3 for Triangles, 4 for anything else;
        // Draw(Triangles, 2) copies 2 * 3 * kVertexStride bytes from the start of the buffer.
        const int per = primitive == platform::Primitive::Lines       ? 2
                        : primitive == platform::Primitive::Triangles ? 3
                                                                      : 4;
        const std::size_t bytes = static_cast<std::size_t>(count) * per * platform::kVertexStride;
        // Only the textures on stages 0 and 1 are captured per draw.
        draws.push_back({primitive, count, m_bound[0], m_bound[1],
                         std::vector<unsigned char>(m_vertices.begin(), m_vertices.begin() + bytes)});
        states.push_back("draw " + std::to_string(count));
    }
    void Finish() override {}
    void SetWindowSize(int drawableWidth, int drawableHeight) override
    {
        windowWidth = drawableWidth;
        windowHeight = drawableHeight;
    }
    void Present() override { ++presents; }

    //! Whether the states recorded since index from contain text.
    bool Recorded(const std::string& text, std::size_t from = 0) const
    {
        // Compares whole entries, not fragments: "blend SrcAlpha" does not match "blend SrcAlpha
        // One". Passing the earlier states.size() as from looks only at what was recorded since
        // then.
        for (std::size_t i = from; i < states.size(); ++i)
            if (states[i] == text)
                return true;
        return false;
    }

    static std::string Name(platform::BlendFactor factor)
    {
        static const char* const names[] = {"Zero",        "One",       "SrcColor",     "InvSrcColor", "SrcAlpha",
                                            "InvSrcAlpha", "DestAlpha", "InvDestAlpha", "DestColor",   "InvDestColor"};
        // Indexes the table by the factor's underlying value.
        return names[static_cast<int>(factor)];
    }

private:
    std::vector<unsigned char> m_vertices;
    std::map<platform::TextureId, std::pair<int, int>> m_textures;
    std::map<platform::TargetId, std::pair<platform::TextureId, bool>> m_targets; //!< texture, depth
    platform::TextureId m_bound[2] = {0, 0};
    std::uint32_t m_nextId = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_depth = false;
};

} // namespace testing_support
