// Sprite drawing cost against the raw-OpenGL floor, headless on the OpenGL device.
//
// For N textured, alpha-blended sprites at fixed-seed random positions on a 1024 x 768 screen, one engine frame
// is Gfx_BeginScene, Gfx_Clear, oakSprite::Render for each sprite, Gfx_EndScene and a device finish (the
// offscreen driver does not wait for the frame on its own). The floor (FloorRenderer: plain SDL2 + OpenGL 3.3,
// one draw call, straight into its window) draws the same picture; both pictures are compared pixel for pixel,
// and the ratio is what the engine costs over the floor. 32 x 32 sprites mostly measure the software
// rasterizer's fill; 8 x 8 sprites show the per-sprite overhead. Frames of both alternate and each figure is the
// median frame; operator new calls made by this thread are counted during the engine frames.
//
// Usage: sprite_bench [frames per path and case, default 20] [sprite size] [N]
// A size and an N run that one case alone, for a profiler.

#include "BenchSupport.h"

#include "engine/OAK.h"
#include "engine/oakSprite.h"
#include "platform/GraphicsDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{
const int kScreenWidth = 1024;
const int kScreenHeight = 768;
const int kTextureSize = 32;
const int kMaxSprites = 20000;

struct Result
{
    Comparison frames;
    double allocationsPerFrame;
    PictureDifference difference;
};

class Bench
{
public:
    bool Start()
    {
        m_oak = StartBenchEngine("sprite_bench", kScreenWidth, kScreenHeight, m_device);
        if (!m_oak)
            return false;
        const std::vector<std::uint32_t> texels = SoftDisc(kTextureSize);
        m_texture = UploadTexture(m_oak, texels, kTextureSize);
        return m_texture != 0 && StartFloor(m_floor, kScreenWidth, kScreenHeight, kMaxSprites, texels, kTextureSize);
    }

    void Stop()
    {
        m_floor.Stop();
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
        FloorRenderer::Layout layout;
        layout.size = static_cast<float>(size);
        layout.texelX = layout.texelY = static_cast<float>(kTextureSize - size) / 2;
        layout.clear = kBenchClearColor;

        std::vector<oakSprite> sprites;
        std::vector<float> places;
        sprites.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            sprites.emplace_back(m_texture, layout.texelX, layout.texelY, layout.size, layout.size);
            places.push_back(x(random));
            places.push_back(y(random));
        }
        const auto spriteFrame = [&]
        {
            for (int i = 0; i < count; ++i)
                sprites[static_cast<std::size_t>(i)].Render(places[2 * i], places[2 * i + 1]);
        };

        for (int warmup = 0; warmup < 3; ++warmup)
        {
            TimeFrame(m_oak, m_device, spriteFrame);
            m_floor.DrawFrame(places, layout);
        }
        Comparison comparison(frames);
        ResetAllocationCount();
        for (int frame = 0; frame < frames; ++frame)
        {
            SetCountingAllocations(true);
            const FrameCost sprite = TimeFrame(m_oak, m_device, spriteFrame);
            SetCountingAllocations(false);
            comparison.Add(sprite, m_floor.DrawFrame(places, layout));
        }
        const double allocations = static_cast<double>(AllocationCount()) / frames;
        const PictureDifference difference =
            ComparePictures(ReadScreen(m_device, kScreenWidth, kScreenHeight), m_floor.ReadFrame());
        return {comparison, allocations, difference};
    }

private:
    OAK* m_oak = nullptr;
    platform::GraphicsDevice* m_device = nullptr; //!< owned by the engine
    HTEXTURE m_texture = 0;
    FloorRenderer m_floor;
};
} // namespace

int main(int argc, char** argv)
{
    PrepareHeadlessRun();
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::vector<int> sizes =
        argc > 2 ? std::vector<int>{std::clamp(std::atoi(argv[2]), 1, 32)} : std::vector<int>{32, 8};
    const std::vector<int> counts = argc > 3 ? std::vector<int>{std::clamp(std::atoi(argv[3]), 1, kMaxSprites)}
                                             : std::vector<int>{1000, 5000, 20000};

    Bench bench;
    if (!bench.Start())
        return 1;
    bool same = true;
    std::printf("%-6s %7s %12s %12s %7s %9s %14s %10s %9s\n", "size", "N", "sprite ms", "floor ms", "ratio",
                "cpu ratio", "allocs/frame", "diff px", "max diff");
    for (int size : sizes)
    {
        for (int count : counts)
        {
            const Result r = bench.Measure(count, size, frames);
            std::printf("%2dx%-3d %7d %12.3f %12.3f %7.3f %9.3f %14.2f %10ld %9d\n", size, size, count,
                        r.frames.EngineMs(), r.frames.OtherMs(), r.frames.Ratio(), r.frames.CpuRatio(),
                        r.allocationsPerFrame, r.difference.pixels, r.difference.largest);
            std::fflush(stdout);
            same = same && r.difference.pixels == 0;
        }
    }
    bench.Stop();
    if (!same)
        std::fprintf(stderr, "sprite_bench: the engine's picture differs from the floor's\n");
    return same ? 0 : 1;
}
