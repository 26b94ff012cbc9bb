/*
 * Checks the particle system: loading a 128-byte ".psi" description, the emission rate and its
 * carried fraction, the particle cap, lifetime and Stop, a moving emitter, the order of random
 * draws, copying, and drawing with a sprite. The model tests read GetParticlesAlive, GetAge and
 * the bounding box, which TrackBoundingBox(true) turns on; the pixel tests draw one still particle
 * with a 4 x 4 sprite. GetAge is expected to read -2 for a system that is not running. Right after
 * firing, it reads -1 with an endless lifetime and 0 with a finite one.
 */
#include "engine/oakParticleSystem.h"

#include "engine/oakSprite.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/oakPixelTest.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace
{

using engine_test::ReadFile;
using engine_test::WriteFile;

//! The 128 bytes of a ".psi" file for info; the sprite slot holds a stale pointer value from another program.
std::string PsiBytes(const oakParticleSystemInfo& info)
{
    // Little-endian layout: the sprite slot at 0, emission at 4, lifetime at 8 and four floats at
    // 12. bRelative is one byte at 28, padding runs to 32, then 24 floats fill 32 + 24 x 4 = 128.
    std::string bytes(128, '\0');
    const auto put32 = [&bytes](int offset, std::uint32_t value)
    {
        // Writes the low byte first.
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(offset + i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto putFloat = [&put32](int offset, float value)
    {
        std::uint32_t bits;
        // Copies the float's bit pattern so the value is stored exactly.
        std::memcpy(&bits, &value, 4);
        put32(offset, bits);
    };
    const float fields[] = {info.fParticleLifeMin, info.fParticleLifeMax, info.fDirection, info.fSpread};
    // The constructor is expected to replace whatever this slot holds with its own sprite
    // argument.
    put32(0, 0xDEADBEEF);
    put32(4, static_cast<std::uint32_t>(info.nEmission));
    putFloat(8, info.fLifetime);
    for (int i = 0; i < 4; ++i)
        putFloat(12 + 4 * i, fields[i]);
    bytes[28] = info.bRelative ? 1 : 0;
    bytes[29] = 0x55; // padding bytes mean nothing
    const float rest[] = {info.fSpeedMin,
                          info.fSpeedMax,
                          info.fGravityMin,
                          info.fGravityMax,
                          info.fRadialAccelMin,
                          info.fRadialAccelMax,
                          info.fTangentialAccelMin,
                          info.fTangentialAccelMax,
                          info.fSizeStart,
                          info.fSizeEnd,
                          info.fSizeVar,
                          info.fSpinStart,
                          info.fSpinEnd,
                          info.fSpinVar,
                          info.colColorStart.r,
                          info.colColorStart.g,
                          info.colColorStart.b,
                          info.colColorStart.a,
                          info.colColorEnd.r,
                          info.colColorEnd.g,
                          info.colColorEnd.b,
                          info.colColorEnd.a,
                          info.fColorVar,
                          info.fAlphaVar};
    for (std::size_t i = 0; i < sizeof rest / sizeof rest[0]; ++i)
        putFloat(32 + 4 * static_cast<int>(i), rest[i]);
    return bytes;
}

//! Particles that stand still where they are born and live ten seconds.
oakParticleSystemInfo StillInfo(int emission, float lifetime)
{
    // Value-initialised, so speed, gravity, accelerations, spread and spin are all zero.
    oakParticleSystemInfo info{};
    info.nEmission = emission;
    info.fLifetime = lifetime;
    info.fParticleLifeMin = info.fParticleLifeMax = 10.0f;
    info.fSizeStart = info.fSizeEnd = 1.0f;
    info.colColorStart = info.colColorEnd = oakColor(1.0f, 1.0f, 1.0f, 1.0f);
    return info;
}

class ParticleSystemTest : public engine_test::EngineTest
{
};

TEST_F(ParticleSystemTest, ReadsThePsiLayoutByteForByte)
{
    oakParticleSystemInfo written{};
    written.nEmission = -12345;
    written.fLifetime = -1.0f;
    written.fParticleLifeMin = 0.5f;
    written.fParticleLifeMax = 1.5f;
    written.fDirection = 0.25f;
    written.fSpread = 3.0f;
    written.bRelative = true;
    written.fSpeedMin = 10.0f;
    written.fSpeedMax = 20.0f;
    written.fGravityMin = 30.0f;
    written.fGravityMax = 40.0f;
    written.fRadialAccelMin = -5.0f;
    written.fRadialAccelMax = 5.0f;
    written.fTangentialAccelMin = -6.0f;
    written.fTangentialAccelMax = 6.0f;
    written.fSizeStart = 1.0f;
    written.fSizeEnd = 2.0f;
    written.fSizeVar = 0.1f;
    written.fSpinStart = 0.2f;
    written.fSpinEnd = 0.3f;
    written.fSpinVar = 0.4f;
    written.colColorStart = oakColor(-1.0f, 0.1f, 0.2f, 0.3f);
    written.colColorEnd = oakColor(0.4f, 0.5f, 0.6f, 0.7f);
    written.fColorVar = 0.8f;
    written.fAlphaVar = 0.9f;
    // Bytes past the first 128 must be ignored.
    WriteFile(Path("all.psi"), PsiBytes(written) + "trailing bytes are ignored");

    auto* sprite = reinterpret_cast<oakSprite*>(std::uintptr_t(0x1234));
    oakParticleSystem ps(Path("all.psi").c_str(), sprite);
    const oakParticleSystemInfo& read = ps.info;
    EXPECT_EQ(read.sprite, sprite);
    EXPECT_EQ(read.nEmission, -12345);
    EXPECT_EQ(read.fLifetime, -1.0f);
    EXPECT_EQ(read.fParticleLifeMin, 0.5f);
    EXPECT_EQ(read.fParticleLifeMax, 1.5f);
    EXPECT_EQ(read.fDirection, 0.25f);
    EXPECT_EQ(read.fSpread, 3.0f);
    EXPECT_TRUE(read.bRelative);
    EXPECT_EQ(read.fSpeedMin, 10.0f);
    EXPECT_EQ(read.fSpeedMax, 20.0f);
    EXPECT_EQ(read.fGravityMin, 30.0f);
    EXPECT_EQ(read.fGravityMax, 40.0f);
    EXPECT_EQ(read.fRadialAccelMin, -5.0f);
    EXPECT_EQ(read.fRadialAccelMax, 5.0f);
    EXPECT_EQ(read.fTangentialAccelMin, -6.0f);
    EXPECT_EQ(read.fTangentialAccelMax, 6.0f);
    EXPECT_EQ(read.fSizeStart, 1.0f);
    EXPECT_EQ(read.fSizeEnd, 2.0f);
    EXPECT_EQ(read.fSizeVar, 0.1f);
    EXPECT_EQ(read.fSpinStart, 0.2f);
    EXPECT_EQ(read.fSpinEnd, 0.3f);
    EXPECT_EQ(read.fSpinVar, 0.4f);
    EXPECT_EQ(read.colColorStart.r, -1.0f);
    EXPECT_EQ(read.colColorStart.a, 0.3f);
    EXPECT_EQ(read.colColorEnd.g, 0.5f);
    EXPECT_EQ(read.colColorEnd.a, 0.7f);
    EXPECT_EQ(read.fColorVar, 0.8f);
    EXPECT_EQ(read.fAlphaVar, 0.9f);
    // A loaded system has not fired, so its age reads -2 and nothing is alive.
    EXPECT_EQ(ps.GetAge(), -2.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, ShortOrMissingFilesLeaveASilentSystem)
{
    // One byte short of a full description.
    WriteFile(Path("short.psi"), PsiBytes(StillInfo(1000, -1.0f)).substr(0, 127));
    const std::string names[] = {Path("short.psi"), Path("missing.psi")};
    for (const std::string& name : names)
    {
        // A rejected file leaves emission at 0, so firing and updating produce nothing and the age
        // is expected to stay -2.
        oakParticleSystem ps(name.c_str(), nullptr);
        EXPECT_EQ(ps.info.nEmission, 0);
        ps.FireAt(10.0f, 10.0f);
        ps.Update(1.0f);
        ps.Update(1.0f);
        EXPECT_EQ(ps.GetParticlesAlive(), 0) << name;
        EXPECT_EQ(ps.GetAge(), -2.0f) << name;
        ps.Render();
    }
    const std::string log = ReadFile(logPath);
    EXPECT_NE(log.find("Failed to load particle system: \"" + Path("short.psi") +
                       "\" holds 127 bytes, a description needs 128\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Failed to load particle system: cannot read \"" + Path("missing.psi") + "\"\n"),
              std::string::npos)
        << log;
}

TEST_F(ParticleSystemTest, EmissionCarriesTheFractionOverToTheNextUpdate)
{
    const oakParticleSystemInfo info = StillInfo(100, -1.0f);
    oakParticleSystem ps(&info);
    ps.Fire();
    EXPECT_EQ(ps.GetAge(), -1.0f);
    // 100 per second over 0.016 s asks for 1.6 particles: one is born and 0.6 carries over. The
    // next step asks for 1.6 + 0.6 = 2.2, which adds two more, three in all.
    ps.Update(0.016f);
    EXPECT_EQ(ps.GetParticlesAlive(), 1);
    ps.Update(0.016f);
    EXPECT_EQ(ps.GetParticlesAlive(), 3);
}

TEST_F(ParticleSystemTest, HoldsAtMostFiveHundredParticles)
{
    const oakParticleSystemInfo info = StillInfo(1000, -1.0f);
    oakParticleSystem ps(&info);
    ps.Fire();
    // 1000 per second for one second asks for 1000, but only MAX_PARTICLES are kept.
    for (int i = 0; i < 10; ++i)
        ps.Update(0.1f);
    EXPECT_EQ(ps.GetParticlesAlive(), MAX_PARTICLES);
}

TEST_F(ParticleSystemTest, LifetimeEndsEmissionButNotTheParticles)
{
    const oakParticleSystemInfo info = StillInfo(10, 2.0f);
    oakParticleSystem ps(&info);
    ps.Fire();
    EXPECT_EQ(ps.GetAge(), 0.0f);
    // Ten per second gives ten in the first second. The update that reaches the 2-second lifetime
    // is expected to add none and stop the system at age -2.
    ps.Update(1.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), 10);
    ps.Update(1.0f);
    EXPECT_EQ(ps.GetAge(), -2.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), 10);
    ps.Update(1.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), 10);

    // Particles die at their terminal age; the last one moves into the freed slot.
    ps.Update(8.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, StopKillsParticlesOnlyOnRequest)
{
    const oakParticleSystemInfo info = StillInfo(100, -1.0f);
    oakParticleSystem ps(&info);
    ps.Fire();
    ps.Update(0.1f);
    // Stop(false) ends emission but keeps the ten living particles; Stop(true) also kills them.
    ps.Stop(false);
    ps.Update(0.1f);
    EXPECT_EQ(ps.GetParticlesAlive(), 10);
    ps.Stop(true);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, MovingEmitterSpreadsNewParticlesAlongItsPath)
{
    const oakParticleSystemInfo info = StillInfo(10000, -1.0f);
    oakParticleSystem ps(&info);
    ps.TrackBoundingBox(true);
    ps.FireAt(0.0f, 0.0f);
    // The emitter moves from x = 0 to 100 before the update. The 300 new particles (10000 per
    // second x 0.03 s) are spread along that segment, within 2 pixels of it.
    ps.MoveTo(100.0f, 0.0f);
    ps.Update(0.03f);
    ASSERT_EQ(ps.GetParticlesAlive(), 300);

    oakRect box;
    ps.GetBoundingBox(&box);
    EXPECT_GE(box.x1, -2.0f);
    EXPECT_LT(box.x1, 5.0f);
    EXPECT_LE(box.x2, 102.0f);
    EXPECT_GT(box.x2, 95.0f);
    EXPECT_GE(box.y1, -2.0f);
    EXPECT_LE(box.y2, 2.0f);

    // Moving with the particles shifts them all; scale applies to the box, the offset does not.
    ps.MoveTo(200.0f, 50.0f, true);
    // After the shift by (100, 50), the box should lie within x 98 to 202 and y 48 to 52 before
    // scaling.
    ps.Update(0.0f);
    ps.SetScale(2.0f);
    ps.Transpose(1000.0f, 1000.0f);
    ps.GetBoundingBox(&box);
    EXPECT_GE(box.x1, 2.0f * 98.0f);
    EXPECT_LE(box.x2, 2.0f * 202.0f);
    EXPECT_GE(box.y1, 2.0f * 48.0f);
    EXPECT_LE(box.y2, 2.0f * 52.0f);
}

TEST_F(ParticleSystemTest, SeededGeneratorGivesThePositionsOfTheDocumentedDraws)
{
    // 100 per second with a 0.015 s lifetime yields exactly one particle in the first 0.01 s step
    // and none afterwards.
    oakParticleSystemInfo info = StillInfo(100, 0.015f);
    info.fParticleLifeMin = 1.0f;
    info.fParticleLifeMax = 2.0f;
    info.fDirection = 0.5f;
    info.fSpread = 1.0f;
    info.fSpeedMin = 50.0f;
    info.fSpeedMax = 80.0f;
    info.fGravityMin = 10.0f;
    info.fGravityMax = 20.0f;
    oakParticleSystem ps(&info);
    ps.TrackBoundingBox(true);

    // Seeding the engine's generator fixes every draw the system makes.
    oak->Random_Seed(7);
    ps.FireAt(50.0f, 60.0f);
    ps.Update(0.01f);
    ASSERT_EQ(ps.GetParticlesAlive(), 1);
    ps.Update(0.1f);
    ASSERT_EQ(ps.GetParticlesAlive(), 1);
    oakRect box;
    ps.GetBoundingBox(&box);

    // The same draws, in the documented order.
    oak->Random_Seed(7);
    oak->Random_Float(1.0f, 2.0f); // terminal age
    oak->Random_Float(0.0f, 1.0f); // place along the path (which has no length here)
    const float x = 50.0f + oak->Random_Float(-2.0f, 2.0f);
    const float y = 60.0f + oak->Random_Float(-2.0f, 2.0f);
    // The spread of 1 is drawn from 0 to 1 and centred by subtracting half of it.
    const float angle = 0.5f - 1.5707964f + oak->Random_Float(0.0f, 1.0f) - 0.5f;
    const float speed = oak->Random_Float(50.0f, 80.0f);
    const float gravity = oak->Random_Float(10.0f, 20.0f);
    const float vx = std::cos(angle) * speed;
    // Velocity gains gravity times the 0.1 s step before the position moves. The particle born in
    // the first update has not moved yet, so only 0.1 s of motion counts.
    const float vy = std::sin(angle) * speed + gravity * 0.1f;
    EXPECT_NEAR(box.x1, x + vx * 0.1f, 1e-3f);
    EXPECT_NEAR(box.y1, y + vy * 0.1f, 1e-3f);
    // A single particle makes a box of zero width.
    EXPECT_EQ(box.x1, box.x2);
}

TEST_F(ParticleSystemTest, SameSeedSameSystem)
{
    oakParticleSystemInfo info = StillInfo(300, -1.0f);
    info.fParticleLifeMin = 0.2f;
    info.fParticleLifeMax = 0.9f;
    info.fSpread = 6.28f;
    info.bRelative = true;
    info.fSpeedMin = 10.0f;
    info.fSpeedMax = 200.0f;
    info.fRadialAccelMin = -50.0f;
    info.fRadialAccelMax = 50.0f;
    info.fTangentialAccelMin = -30.0f;
    info.fTangentialAccelMax = 30.0f;
    // Runs a moving, relative emitter through 60 steps of 1/60 s and returns the count and the
    // box. Equal seeds must match exactly, and different seeds must differ.
    const auto run = [&](int seed)
    {
        oak->Random_Seed(seed);
        oakParticleSystem ps(&info);
        ps.TrackBoundingBox(true);
        ps.FireAt(400.0f, 300.0f);
        for (int i = 0; i < 60; ++i)
        {
            ps.MoveTo(400.0f + i * 3.0f, 300.0f - i * 2.0f);
            ps.Update(1.0f / 60.0f);
        }
        oakRect box;
        ps.GetBoundingBox(&box);
        return std::make_tuple(ps.GetParticlesAlive(), box.x1, box.y1, box.x2, box.y2);
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

TEST_F(ParticleSystemTest, CopiesAreIndependent)
{
    const oakParticleSystemInfo info = StillInfo(100, -1.0f);
    oakParticleSystem original(&info);
    original.Fire();
    original.Update(0.1f);
    // The copy owns its ten particles: Stop(true) on the original does not touch them, and the
    // copy keeps emitting, adding ten more in 0.1 s.
    oakParticleSystem copy(original);
    original.Stop(true);
    EXPECT_EQ(copy.GetParticlesAlive(), 10);
    copy.Update(0.1f);
    EXPECT_EQ(copy.GetParticlesAlive(), 20);
}

// Drawn on the real device: one still particle drawn with a 4 x 4 white sprite whose hot spot is its centre.
class ParticleSystemPixelTest : public pixel_test::oakPixelTest
{
protected:
    void SetUp() override
    {
        oakPixelTest::SetUp();
        // A 4 x 4 white sprite with its hot spot at the centre, tinted green so a particle's own
        // colour can be told apart from the sprite's.
        tex = MakeTexture(4, 4, [](int, int) { return 0xFFFFFFFF; });
        sprite = std::make_unique<oakSprite>(tex, 0.0f, 0.0f, 4.0f, 4.0f);
        sprite->SetHotSpot(2.0f, 2.0f);
        sprite->SetColor(0xFF00FF00);
    }
    void TearDown() override
    {
        // Destroys the sprite before freeing its texture.
        sprite.reset();
        oak->Texture_Free(tex);
        oakPixelTest::TearDown();
    }

    //! A system with one particle born near (x, y) in color; px, py is where it is.
    std::unique_ptr<oakParticleSystem> OneParticle(float x, float y, oakColor color)
    {
        // A 0.015 s lifetime at 100 per second gives one particle in the 0.01 s update. With a
        // single particle, the box corner is its position.
        oakParticleSystemInfo info = StillInfo(100, 0.015f);
        info.sprite = sprite.get();
        info.colColorStart = info.colColorEnd = color;
        auto ps = std::make_unique<oakParticleSystem>(&info);
        ps->TrackBoundingBox(true);
        ps->FireAt(x, y);
        ps->Update(0.01f);
        EXPECT_EQ(ps->GetParticlesAlive(), 1);
        oakRect box;
        ps->GetBoundingBox(&box);
        px = box.x1;
        py = box.y1;
        return ps;
    }

    HTEXTURE tex = 0;
    std::unique_ptr<oakSprite> sprite;
    float px = 0.0f, py = 0.0f;
};

TEST_F(ParticleSystemPixelTest, ParticlesDrawInTheirColourWhereTheyAre)
{
    auto ps = OneParticle(100.0f, 100.0f, oakColor(1.0f, 0.0f, 0.0f, 1.0f));
    const int x = static_cast<int>(px);
    const int y = static_cast<int>(py);

    Frame([&] { ps->Render(); });
    // The 4-wide sprite centred on the particle covers x - 2 to x + 1, so x + 4 is background. The
    // sprite's own green is expected back after drawing.
    EXPECT_EQ(Pixel(x, y), 0xFFFF0000u);
    EXPECT_EQ(Pixel(x + 4, y), kBackground);
    EXPECT_EQ(sprite->GetColor(0), 0xFF00FF00u);

    // Scale moves and grows the particle; the offset moves it.
    ps->SetScale(2.0f);
    ps->Transpose(-100.0f, -50.0f);
    Frame([&] { ps->Render(); });
    EXPECT_EQ(Pixel(x, y), kBackground);
    // Scale 2 and then offset (-100, -50) move the particle to (2 px - 100, 2 py - 50). Its
    // doubled, 8-pixel sprite reaches 3 pixels past that point.
    EXPECT_EQ(Pixel(static_cast<int>(px * 2.0f - 100.0f) + 3, static_cast<int>(py * 2.0f - 50.0f) + 3), 0xFFFF0000u);
}

TEST_F(ParticleSystemPixelTest, NegativeStartRedKeepsTheSpriteColour)
{
    // A negative start red is expected to keep the sprite's green while alpha 0.5 still applies.
    auto ps = OneParticle(50.0f, 50.0f, oakColor(-1.0f, 0.0f, 0.0f, 0.5f));
    const int x = static_cast<int>(px);
    const int y = static_cast<int>(py);
    Frame([&] { ps->Render(); });
    // Green at half alpha over black.
    const DWORD drawn = Pixel(x, y);
    EXPECT_EQ(GETR(drawn), 0u);
    EXPECT_EQ(GETB(drawn), 0u);
    EXPECT_NEAR(static_cast<int>(GETG(drawn)), 127, 2);
    EXPECT_EQ(sprite->GetColor(0), 0xFF00FF00u);

    // Render(0.5f) is expected to halve the alpha again, to about 63.
    Frame([&] { ps->Render(0.5f); });
    EXPECT_NEAR(static_cast<int>(GETG(Pixel(x, y))), 63, 2);
}

} // namespace
