/*
 * Checks the frame animation class against a 256 x 192 sheet of twelve coloured 64 x 64 cells
 * loaded in SetUp. It covers where each frame's texture rectangle lands, how the frame index
 * wraps, and how Play, Stop, Resume and Update step through frames in every play mode. Some tests
 * read texture coordinates straight from the quad through FrameOrigin; others draw a frame with
 * Frame and compare a pixel with CellColour. Tests that step frames follow Play with one
 * Update(0.0f), because the first Update after Play is expected to count no time.
 */
#include "engine/oakAnimation.h"

#include "tests/engine/oakPixelTest.h"

#include <limits>
#include <vector>

namespace
{
using pixel_test::Fixture;

// fixtures/frames.png: 256 x 192, twelve 64 x 64 cells; cell i (row by row) has colour (20 i, 255 - 20 i, 60 i).
DWORD CellColour(int i)
{
    // Row by row, red grows by 20 and green falls by 20. Blue is taken modulo 256 because 60 i
    // passes 255 from cell 5 on: cell 5 gives 300 % 256 = 44.
    return ARGB(255, i * 20, 255 - i * 20, (i * 60) % 256);
}

class oakAnimationTest : public pixel_test::oakPixelTest
{
protected:
    // ASSERT_NE stops the test if the fixture texture fails to load; TearDown frees that texture
    // after each test.
    void SetUp() override
    {
        oakPixelTest::SetUp();
        frames = oak->Texture_Load(Fixture("frames.png").c_str());
        ASSERT_NE(frames, 0u);
    }
    void TearDown() override
    {
        oak->Texture_Free(frames);
        oakPixelTest::TearDown();
    }

    //! The texture pixel of the shown frame's top-left corner.
    static std::pair<float, float> FrameOrigin(const oakAnimation& anim)
    {
        // Texture coordinates are fractions of the texture size, so multiplying by tex_width and
        // tex_height turns vertex 0 back into pixels.
        return {anim.quad.v[0].tx * anim.tex_width, anim.quad.v[0].ty * anim.tex_height};
    }

    HTEXTURE frames = 0;
};

TEST_F(oakAnimationTest, FramesWrapToFurtherRowsAtTheImageEdge)
{
    // Frame 0 starts at x = 64 and each frame steps 64 further. Frame 3 would start at 256, the
    // texture's width, so it wraps to x = 0 on the next row; frame 7 wraps to the row after that.
    oakAnimation anim(frames, 8, 10.0f, 64, 0, 64, 64);
    EXPECT_EQ(anim.orig_width, 256);
    const struct
    {
        int frame;
        float x, y;
    } cases[] = {{0, 64, 0}, {1, 128, 0}, {2, 192, 0}, {3, 0, 64}, {4, 64, 64}, {7, 0, 128}};
    for (const auto& c : cases)
    {
        anim.SetFrame(c.frame);
        EXPECT_EQ(FrameOrigin(anim), std::make_pair(c.x, c.y)) << "frame " << c.frame;
    }

    anim.SetFrame(4);
    // Frame 4 sits at texture (64, 64), the second cell of the second row, which is cell 5. Drawn
    // at (10, 10) it covers 10 to 73, so (80, 40) stays background.
    Frame([&] { anim.Render(10, 10); });
    EXPECT_EQ(Pixel(40, 40), CellColour(5));
    EXPECT_EQ(Pixel(80, 40), kBackground);
}

TEST_F(oakAnimationTest, SetFrameWrapsAroundTheFrameCount)
{
    oakAnimation anim(frames, 5, 10.0f, 0, 0, 64, 64);
    // The index is taken modulo the frame count: -1 becomes 4, and 12 becomes 12 - 10 = 2.
    anim.SetFrame(-1);
    EXPECT_EQ(anim.GetFrame(), 4);
    anim.SetFrame(12);
    EXPECT_EQ(anim.GetFrame(), 2);
    anim.SetFrames(3);
    EXPECT_EQ(anim.GetFrames(), 3);
    EXPECT_EQ(anim.GetFrame(), 2);
}

TEST_F(oakAnimationTest, FirstUpdateAfterPlayCountsNoTime)
{
    oakAnimation anim(frames, 8, 10.0f, 0, 0, 64, 64);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_FLOAT_EQ(anim.GetSpeed(), 10.0f);
    anim.Update(1.0f);
    EXPECT_EQ(anim.GetFrame(), 0);
    anim.Play();
    // The first Update after Play counts none of its 0.5 seconds.
    anim.Update(0.5f);
    EXPECT_EQ(anim.GetFrame(), 0);
    // At 10 frames a second each frame lasts 0.1 s. So 0.25 s advances two frames and leaves 0.05
    // s in fSinceLastFrame.
    anim.Update(0.25f);
    EXPECT_EQ(anim.GetFrame(), 2);
    EXPECT_NEAR(anim.fSinceLastFrame, 0.05f, 1e-5f);

    anim.Stop();
    anim.Update(1.0f);
    EXPECT_EQ(anim.GetFrame(), 2);
    // Unlike Play, Resume is expected to count the next Update in full, so 0.1 s advances one
    // frame.
    anim.Resume();
    anim.Update(0.1f);
    EXPECT_EQ(anim.GetFrame(), 3);
}

TEST_F(oakAnimationTest, EveryPlayModeStepsThroughItsFrames)
{
    // In the expected sequences, mode bit 1 plays backwards from the last frame, bit 2 ping-pongs
    // and bit 4 loops. Mode 12 adds bit 8 and is expected to behave like mode 4.
    const struct
    {
        int mode;
        std::vector<int> frames; //!< after each step of one frame's time; -1 marks the step that stops it
    } cases[] = {
        {0, {1, 2, -1}},         {1, {1, 0, -1}},         {2, {1, 2, 1, 0, -1}},         {3, {1, 0, 1, 2, -1}},
        {4, {1, 2, 0, 1, 2, 0}}, {5, {1, 0, 2, 1, 0, 2}}, {6, {1, 2, 1, 0, 1, 2, 1, 0}}, {7, {1, 0, 1, 2, 1, 0, 1, 2}},
        {12, {1, 2, 0, 1}},
    };
    for (const auto& c : cases)
    {
        oakAnimation anim(frames, 3, 10.0f, 0, 0, 64, 64);
        anim.SetMode(c.mode);
        EXPECT_EQ(anim.GetMode(), c.mode);
        anim.Play();
        // Absorbs the first Update after Play, which counts no time, so each later 0.1 s step is
        // exactly one frame.
        anim.Update(0.0f);
        int last = anim.GetFrame();
        for (std::size_t i = 0; i < c.frames.size(); ++i)
        {
            anim.Update(0.1f);
            // A one-shot mode must stop on the step after its last frame and keep that frame.
            if (c.frames[i] < 0)
            {
                EXPECT_FALSE(anim.IsPlaying()) << "mode " << c.mode;
                EXPECT_EQ(anim.GetFrame(), last) << "mode " << c.mode;
            }
            else
            {
                EXPECT_TRUE(anim.IsPlaying()) << "mode " << c.mode << " step " << i;
                EXPECT_EQ(anim.GetFrame(), c.frames[i]) << "mode " << c.mode << " step " << i;
            }
            last = anim.GetFrame();
        }
    }

    oakAnimation reverse(frames, 3, 10.0f, 0, 0, 64, 64);
    reverse.SetMode(oakAnimation::ANIM_REVERSE | oakAnimation::ANIM_LOOP);
    reverse.Play();
    // Play in a reverse mode is expected to start on the last frame, so the drawn picture is cell
    // 2.
    EXPECT_EQ(reverse.GetFrame(), 2);
    Frame([&] { reverse.Render(0, 0); });
    EXPECT_EQ(Pixel(30, 30), CellColour(2));
}

TEST_F(oakAnimationTest, SingleFramePingPongLoopStaysOnItsFrame)
{
    oakAnimation anim(frames, 1, 10.0f, 0, 0, 64, 64);
    // With one frame, ping-pong has nowhere to turn, yet the animation must keep playing on frame
    // 0.
    anim.SetMode(oakAnimation::ANIM_PINGPONG | oakAnimation::ANIM_LOOP);
    anim.Play();
    anim.Update(0.0f);
    for (int i = 0; i < 5; ++i)
    {
        anim.Update(0.1f);
        EXPECT_EQ(anim.GetFrame(), 0);
        EXPECT_TRUE(anim.IsPlaying());
    }
}

TEST_F(oakAnimationTest, OneLongStepMatchesManyShortOnes)
{
    for (int mode = 0; mode < 8; ++mode)
    {
        oakAnimation longStep(frames, 5, 10.0f, 0, 0, 64, 64);
        oakAnimation shortSteps(longStep);
        for (oakAnimation* anim : {&longStep, &shortSteps})
        {
            anim->SetMode(mode);
            anim->Play();
            anim->Update(0.0f);
        }
        // 100.15 s is 1001.5 frame times. The extra half frame must not advance, so one long step
        // lands where 1001 steps of 0.1 s do, and the leftover stays below fSpeed.
        longStep.Update(1001.5f * 0.1f);
        for (int i = 0; i < 1001; ++i)
            shortSteps.Update(0.1f);
        EXPECT_EQ(longStep.GetFrame(), shortSteps.GetFrame()) << "mode " << mode;
        EXPECT_EQ(longStep.IsPlaying(), shortSteps.IsPlaying()) << "mode " << mode;
        EXPECT_LT(longStep.fSinceLastFrame, longStep.fSpeed);
    }
}

TEST_F(oakAnimationTest, BadFrameCountsSpeedsAndSizesNeverStall)
{
    oakAnimation anim(frames, 4, 10.0f, 0, 0, 64, 64);
    // A frame count of zero or less pins the frame at 0, whatever SetFrame, Rewind or Update ask.
    anim.SetFrames(0);
    anim.SetFrame(3);
    EXPECT_EQ(anim.GetFrame(), 0);
    anim.SetMode(oakAnimation::ANIM_REVERSE);
    anim.Play();
    anim.Update(0.0f);
    anim.Update(5.0f);
    EXPECT_EQ(anim.GetFrame(), 0);
    anim.SetFrames(-3);
    anim.Rewind(true);
    anim.Update(5.0f);
    EXPECT_EQ(anim.GetFrame(), 0);

    // Zero or negative speed is expected to hold the frame; a later SetSpeed restores normal
    // stepping.
    for (float fps : {0.0f, -10.0f})
    {
        oakAnimation still(frames, 4, fps, 0, 0, 64, 64);
        still.Play();
        still.Update(0.0f);
        still.Update(10.0f);
        EXPECT_EQ(still.GetFrame(), 0) << fps;
        still.SetSpeed(10.0f);
        still.Update(0.1f);
        EXPECT_EQ(still.GetFrame(), 1) << fps;
    }

    // A huge speed with huge or infinite steps must still leave a frame index from 0 to 3.
    oakAnimation endless(frames, 4, 1e6f, 0, 0, 64, 64);
    endless.Play();
    endless.Update(0.0f);
    endless.Update(1e30f);
    endless.Update(std::numeric_limits<float>::infinity());
    EXPECT_GE(endless.GetFrame(), 0);
    EXPECT_LT(endless.GetFrame(), 4);

    oakAnimation noWidth(frames, 4, 10.0f, 0, 0, 0, 64);
    noWidth.SetFrame(3);
    EXPECT_EQ(noWidth.GetFrame(), 3);
}

TEST_F(oakAnimationTest, TextureThatFailedToLoadKeepsFramesOnOneRow)
{
    // Texture 0 gives orig_width 0, which turns off wrapping: frame 3 stays on row 0 at 3 x 16 =
    // 48.
    oakAnimation anim(0, 4, 10.0f, 0, 0, 16, 16);
    EXPECT_EQ(anim.orig_width, 0);
    anim.SetFrame(3);
    EXPECT_EQ(FrameOrigin(anim), std::make_pair(48.0f, 0.0f));
    anim.Play();
    anim.Update(0.0f);
    anim.Update(0.25f);
    EXPECT_EQ(anim.GetFrame(), 2);
}

TEST_F(oakAnimationTest, SetTextureRectMovesFrameZeroAndKeepsTheFrame)
{
    oakAnimation anim(frames, 4, 10.0f, 0, 0, 64, 64);
    anim.SetFrame(1);
    // The new rectangle moves frame 0 to (0, 64) with 32-pixel frames, so frame 1 now starts at x
    // = 32 while the index is kept.
    anim.SetTextureRect(0, 64, 32, 32);
    EXPECT_EQ(anim.GetFrame(), 1);
    EXPECT_EQ(FrameOrigin(anim), std::make_pair(32.0f, 64.0f));
    EXPECT_EQ(anim.GetWidth(), 32.0f);
    anim.SetFlip(true, false);
    anim.SetFrame(2);
    // Frame 2 starts at x = 64; with the horizontal flip, vertex 1 is expected to carry that left
    // edge.
    EXPECT_FLOAT_EQ(anim.quad.v[1].tx * anim.tex_width, 64.0f);
}
} // namespace
