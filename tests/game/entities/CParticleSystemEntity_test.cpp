/*
 * Tests the script-made particle system entity by stepping 0.02 s frames and counting lit pixels.
 * MakeRising builds the entity from rising.psi at (128, 200). Around counts pixels that differ
 * from the background in three boxes: above, right of and below the emitter, which shows the
 * direction particles travel. The system starts on its first update and emits from the next one.
 * Generation, hiding, angle coupling and clipping are each checked by how they change the particle
 * count or the pixels.
 */
#include "game/entities/CParticleSystemEntity.h"

#include "tests/game/entities/GameEntityTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

using namespace game_entity_test;

class ParticleSystemEntityTest : public GameEntityTest
{
protected:
    //! Pixels of the rectangle that are not the background.
    long Lit(int x, int y, int w, int h) const
    {
        const std::vector<DWORD> pixels = Pixels(x, y, w, h);
        // Any pixel that differs from the background colour counts as lit.
        return std::count_if(pixels.begin(), pixels.end(), [](DWORD p) { return p != kBackground; });
    }

    //! Frames of 0.02 s (one particle each while emitting), each drawn.
    void Run(float seconds)
    {
        // The time is added up in float steps of 0.02, so the number of frames is about seconds /
        // 0.02.
        for (float t = 0.0f; t < seconds; t += 0.02f)
            Step(0.02f);
    }
    using GameEntityTest::Run;

    //! "T.p", made by the script with the rising system and the spark sprite at (128, 200).
    CParticleSystemEntity* MakeRising(const std::string& sprite = "Spark")
    {
        Run("T.p = CreateParticleSystemEntity('" + Path("rising.psi") + "', '" + sprite +
            "')\n"
            "T.p:SetXY(128, 200)\n");
        return Get<CParticleSystemEntity*>("p");
    }

    //! Lit pixels above, to the right of and below the emitter at (128, 200).
    std::vector<long> Around() const { return {Lit(120, 140, 17, 50), Lit(140, 190, 60, 20), Lit(110, 210, 37, 40)}; }
};

TEST_F(ParticleSystemEntityTest, ScriptSystemStartsOnItsFirstUpdateAndEmitsFromTheNext)
{
    oakParticleSystem* system = MakeRising()->GetParticleSystem();
    ASSERT_NE(system, nullptr);
    std::vector<int> alive;
    for (int frame = 0; frame < 3; ++frame)
    {
        Step(0.02f);
        alive.push_back(system->GetParticlesAlive());
    }
    // The first step adds the entity to the manager, the second starts the system, and the third
    // emits one particle.
    EXPECT_EQ(alive, (std::vector<int>{0, 0, 1})) << "joined, started, emitting";
    Run(0.5f);
    const std::vector<long> around = Around();
    EXPECT_GT(around[0], 100) << "particles rise above the emitter";
    EXPECT_EQ(around[1], 0);
    EXPECT_EQ(around[2], 0);
}

TEST_F(ParticleSystemEntityTest, AnglesOfTheEntityTurnTheEmissionOnlyWhenAskedTo)
{
    CParticleSystemEntity* entity = MakeRising();
    Run("T.parent = CreateAutoRegisterEntity()\n"
        "T.p:AttachTo(T.parent)\n"
        "T.parent:SetAngle(math.pi / 2)\n"
        "T.p:SetXY(200, -128)\n" // (128, 200) on the screen through the parent's quarter turn
        "T.p:AffectedByEntityAngle(true)\n");
    // The screen position reflects the parent's quarter turn immediately, before any update.
    ASSERT_NEAR(entity->GetScrX(), 128.0f, 0.01f);
    ASSERT_NEAR(entity->GetScrY(), 200.0f, 0.01f);
    Run(0.5f);
    std::vector<long> around = Around();
    EXPECT_EQ(around[0], 0);
    EXPECT_GT(around[1], 100) << "a quarter turn from straight up is to the right";
    // The entity's angle changes the emission direction when it is applied, not the value stored
    // in the system's info.
    EXPECT_EQ(entity->GetParticleSystem()->info.fDirection, 0.0f) << "the system keeps the file's direction";

    Run("T.p:AffectedByEntityAngle(false)");
    Run(0.3f);
    around = Around();
    EXPECT_GT(around[0], 0) << "new particles rise again";
}

TEST_F(ParticleSystemEntityTest, ScaledEntityEmitsFromItsScreenPosition)
{
    MakeRising();
    Run("T.parent = CreateAutoRegisterEntity()\n"
        "T.parent:SetScale(2)\n"
        "T.p:AttachTo(T.parent)\n"
        "T.p:SetXY(64, 100)\n"); // (128, 200) on the screen
    Run(0.5f);
    const std::vector<long> around = Around();
    EXPECT_GT(around[0], 100);
    EXPECT_EQ(around[1], 0);
    EXPECT_EQ(around[2], 0);
}

TEST_F(ParticleSystemEntityTest, GenerationSwitchedBeforeTheFirstUpdateKeepsTheSystemIdle)
{
    oakParticleSystem* system = MakeRising()->GetParticleSystem();
    // Generation is turned off before the first update, so when the system starts it emits
    // nothing.
    Run("T.p:SetGeneration(false)");
    Run(0.2f);
    EXPECT_EQ(system->GetParticlesAlive(), 0);
    Run("T.p:SetGeneration(true)");
    Run(0.1f);
    const int emitted = system->GetParticlesAlive();
    EXPECT_GT(emitted, 0);
    Run("T.p:SetGeneration(false)");
    Run(0.1f);
    EXPECT_EQ(system->GetParticlesAlive(), emitted) << "stopped: the live particles run on, none are added";
}

TEST_F(ParticleSystemEntityTest, HiddenSystemFreezesAndResumesWhereItStopped)
{
    CParticleSystemEntity* entity = MakeRising();
    Run(0.3f);
    // The snapshot covers the emitter and the space above it, where the rising particles are
    // drawn.
    const std::vector<DWORD> before = Pixels(100, 100, 56, 110);
    const int alive = entity->GetParticleSystem()->GetParticlesAlive();
    Run("T.p:Hide()");
    Run(0.2f);
    EXPECT_EQ(Lit(0, 0, 256, 256), 0) << "nothing drawn while hidden";
    EXPECT_EQ(entity->GetParticleSystem()->GetParticlesAlive(), alive) << "nothing emitted while hidden";
    Run("T.p:Show()");
    // DrawEntities draws without updating, so the particles are shown exactly as they were frozen.
    DrawEntities();
    EXPECT_EQ(Pixels(100, 100, 56, 110), before) << "the particles stand where they were";
}

TEST_F(ParticleSystemEntityTest, ClipRectangleLimitsDrawingAndIsLiftedAfterwards)
{
    CParticleSystemEntity* entity = MakeRising();
    Run(0.5f);
    entity->SetClipRect(0.0f, 0.0f, 256.0f, 170.0f); // x, y, width, height
    Run("T.s = CreateSprite() T.s:SetSprite('" + Path("quads.bmp") + "') T.s:SetXY(40, 220)");
    Step(0.02f);
    // The clip keeps rows 0 to 169. Lit pixels above row 170 remain, and none are below it.
    EXPECT_GT(Lit(120, 150, 17, 20), 0);
    EXPECT_EQ(Lit(120, 171, 17, 25), 0) << "clipped";
    // The sprite is drawn after the particles in the same frame and is not clipped.
    EXPECT_EQ(Pixel(40, 240), kWhite) << "entities drawn later are not clipped";
}

TEST_F(ParticleSystemEntityTest, UnknownSpriteIsLoggedAndTheSystemRunsUndrawn)
{
    CParticleSystemEntity* entity = MakeRising("NoSuchSprite");
    Run(0.2f);
    // With an unknown sprite the system still runs and emits, but nothing is drawn.
    EXPECT_TRUE(Logged("Failed to find sprite \"NoSuchSprite\" for particle system"));
    EXPECT_GT(entity->GetParticleSystem()->GetParticlesAlive(), 0);
    EXPECT_EQ(Lit(0, 0, 256, 256), 0);
}

TEST_F(ParticleSystemEntityTest, MissingFileGivesASystemThatNeverEmits)
{
    Run("T.p = CreateParticleSystemEntity('" + Path("missing.psi") + "', 'Spark')");
    Run(0.2f);
    // A missing file still yields a system object, and that object never emits.
    EXPECT_EQ(Get<CParticleSystemEntity*>("p")->GetParticleSystem()->GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemEntityTest, ASystemReplacedAfterTheStartWaitsForGeneration)
{
    CParticleSystemEntity* entity = MakeRising();
    Run(0.1f);
    // The new system replaces the running one and stays idle until generation is turned on again.
    entity->SetParticleSystem(Path("rising.psi"), resources->GetSprite("Spark"));
    Run(0.1f);
    EXPECT_EQ(entity->GetParticleSystem()->GetParticlesAlive(), 0);
    Run("T.p:SetGeneration(true)");
    Run(0.1f);
    EXPECT_GT(entity->GetParticleSystem()->GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemEntityTest, ScriptConstructedEntityWithoutSystemDoesNothing)
{
    Run("T.p = CParticleSystemEntity()\n"
        "T.p:SetGeneration(true)\n"
        "T.p:AffectedByEntityAngle(true)\n"
        "T.p:SetXY(10, 10)\n");
    auto* entity = Get<CParticleSystemEntity*>("p");
    // With no system, Update, drawing and Render are each called directly and must do nothing.
    entity->Update(0.1f);
    DrawEntities();
    entity->Render();
    EXPECT_EQ(entity->GetParticleSystem(), nullptr);
}

} // namespace
