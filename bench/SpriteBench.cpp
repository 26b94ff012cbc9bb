// Sprite drawing cost against the device's own batch path, headless on the OpenGL device.
//
// For N textured, alpha-blended sprites at fixed-seed random positions on a 1024 x 768 screen, one frame is
// Gfx_BeginScene, Gfx_Clear, the sprites, Gfx_EndScene and a device finish (the offscreen driver does not wait
// for the frame on its own). The sprite path calls oakSprite::Render for each sprite; the direct path copies
// the same precomputed vertices into the device's vertex buffer through Gfx_StartBatch and draws each full
// buffer with one Gfx_FinishBatch. Both issue the same number of draw calls, so the ratio is the cost the
// sprite path adds per sprite. 32 x 32 sprites mostly measure the software rasterizer's fill; 8 x 8 sprites
// show the per-sprite overhead. Each figure is the median frame; operator new calls made by this thread are
// counted during the sprite frames.
//
// Usage: sprite_bench [frames per path and case, default 100]

#include "BenchSupport.h"

#include "engine/OAK.h"
#include "engine/oakSprite.h"
#include "platform/GraphicsDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
const int kScreenWidth = 1024;
const int kScreenHeight = 768;

struct Result
{
    double spriteMs;
    double directMs;
    double allocationsPerFrame;
};

class Bench
{
public:
    bool Start()
    {
        m_oak = StartBenchEngine("sprite_bench", kScreenWidth, kScreenHeight, m_device);
        if (!m_oak)
            return false;
        m_texture = MakeTexture();
        return m_texture != 0;
    }

    void Stop()
    {
        m_oak->Texture_Free(m_texture);
        m_oak->System_Shutdown();
        m_oak->Release();
        platform::SetGraphicsDeviceFactory(nullptr);
    }

    Result Measure(int count, int size, int frames)
    {
        std::mt19937 random(20240611u);
        std::uniform_real_distribution<float> x(0.0f, static_cast<float>(kScreenWidth - size));
        std::uniform_real_distribution<float> y(0.0f, static_cast<float>(kScreenHeight - size));
        const float inset = static_cast<float>(32 - size) / 2;

        std::vector<oakSprite> sprites;
        std::vector<float> positions;
        sprites.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            sprites.emplace_back(m_texture, inset, inset, static_cast<float>(size), static_cast<float>(size));
            positions.push_back(x(random));
            positions.push_back(y(random));
        }
        const std::vector<oakVertex> vertices = DirectVertices(sprites, positions);

        const auto spriteFrame = [&]
        {
            for (int i = 0; i < count; ++i)
                sprites[static_cast<std::size_t>(i)].Render(positions[2 * i], positions[2 * i + 1]);
        };
        const auto directFrame = [&] { DrawDirect(vertices, count); };

        for (int warmup = 0; warmup < 3; ++warmup)
        {
            TimeFrame(m_oak, m_device, spriteFrame);
            TimeFrame(m_oak, m_device, directFrame);
        }
        // Frames of both paths alternate, so load on the machine hits both alike.
        std::vector<double> spriteMs, directMs;
        spriteMs.reserve(static_cast<std::size_t>(frames));
        directMs.reserve(static_cast<std::size_t>(frames));
        ResetAllocationCount();
        for (int frame = 0; frame < frames; ++frame)
        {
            SetCountingAllocations(true);
            spriteMs.push_back(TimeFrame(m_oak, m_device, spriteFrame));
            SetCountingAllocations(false);
            directMs.push_back(TimeFrame(m_oak, m_device, directFrame));
        }
        return {MedianOf(spriteMs), MedianOf(directMs), static_cast<double>(AllocationCount()) / frames};
    }

private:
    HTEXTURE MakeTexture()
    {
        // A soft disc, so blending does real work at every pixel.
        const HTEXTURE tex = m_oak->Texture_Create(32, 32);
        DWORD* texels = tex ? m_oak->Texture_Lock(tex, false) : nullptr;
        if (texels == nullptr)
            return 0;
        const int pitch = m_oak->Texture_GetWidth(tex);
        for (int ty = 0; ty < 32; ++ty)
            for (int tx = 0; tx < 32; ++tx)
            {
                const float dx = static_cast<float>(tx) - 15.5f;
                const float dy = static_cast<float>(ty) - 15.5f;
                const float alpha = std::clamp(1.0f - (dx * dx + dy * dy) / 256.0f, 0.0f, 1.0f);
                texels[ty * pitch + tx] = ARGB(static_cast<int>(alpha * 255), 255, 200 - tx * 4, 100 + ty * 4);
            }
        m_oak->Texture_Unlock(tex);
        return tex;
    }

    static std::vector<oakVertex> DirectVertices(const std::vector<oakSprite>& sprites,
                                                 const std::vector<float>& positions)
    {
        std::vector<oakVertex> vertices;
        vertices.reserve(sprites.size() * 4);
        for (std::size_t i = 0; i < sprites.size(); ++i)
        {
            oakQuad quad = sprites[i].quad;
            const float left = positions[2 * i];
            const float top = positions[2 * i + 1];
            const float right = left + sprites[i].GetWidth();
            const float bottom = top + sprites[i].GetHeight();
            const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
            for (int v = 0; v < 4; ++v)
            {
                quad.v[v].x = corners[v][0];
                quad.v[v].y = corners[v][1];
                vertices.push_back(quad.v[v]);
            }
        }
        return vertices;
    }

    void DrawDirect(const std::vector<oakVertex>& vertices, int count)
    {
        int done = 0;
        while (done < count)
        {
            int capacity = 0;
            oakVertex* buffer = m_oak->Gfx_StartBatch(OAKPRIM_QUADS, m_texture, 0, BLEND_DEFAULT, &capacity);
            if (buffer == nullptr || capacity <= 0)
                return;
            const int quads = std::min(capacity, count - done);
            std::memcpy(buffer, &vertices[static_cast<std::size_t>(done) * 4],
                        static_cast<std::size_t>(quads) * 4 * sizeof(oakVertex));
            m_oak->Gfx_FinishBatch(quads);
            done += quads;
        }
    }

    OAK* m_oak = nullptr;
    platform::GraphicsDevice* m_device = nullptr; //!< owned by the engine
    HTEXTURE m_texture = 0;
};
} // namespace

int main(int argc, char** argv)
{
    PrepareHeadlessRun();
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    Bench bench;
    if (!bench.Start())
        return 1;
    std::printf("%-6s %7s %12s %12s %7s %14s\n", "size", "N", "sprite ms", "direct ms", "ratio", "allocs/frame");
    for (int size : {32, 8})
    {
        for (int count : {1000, 5000, 20000})
        {
            const Result r = bench.Measure(count, size, frames);
            std::printf("%2dx%-3d %7d %12.3f %12.3f %7.3f %14.2f\n", size, size, count, r.spriteMs, r.directMs,
                        r.spriteMs / r.directMs, r.allocationsPerFrame);
            std::fflush(stdout);
        }
    }
    bench.Stop();
    return 0;
}
