// Cost of the entity layer, headless on the OpenGL device, in two comparisons.
//
// N sprite entities (8 x 8 or 32 x 32, alpha-blended, fixed-seed random positions, layers and Z on a 1024 x 768
// screen) are roots of the entity manager. One entity frame is the manager's Update (sweep and update pass)
// followed by a drawing pass with the manager's Render.
//
// Against the floor (N = 1000, 5000 and 20000): the floor (FloorRenderer: plain SDL2 + OpenGL 3.3, one draw
// call, straight into its window) draws the same sprites at the same places in the entities' drawing order; both
// pictures are compared pixel for pixel.
//
// Against the raw engine (N = 5000): the raw frame draws the same sprites with oakSprite::RenderEx, and both
// frames also update and draw the same 10 engine particle systems of 500 live particles each (16 x 16, additive,
// fired at fixed places), driven directly through oakParticleSystem in both paths (the game's particle-system
// entity lives in the game shell, which this benchmark does not link), so the particles cost the same on both
// sides of the ratio.
//
// Every frame ends with a device finish (the offscreen driver does not wait for the frame on its own); frames of
// the two sides alternate and each figure is the median frame. Operator new calls made inside the entity
// manager's Update and Render (and the particle systems' Update and Render) are counted.
//
// Usage: entity_bench [frames per case, default 20]

#include "BenchSupport.h"

#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/CSpriteEntity.h"
#include "framework/tarn/SEngineServices.h"
#include "engine/OAK.h"
#include "engine/oakParticleSystem.h"
#include "engine/oakSprite.h"
#include "platform/GraphicsDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
const int kScreenWidth = 1024;
const int kScreenHeight = 768;
const int kParticleSystems = 10;
const float kFrameSeconds = 0.016f;
const int kTextureSize = 32;
const int kMaxSprites = 20000;

struct Result
{
    Comparison frames; //!< the entity layer's against the floor's or the raw engine's
    double allocationsPerFrame;
    int particlesAlive;
    PictureDifference difference;
};

//! A gradient whose alpha grows from left to right.
std::vector<std::uint32_t> GradientTexels()
{
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(kTextureSize) * kTextureSize);
    for (int ty = 0; ty < kTextureSize; ++ty)
        for (int tx = 0; tx < kTextureSize; ++tx)
            texels[static_cast<std::size_t>(ty) * kTextureSize + tx] =
                ARGB(128 + tx * 4, 255, 200 - tx * 4, 100 + ty * 4);
    return texels;
}

//! Emits 400 particles a second that live 1.5 to 2 seconds, so once warmed up every system holds its full
//! MAX_PARTICLES: a fountain rising from the emitter, falling back, shrinking and fading out.
oakParticleSystemInfo FountainInfo(oakSprite* sprite)
{
    oakParticleSystemInfo info{};
    info.sprite = sprite;
    info.nEmission = 400;
    info.fLifetime = -1.0f;
    info.fParticleLifeMin = 1.5f;
    info.fParticleLifeMax = 2.0f;
    info.fSpread = 1.2f;
    info.fSpeedMin = 60.0f;
    info.fSpeedMax = 120.0f;
    info.fGravityMin = 40.0f;
    info.fGravityMax = 80.0f;
    info.fRadialAccelMin = -10.0f;
    info.fRadialAccelMax = 10.0f;
    info.fTangentialAccelMin = -20.0f;
    info.fTangentialAccelMax = 20.0f;
    info.fSizeStart = 1.0f;
    info.fSizeEnd = 0.3f;
    info.fSizeVar = 0.5f;
    info.fSpinStart = 1.0f;
    info.fSpinEnd = 3.0f;
    info.colColorStart = oakColor(1.0f, 0.8f, 0.3f, 1.0f);
    info.colColorEnd = oakColor(0.8f, 0.2f, 0.1f, 0.0f);
    info.fColorVar = 0.3f;
    info.fAlphaVar = 0.2f;
    return info;
}

//! The particle systems both frames update and draw, fired along a row across the screen.
class Particles
{
public:
    explicit Particles(oakSprite* sprite)
    {
        const oakParticleSystemInfo info = FountainInfo(sprite);
        for (int i = 0; i < kParticleSystems; ++i)
        {
            m_systems.push_back(std::make_unique<oakParticleSystem>(&info));
            const float x = static_cast<float>(kScreenWidth) * (static_cast<float>(i) + 0.5f) / kParticleSystems;
            m_systems.back()->FireAt(x, static_cast<float>(kScreenHeight) * 0.6f);
        }
        for (int frame = 0; frame < 200; ++frame) // fills every system before the timed frames
            Update();
    }

    void Update()
    {
        for (auto& system : m_systems)
            system->Update(kFrameSeconds);
    }

    void Render()
    {
        for (auto& system : m_systems)
            system->Render();
    }

    int Alive() const
    {
        int alive = 0;
        for (const auto& system : m_systems)
            alive += system->GetParticlesAlive();
        return alive;
    }

private:
    std::vector<std::unique_ptr<oakParticleSystem>> m_systems;
};

//! N sprite entities of one size, roots of their own entity manager, with the places they are drawn at in the
//! order they are drawn.
class EntityScene
{
public:
    EntityScene(HTEXTURE texture, int count, int size)
        : m_sprite(texture, 0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size))
    {
        std::mt19937 random(20240611u);
        std::uniform_real_distribution<float> x(16.0f, static_cast<float>(kScreenWidth - 16));
        std::uniform_real_distribution<float> y(16.0f, static_cast<float>(kScreenHeight - 16));
        std::uniform_int_distribution<int> layer(1, 4);
        std::uniform_real_distribution<float> z(0.0f, 1.0f);

        TarnFramework::EngineServices()->entityManager = &m_manager;
        const float hot = static_cast<float>(size) / 2;
        m_sprite.SetHotSpot(hot, hot);
        for (int i = 0; i < count; ++i)
        {
            auto* entity = new TarnFramework::CSpriteEntity();
            entity->SetSpriteRef(&m_sprite);
            entity->SetXY(x(random), y(random));
            entity->SetLayer(static_cast<float>(layer(random)));
            entity->SetZ(z(random));
            m_manager.Add(entity);
        }
        m_manager.Update(0.0f);
        m_manager.Render(); // sorts once, outside the timed frames
        for (const TarnFramework::CEntity* e : m_manager.GetRenderList())
        {
            m_centres.push_back(e->GetScrX());
            m_centres.push_back(e->GetScrY());
            m_corners.push_back(-hot + e->GetScrX());
            m_corners.push_back(-hot + e->GetScrY());
        }
    }

    ~EntityScene() { TarnFramework::EngineServices()->entityManager = nullptr; }

    //! The entity layer's own work; allocations inside it are counted.
    void UpdateAndRender()
    {
        SetCountingAllocations(true);
        m_manager.Update(kFrameSeconds);
        m_manager.Render();
        SetCountingAllocations(false);
    }

    oakSprite& Sprite() { return m_sprite; }
    //! Hot spots, x and y pairs, in drawing order.
    const std::vector<float>& Centres() const { return m_centres; }
    //! Top-left corners, x and y pairs, in drawing order.
    const std::vector<float>& Corners() const { return m_corners; }

private:
    TarnFramework::CEntityManager m_manager;
    oakSprite m_sprite;
    std::vector<float> m_centres;
    std::vector<float> m_corners;
};

class Bench
{
public:
    bool Start()
    {
        m_oak = StartBenchEngine("entity_bench", kScreenWidth, kScreenHeight, m_device);
        if (!m_oak)
            return false;
        const std::vector<std::uint32_t> texels = GradientTexels();
        m_texture = UploadTexture(m_oak, texels, kTextureSize);
        if (m_texture == 0)
            return false;
        m_particleSprite = std::make_unique<oakSprite>(m_texture, 0.0f, 0.0f, 16.0f, 16.0f);
        m_particleSprite->SetHotSpot(8.0f, 8.0f);
        m_particleSprite->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
        return StartFloor(m_floor, kScreenWidth, kScreenHeight, kMaxSprites, texels, kTextureSize);
    }

    void Stop()
    {
        m_floor.Stop();
        m_particleSprite.reset();
        m_oak->Texture_Free(m_texture);
        m_oak->System_Shutdown();
        m_oak->Release();
        platform::SetGraphicsDeviceFactory(nullptr);
    }

    Result MeasureAgainstFloor(int count, int size, int frames)
    {
        EntityScene scene(m_texture, count, size);
        FloorRenderer::Layout layout;
        layout.size = static_cast<float>(size);
        layout.clear = kBenchClearColor;
        const auto entityFrame = [&] { scene.UpdateAndRender(); };
        const auto floorFrame = [&] { return m_floor.DrawFrame(scene.Corners(), layout); };
        Result result = Alternate(entityFrame, floorFrame, frames);
        result.difference = ComparePictures(ReadScreen(m_device, kScreenWidth, kScreenHeight), m_floor.ReadFrame());
        return result;
    }

    Result MeasureAgainstRaw(int count, int size, int frames)
    {
        EntityScene scene(m_texture, count, size);
        m_oak->Random_Seed(20240611);
        Particles particles(m_particleSprite.get());
        // Only the entity layer's own work counts: the engine's scene begin and end are the same in both paths.
        const auto entityFrame = [&]
        {
            scene.UpdateAndRender();
            SetCountingAllocations(true);
            particles.Update();
            particles.Render();
            SetCountingAllocations(false);
        };
        const auto rawFrame = [&]
        {
            particles.Update();
            const std::vector<float>& centres = scene.Centres();
            for (std::size_t i = 0; i < centres.size(); i += 2)
                scene.Sprite().RenderEx(centres[i], centres[i + 1], 0.0f, 1.0f, 1.0f);
            particles.Render();
        };
        Result result = Alternate(
            entityFrame, [&] { return TimeFrame(m_oak, m_device, rawFrame); }, frames);
        result.particlesAlive = particles.Alive();
        return result;
    }

private:
    //! Entity frames alternating with the other side's, after a few of each to warm up.
    template <typename EntityFrame, typename OtherFrame>
    Result Alternate(const EntityFrame& entityFrame, const OtherFrame& otherFrame, int frames)
    {
        for (int warmup = 0; warmup < 3; ++warmup)
        {
            TimeFrame(m_oak, m_device, entityFrame);
            otherFrame();
        }
        Result result{Comparison(frames), 0.0, 0, {}};
        ResetAllocationCount();
        for (int frame = 0; frame < frames; ++frame)
        {
            const FrameCost entity = TimeFrame(m_oak, m_device, entityFrame);
            result.frames.Add(entity, otherFrame());
        }
        result.allocationsPerFrame = static_cast<double>(AllocationCount()) / frames;
        return result;
    }

    OAK* m_oak = nullptr;
    platform::GraphicsDevice* m_device = nullptr; //!< owned by the engine
    HTEXTURE m_texture = 0;
    std::unique_ptr<oakSprite> m_particleSprite;
    FloorRenderer m_floor;
};
} // namespace

int main(int argc, char** argv)
{
    PrepareHeadlessRun();
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    Bench bench;
    if (!bench.Start())
        return 1;
    bool same = true;
    std::printf("Against the floor\n%-6s %7s %12s %12s %7s %9s %14s %10s %9s\n", "size", "N", "entity ms", "floor ms",
                "ratio", "cpu ratio", "allocs/frame", "diff px", "max diff");
    for (int size : {32, 8})
        for (int count : {1000, 5000, 20000})
        {
            const Result r = bench.MeasureAgainstFloor(count, size, frames);
            std::printf("%2dx%-3d %7d %12.3f %12.3f %7.3f %9.3f %14.2f %10ld %9d\n", size, size, count,
                        r.frames.EngineMs(), r.frames.OtherMs(), r.frames.Ratio(), r.frames.CpuRatio(),
                        r.allocationsPerFrame, r.difference.pixels, r.difference.largest);
            std::fflush(stdout);
            same = same && r.difference.pixels == 0;
        }
    std::printf("\nAgainst the raw engine, with particles\n%-6s %7s %10s %12s %12s %7s %9s %14s\n", "size", "N",
                "particles", "entity ms", "raw ms", "ratio", "cpu ratio", "allocs/frame");
    for (int size : {32, 8})
    {
        const Result r = bench.MeasureAgainstRaw(5000, size, frames);
        std::printf("%2dx%-3d %7d %10d %12.3f %12.3f %7.3f %9.3f %14.2f\n", size, size, 5000, r.particlesAlive,
                    r.frames.EngineMs(), r.frames.OtherMs(), r.frames.Ratio(), r.frames.CpuRatio(),
                    r.allocationsPerFrame);
        std::fflush(stdout);
    }
    bench.Stop();
    if (!same)
        std::fprintf(stderr, "entity_bench: the engine's picture differs from the floor's\n");
    return same ? 0 : 1;
}
