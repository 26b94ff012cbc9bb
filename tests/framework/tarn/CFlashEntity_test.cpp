/*
 * Tests CFlashEntity, which plays a movie through a CFlashPlayer and copies its picture into a
 * texture drawn centred on the entity. FlashEntityTest runs with no Flash control registered, so
 * Start fails and every other call must do nothing. FakeFlashEntityTest adds
 * SFakeFlashRegistration, whose control records the movie, quality and draws, while Pixel and
 * Texel read the screen and the texture. FlashMouseTest runs on the engine's fake platform and
 * checks which queued mouse events the entity turns into window messages for the control, and that
 * it leaves the input queue untouched.
 */
#include "framework/tarn/CFlashEntity.h"

#include "framework/tarn/CFlashPlayer.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/framework/tarn/FakeFlashControl.h"
#include "tests/framework/tarn/MediaTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace flash_test;
using TarnFramework::CFlashEntity;

//! A picture whose every pixel tells its position.
std::uint32_t Pattern(int x, int y)
{
    // Alpha 0xFF, red x * 4, green y * 4, blue 0x80, so any texel or screen pixel can be checked
    // against the point it came from. x and y stay below 64 here, so each fits its byte.
    return 0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 | static_cast<std::uint32_t>(y * 4) << 8 | 0x80;
}

class FlashEntityTest : public media_test::MediaTest
{
protected:
    void TearDown() override
    {
        // The entity goes before the media fixture it draws with is torn down.
        entity.reset();
        media_test::MediaTest::TearDown();
    }

    std::unique_ptr<CFlashEntity> entity = std::make_unique<CFlashEntity>();
};

TEST_F(FlashEntityTest, WithoutAPlayerStartFailsAndTheEntityDrawsNothing)
{
    // With no control registered the player cannot be created: Start logs this and returns false,
    // and the frame queries fall back to -1.
    EXPECT_FALSE(entity->Start("intro.swf", 128.0f, 128.0f, 64.0f, 32.0f, nullptr));
    EXPECT_NE(GameLog().find("FlashPlayer not created."), std::string::npos);
    EXPECT_EQ(entity->GetCurrentFrame(), -1);
    EXPECT_EQ(entity->GetTotalFrames(), -1);
    EXPECT_FALSE(entity->IsPlaying());
    entity->Pause();
    entity->Rewind();
    entity->Update(0.02f);
    Frame([&] { entity->Render(); });
    EXPECT_EQ(Pixel(128, 128), kBackground);

    // Default-constructed and never started, so Update and Render must cope with no player at all.
    CFlashEntity neverStarted; // as a script makes it
    neverStarted.Update(0.02f);
    Frame([&] { neverStarted.Render(); });
    EXPECT_EQ(neverStarted.GetCurrentFrame(), -1);
    EXPECT_FALSE(neverStarted.GetLoopPlay());
}

class FakeFlashEntityTest : public FlashEntityTest
{
protected:
    void TearDown() override
    {
        entity.reset();
        // The entity goes first, then the registration, since the entity's player uses the
        // registered control.
        fake.reset();
        FlashEntityTest::TearDown();
    }

    std::unique_ptr<SFakeFlashRegistration> fake = std::make_unique<SFakeFlashRegistration>();
    CFakeFlashControl& control = fake->control;
};

TEST_F(FakeFlashEntityTest, StartLoadsTheMovieAtHighQualityFromItsFirstFrame)
{
    control.frame = 5;
    ASSERT_TRUE(entity->Start("intro.swf", 128.0f, 128.0f, 64.0f, 32.0f, nullptr));
    // The path goes through Resource_MakePath, and the frame is reset to 0 although the control
    // was at frame 5.
    EXPECT_EQ(control.movie, oak->Resource_MakePath("intro.swf"));
    EXPECT_EQ(control.quality, "High");
    EXPECT_EQ(entity->GetCurrentFrame(), 0);
    EXPECT_TRUE(entity->IsPlaying());
    EXPECT_EQ(entity->GetX(), 128.0f);

    const struct
    {
        int quality;
        const char* expected;
    } qualities[] = {{0, "Low"}, {1, "Medium"}, {2, "High"}, {5, "High"}, {-1, "High"}};
    for (const auto& q : qualities)
    {
        entity->SetQuality(q.quality);
        EXPECT_EQ(control.quality, q.expected) << q.quality;
    }
    entity->SetLoopPlay(true);
    EXPECT_TRUE(entity->GetLoopPlay());
    entity->Pause();
    entity->GotoFrame(7);
    EXPECT_EQ(entity->GetCurrentFrame(), 7);
    EXPECT_TRUE(entity->IsPlaying()) << "a frame jump plays even when paused";
}

TEST_F(FakeFlashEntityTest, EachPictureChangeIsCopiedOnceAndDrawnCentred)
{
    control.picture = Pattern;
    ASSERT_TRUE(entity->Start("intro.swf", 128.0f, 128.0f, 40.0f, 20.0f, nullptr));
    entity->Update(0.02f);
    // Two updates but one draw: the picture is copied only when the control has invalidated it.
    entity->Update(0.02f);
    EXPECT_EQ(control.draws, 1);
    EXPECT_EQ(Texel(entity->GetTexture(), 0, 0), Pattern(0, 0));
    EXPECT_EQ(Texel(entity->GetTexture(), 39, 19), Pattern(39, 19));

    // The 40 x 20 picture centred on (128, 128) covers x 108 to 147 and y 118 to 137; x 107 is
    // just outside.
    Frame([&] { entity->Render(); });
    EXPECT_TRUE(pixel_test::Near(Pixel(108, 118), Pattern(0, 0)));
    EXPECT_TRUE(pixel_test::Near(Pixel(147, 137), Pattern(39, 19)));
    EXPECT_EQ(Pixel(107, 118), kBackground);

    control.picture = [](int, int) { return 0xFF00FF00u; };
    // A fresh invalidation leads to exactly one more draw.
    control.Invalidate(nullptr);
    entity->Update(0.02f);
    entity->Update(0.02f);
    EXPECT_EQ(control.draws, 2);
    EXPECT_EQ(Texel(entity->GetTexture(), 10, 10), 0xFF00FF00u);
}

TEST_F(FakeFlashEntityTest, AFailedSecondStartLeavesNothingToDrawOrCopy)
{
    ASSERT_TRUE(entity->Start("intro.swf", 128.0f, 128.0f, 40.0f, 20.0f, nullptr));
    entity->Update(0.02f);
    // A zero width fails to make the texture; the entity then holds texture 0 and neither copies
    // nor draws.
    EXPECT_FALSE(entity->Start("intro.swf", 128.0f, 128.0f, 0.0f, 20.0f, nullptr));
    EXPECT_NE(GameLog().find("Flash texture not created."), std::string::npos);
    EXPECT_EQ(entity->GetTexture(), 0u);
    control.Invalidate(nullptr);
    entity->Update(0.02f);
    Frame([&] { entity->Render(); });
    EXPECT_EQ(Pixel(128, 128), kBackground);
}

TEST_F(FakeFlashEntityTest, AMovieThatDoesNotPlayLeavesTheOldSurfaceAndOnlyWhatFitsIsCopied)
{
    control.picture = Pattern;
    ASSERT_TRUE(entity->Start("intro.swf", 128.0f, 128.0f, 8.0f, 4.0f, nullptr));
    entity->Update(0.02f);
    control.playFails = true;
    // Start still reports success when only play fails, but the player keeps the old 8 x 4
    // surface.
    EXPECT_TRUE(entity->Start("big.swf", 128.0f, 128.0f, 40.0f, 20.0f, nullptr));
    EXPECT_EQ(entity->GetPlayer()->GetWidth(), 8);
    control.Invalidate(nullptr);
    entity->Update(0.02f);
    // Only the 8 x 4 region is copied into the 40 x 20 texture; texels past it stay 0.
    EXPECT_EQ(Texel(entity->GetTexture(), 7, 3), Pattern(7, 3));
    EXPECT_EQ(Texel(entity->GetTexture(), 8, 3), 0u);
    EXPECT_EQ(Texel(entity->GetTexture(), 7, 4), 0u);
}

TEST_F(FakeFlashEntityTest, AMovieWhosePlayFailsAtItsFirstLoadHasNoSurfaceToCopy)
{
    control.playFails = true;
    EXPECT_TRUE(entity->Start("intro.swf", 128.0f, 128.0f, 40.0f, 20.0f, nullptr));
    // A failed play on the first load leaves no surface, so Update copies nothing and the texture
    // stays 0.
    EXPECT_EQ(entity->GetPlayer()->GetSurfaceDC(), nullptr);
    entity->Update(0.02f);
    EXPECT_EQ(Texel(entity->GetTexture(), 0, 0), 0u);
}

// Mouse input runs on the engine's fake platform, where the test feeds window messages frame by frame.
class FlashMouseTest : public engine_test::EngineTest
{
protected:
    void SetUp() override
    {
        engine_test::EngineTest::SetUp();
        // The mouse starts at (10, 10), away from the point the test later moves it to.
        fake.mouseX = 10;
        fake.mouseY = 10;
        Initiate();
    }

    void TearDown() override
    {
        entity.reset();
        // Entity before registration, as in FakeFlashEntityTest.
        registration.reset();
        engine_test::EngineTest::TearDown();
    }

    std::unique_ptr<SFakeFlashRegistration> registration = std::make_unique<SFakeFlashRegistration>();
    std::unique_ptr<CFlashEntity> entity = std::make_unique<CFlashEntity>();
};

TEST_F(FlashMouseTest, ThePressReachesTheControlInMovieCoordinatesAndTheQueueKeepsItsEvents)
{
    CFakeFlashControl& control = registration->control;
    ASSERT_TRUE(entity->Start("intro.swf", 512.0f, 384.0f, 400.0f, 300.0f, nullptr));
    RunFrames(1, [&](int) { entity->Update(0.02f); });
    // Drops whatever the first frame sent, so only the messages below are counted.
    control.messages.clear();

    // The 400 x 300 movie centred on (512, 384) has its top left at (312, 234), so this point is
    // movie position 0.
    fake.PushMouseMove(312, 234);
    fake.PushButton(platform::MessageType::ButtonDown, OAKK_LBUTTON, 312, 234);
    fake.PushKeyDown('A', 'a');
    int queued = 0;
    RunFrames(1,
              [&](int)
              {
                  entity->Update(0.02f);
                  oakInputEvent event;
                  while (oak->Input_GetEvent(&event))
                      ++queued;
              });
    // The key press is never sent to the control: only the move and the press arrive, both at
    // movie position 0.
    EXPECT_EQ(queued, 3) << "the entity takes no event from the queue";
    ASSERT_EQ(control.messages.size(), 2u);
    EXPECT_EQ(control.messages[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(control.messages[0].position, 0);
    EXPECT_EQ(control.messages[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(control.messages[1].keys, MK_LBUTTON);
    EXPECT_EQ(control.messages[1].position, 0);

    fake.PushButton(platform::MessageType::ButtonUp, OAKK_LBUTTON, 312, 234);
    RunFrames(1, [&](int) { entity->Update(0.02f); });
    ASSERT_EQ(control.messages.size(), 3u);
    EXPECT_EQ(control.messages[2].message, WM_LBUTTONUP);
    // The release carries key flags 0, where the press carried MK_LBUTTON.
    EXPECT_EQ(control.messages[2].keys, 0u);

    RunFrames(1, [&](int) { entity->Update(0.02f); });
    EXPECT_EQ(control.messages.size(), 3u) << "a mouse that did not move sends nothing";
}

} // namespace
