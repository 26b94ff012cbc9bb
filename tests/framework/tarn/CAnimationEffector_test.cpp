/*
 * Tests CAnimationEffector as an entity attached to a target entity. Keys on channels one to seven
 * drive the target's position, angle, opacity and scale from Play until the end of the key time.
 * Play modes stop at the end, loop, turn round or reverse. Each test reads the target after entity
 * manager updates, because those updates are what advance the effector.
 */
#include "framework/tarn/CAnimationEffector.h"

#include "tests/framework/tarn/EntityTestFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using entity_test::EntityTest;
using TarnFramework::CAnimationEffector;
using TarnFramework::CEntity;

class EffectorTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        target = new CEntity();
        effector = new CAnimationEffector();
        manager->Add(target);
        manager->Add(effector);
        effector->AttachTo(target);
        // A zero-length update runs before each test, so every test starts from a manager that has
        // already run once with no time passed.
        manager->Update(0.0f);
    }

    //! Runs frames of dt through the entity manager and returns what read gave after each.
    std::vector<float> Run(int frames, float dt, const std::function<float()>& read)
    {
        std::vector<float> values;
        for (int i = 0; i < frames; ++i)
        {
            manager->Update(dt);
            values.push_back(read());
        }
        return values;
    }

    CEntity* target = nullptr;
    CAnimationEffector* effector = nullptr;
};

TEST_F(EffectorTest, IsUpdatedButNeverDrawnAndStartsStopped)
{
    // Only the target is in the render list, and keys move nothing until Play.
    EXPECT_EQ(manager->GetRenderList(), (std::vector<CEntity*>{target}));
    effector->SetKey(1, 1.0f, 5.0f);
    manager->Update(0.5f);
    EXPECT_EQ(target->GetX(), 0.0f);
    EXPECT_EQ(effector->GetTime(), 0.0f);
}

TEST_F(EffectorTest, PlaysOnceAndStopsOnTheLastValue)
{
    effector->SetKey(1, 0.0f, 0.0f);
    effector->SetKey(1, 1.0f, 100.0f);
    effector->Play();
    // Play applies the values for time zero at once, before any update.
    EXPECT_EQ(target->GetX(), 0.0f);
    const auto x = Run(5, 0.25f, [&] { return target->GetX(); });
    // Each 0.25 s step moves a quarter of the way from 0 to 100; the fifth update finds the end
    // and holds 100.
    EXPECT_EQ(x, (std::vector<float>{25.0f, 50.0f, 75.0f, 100.0f, 100.0f}));
    EXPECT_TRUE(effector->IsPaused());
    EXPECT_EQ(effector->GetTime(), 1.0f);
}

struct SChannelCase
{
    int channel;
    std::function<float(const CEntity&)> read;
    float expectedMid; //!< value at half time for keys 0 -> 1
};

TEST_F(EffectorTest, EachChannelDrivesItsOwnValue)
{
    // Channels 1 to 7 drive x, y, angle, opacity, both scales together, scale x and scale y;
    // channel 5 is read as the sum 0.5 + 0.5.
    const SChannelCase cases[] = {
        {1, [](const CEntity& e) { return e.GetX(); }, 0.5f},
        {2, [](const CEntity& e) { return e.GetY(); }, 0.5f},
        {3, [](const CEntity& e) { return e.GetAngle(); }, 0.5f},
        {4, [](const CEntity& e) { return e.GetOpacity(); }, 0.5f},
        {5, [](const CEntity& e) { return e.GetScaleX() + e.GetScaleY(); }, 1.0f},
        {6, [](const CEntity& e) { return e.GetScaleX(); }, 0.5f},
        {7, [](const CEntity& e) { return e.GetScaleY(); }, 0.5f},
    };
    for (const SChannelCase& c : cases)
    {
        SCOPED_TRACE(c.channel);
        effector->EraseAllKeys();
        effector->SetKey(c.channel, 0.0f, 0.0f);
        effector->SetKey(c.channel, 1.0f, 1.0f);
        effector->Play();
        manager->Update(0.5f);
        EXPECT_FLOAT_EQ(c.read(*target), c.expectedMid);
        // Puts the target back to its defaults so the next channel starts clean.
        target->SetXY(0.0f, 0.0f);
        target->SetAngle(0.0f);
        target->SetOpacity(1.0f);
        target->SetScale(1.0f);
    }
}

TEST_F(EffectorTest, OpacityKeysOutsideTheRangeAreClamped)
{
    effector->SetKey(4, 0.0f, 2.0f);
    effector->Play();
    EXPECT_EQ(target->GetOpacity(), 1.0f);
}

struct SModeCase
{
    const char* name;
    int mode;
    float atPlay;
    std::vector<float> x; //!< after each update of 0.25 s
};

TEST_F(EffectorTest, ModesLoopTurnRoundAndReverse)
{
    // Mode 4 wraps from 100 back to 0, and 8 holds each end for one update before turning. Modes 3
    // and 5 start at the last key, and 5 jumps back to 100 after reaching 0.
    const SModeCase cases[] = {
        {"loop", 4, 0.0f, {25.0f, 50.0f, 75.0f, 100.0f, 0.0f, 25.0f}},
        {"back and forth", 8, 0.0f, {25.0f, 50.0f, 75.0f, 100.0f, 100.0f, 75.0f, 50.0f, 25.0f, 0.0f, 0.0f, 25.0f}},
        {"reverse once", 3, 100.0f, {75.0f, 50.0f, 25.0f, 0.0f, 0.0f, 0.0f}},
        {"reverse loop", 5, 100.0f, {75.0f, 50.0f, 25.0f, 0.0f, 100.0f, 75.0f}},
    };
    for (const SModeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        effector->EraseAllKeys();
        effector->SetKey(1, 0.0f, 0.0f);
        effector->SetKey(1, 1.0f, 100.0f);
        effector->SetMode(c.mode);
        effector->Play();
        EXPECT_EQ(target->GetX(), c.atPlay);
        EXPECT_EQ(Run(static_cast<int>(c.x.size()), 0.25f, [&] { return target->GetX(); }), c.x);
    }
}

TEST_F(EffectorTest, BackAndForthSwitchesTheModeWordAtEachEnd)
{
    effector->SetKey(1, 0.0f, 0.0f);
    effector->SetKey(1, 1.0f, 100.0f);
    effector->SetMode(8 | 4 | 2);
    effector->Play();
    Run(5, 0.25f, [] { return 0.0f; });
    // Starting from 8 | 4 | 2, the mode reads 9 once the forward run ends and 8 once the way back
    // ends.
    EXPECT_EQ(effector->GetMode(), 9);
    Run(5, 0.25f, [] { return 0.0f; });
    EXPECT_EQ(effector->GetMode(), 8);
}

TEST_F(EffectorTest, SetKeyReplacesAKeyAtTheSameTime)
{
    effector->SetKey(1, 0.5f, 10.0f);
    effector->SetKey(1, 0.5f, 20.0f);
    ASSERT_NE(effector->FindKey(1, 0.5f), nullptr);
    EXPECT_EQ(effector->FindKey(1, 0.5f)->m_value, 20.0f);
    effector->EraseKey(1, 0.5f);
    EXPECT_EQ(effector->FindKey(1, 0.5f), nullptr);
    // Erasing the only key leaves the animation time at 0.5.
    EXPECT_EQ(effector->GetAnimationTime(), 0.5f);
}

TEST_F(EffectorTest, PlayCutsKeysBeforeZeroAtAnInterpolatedStart)
{
    effector->SetKey(1, 1.0f, 100.0f);
    effector->SetKey(1, -1.0f, 0.0f);
    effector->Play();
    ASSERT_NE(effector->FindKey(1, 0.0f), nullptr);
    // The key at -1 s is dropped, and a new key at 0 s takes the interpolated value halfway from 0
    // to 100.
    EXPECT_EQ(effector->FindKey(1, 0.0f)->m_value, 50.0f);
    EXPECT_EQ(effector->FindKey(1, -1.0f), nullptr);
    EXPECT_EQ(target->GetX(), 50.0f);
}

TEST_F(EffectorTest, EraseAllKeysKeepsTheDuration)
{
    effector->SetKey(2, 2.0f, 0.0f);
    effector->EraseAllKeys();
    effector->SetKey(2, 0.0f, 10.0f);
    effector->SetKey(2, 1.0f, 20.0f);
    effector->Play();
    Run(6, 0.25f, [] { return 0.0f; });
    // After six updates of 0.25 s, 1.5 s in, the kept 2 s duration has not run out, while y
    // already holds the last key, 20.
    EXPECT_FALSE(effector->IsPaused()) << "plays on until the old duration of 2 s";
    EXPECT_EQ(target->GetY(), 20.0f);
}

TEST_F(EffectorTest, WaitsWhileTheTargetIsStoppedAndResumesWhereItWas)
{
    effector->SetKey(1, 0.0f, 0.0f);
    effector->SetKey(1, 1.0f, 100.0f);
    effector->Play();
    manager->Update(0.25f);
    target->Stop();
    manager->Update(0.25f);
    // While the target is stopped the effector keeps its time, so after Go it goes on from 25 to
    // 50.
    EXPECT_EQ(target->GetX(), 25.0f);
    target->Go();
    manager->Update(0.25f);
    EXPECT_EQ(target->GetX(), 50.0f);
}

TEST_F(EffectorTest, ChannelsOutsideOneToSevenAndEndlessTimesAreRefused)
{
    for (int channel : {0, 8, -1})
    {
        effector->SetKey(channel, 1.0f, 5.0f);
        effector->EraseKey(channel, 1.0f);
        EXPECT_EQ(effector->FindKey(channel, 1.0f), nullptr);
    }
    effector->SetKey(1, std::numeric_limits<float>::quiet_NaN(), 5.0f);
    effector->SetKey(1, std::numeric_limits<float>::infinity(), 5.0f);
    EXPECT_EQ(effector->GetAnimationTime(), 0.0f);
    const std::string log = Log();
    // Each refusal is written to the game log.
    EXPECT_NE(log.find("Failed to set effector key: channel 8 is not between 1 and 7"), std::string::npos);
    EXPECT_NE(log.find("Failed to set effector key: time"), std::string::npos);
}

TEST_F(EffectorTest, WithoutAParentNothingIsApplied)
{
    // Once detached the effector has no target, so playing, applying start or finish values and
    // updating move nothing.
    effector->Detach();
    effector->SetKey(1, 0.0f, 5.0f);
    effector->Play();
    effector->ApplyStartValues();
    effector->ApplyFinishValues();
    manager->Update(0.25f);
    EXPECT_EQ(target->GetX(), 0.0f);
}

} // namespace
