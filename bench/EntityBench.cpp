// Cost of the entity layer over drawing the same sprites directly, headless on the OpenGL device.
//
// N sprite entities (8 x 8 or 32 x 32, alpha-blended, fixed-seed random positions, layers and Z on a 1024 x 768
// screen) are roots of the entity manager. One entity frame is the manager's Update (sweep and update pass)
// followed by a drawing pass with the manager's Render; one raw frame draws the same sprites with
// oakSprite::RenderEx at the same places, in the entities' drawing order. Both frames also update and draw the
// same 10 engine particle systems of 500 live particles each (16 x 16, additive, fired at fixed places), driven
// directly through oakParticleSystem in both paths (the game's particle-system entity lives in the game shell,
// which this benchmark does not link), so the particles cost the same on both sides of the ratio. Both frames end with
// a device finish (the offscreen driver does not wait for the frame on its own). Each figure is the median frame;
// operator new calls made inside the entity manager's Update and Render and the particle systems' Update and Render are
// counted.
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

struct Result
{
    double entityMs;
    double rawMs;
    double allocationsPerFrame;
    int particlesAlive;
};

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

class Bench
{
public:
    bool Start()
    {
        m_oak = StartBenchEngine("entity_bench", kScreenWidth, kScreenHeight, m_device);
        if (!m_oak)
            return false;
        m_texture = m_oak->Texture_Create(32, 32);
        DWORD* texels = m_texture ? m_oak->Texture_Lock(m_texture, false) : nullptr;
        if (texels == nullptr)
            return false;
        const int pitch = m_oak->Texture_GetWidth(m_texture);
        for (int ty = 0; ty < 32; ++ty)
            for (int tx = 0; tx < 32; ++tx)
                texels[ty * pitch + tx] = ARGB(128 + tx * 4, 255, 200 - tx * 4, 100 + ty * 4);
        m_oak->Texture_Unlock(m_texture);
        m_particleSprite = std::make_unique<oakSprite>(m_texture, 0.0f, 0.0f, 16.0f, 16.0f);
        m_particleSprite->SetHotSpot(8.0f, 8.0f);
        m_particleSprite->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
        return true;
    }

    void Stop()
    {
        m_particleSprite.reset();
        m_oak->Texture_Free(m_texture);
        m_oak->System_Shutdown();
        m_oak->Release();
        platform::SetGraphicsDeviceFactory(nullptr);
    }

    Result Measure(int count, int size, int frames)
    {
        std::mt19937 random(20240611u);
        std::uniform_real_distribution<float> x(16.0f, static_cast<float>(kScreenWidth - 16));
        std::uniform_real_distribution<float> y(16.0f, static_cast<float>(kScreenHeight - 16));
        std::uniform_int_distribution<int> layer(1, 4);
        std::uniform_real_distribution<float> z(0.0f, 1.0f);

        TarnFramework::CEntityManager manager;
        TarnFramework::EngineServices()->entityManager = &manager;
        oakSprite sprite(m_texture, 0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size));
        sprite.SetHotSpot(static_cast<float>(size) / 2, static_cast<float>(size) / 2);
        for (int i = 0; i < count; ++i)
        {
            auto* entity = new TarnFramework::CSpriteEntity();
            entity->SetSpriteRef(&sprite);
            entity->SetXY(x(random), y(random));
            entity->SetLayer(static_cast<float>(layer(random)));
            entity->SetZ(z(random));
            manager.Add(entity);
        }
        manager.Update(0.0f);
        manager.Render(); // sorts once, outside the timed frames
        m_oak->Random_Seed(20240611);
        Particles particles(m_particleSprite.get());

        std::vector<float> places;
        for (const TarnFramework::CEntity* e : manager.GetRenderList())
        {
            places.push_back(e->GetScrX());
            places.push_back(e->GetScrY());
        }
        // Only the entity layer's own work counts: the engine's scene begin and end are the same in both paths.
        const auto entityFrame = [&]
        {
            SetCountingAllocations(true);
            manager.Update(kFrameSeconds);
            particles.Update();
            manager.Render();
            particles.Render();
            SetCountingAllocations(false);
        };
        const auto rawFrame = [&]
        {
            particles.Update();
            for (std::size_t i = 0; i < places.size(); i += 2)
                sprite.RenderEx(places[i], places[i + 1], 0.0f, 1.0f, 1.0f);
            particles.Render();
        };

        for (int warmup = 0; warmup < 3; ++warmup)
        {
            TimeFrame(m_oak, m_device, entityFrame);
            TimeFrame(m_oak, m_device, rawFrame);
        }
        std::vector<double> entityMs, rawMs;
        ResetAllocationCount();
        for (int frame = 0; frame < frames; ++frame)
        {
            entityMs.push_back(TimeFrame(m_oak, m_device, entityFrame));
            rawMs.push_back(TimeFrame(m_oak, m_device, rawFrame));
        }
        TarnFramework::EngineServices()->entityManager = nullptr;
        return {MedianOf(entityMs), MedianOf(rawMs), static_cast<double>(AllocationCount()) / frames,
                particles.Alive()};
    }

private:
    OAK* m_oak = nullptr;
    platform::GraphicsDevice* m_device = nullptr; //!< owned by the engine
    HTEXTURE m_texture = 0;
    std::unique_ptr<oakSprite> m_particleSprite;
};
} // namespace

int main(int argc, char** argv)
{
    PrepareHeadlessRun();
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    Bench bench;
    if (!bench.Start())
        return 1;
    std::printf("%-6s %7s %10s %12s %12s %7s %14s\n", "size", "N", "particles", "entity ms", "raw ms", "ratio",
                "allocs/frame");
    for (int size : {32, 8})
    {
        const Result r = bench.Measure(5000, size, frames);
        std::printf("%2dx%-3d %7d %10d %12.3f %12.3f %7.3f %14.2f\n", size, size, 5000, r.particlesAlive, r.entityMs,
                    r.rawMs, r.entityMs / r.rawMs, r.allocationsPerFrame);
        std::fflush(stdout);
    }
    bench.Stop();
    return 0;
}
