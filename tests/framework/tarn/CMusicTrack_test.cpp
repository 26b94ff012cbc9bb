/*
 * Tests CMusicTrack's fading and repeat rules on tracks the audio manager loads under "tune". Play
 * without fading jumps to the full level and plays once. Play with fading starts from near silence
 * and repeats. Fade steps are taken only while the stream plays and the track is not paused.
 */
#include "framework/tarn/CMusicTrack.h"

#include "tests/framework/tarn/AudioTestSupport.h"

using TarnFramework::CMusicTrack;

namespace
{

class MusicTrackTest : public AudioTest
{
protected:
    CMusicTrack& Load(int milliseconds)
    {
        EXPECT_TRUE(m_manager.LoadMusic("tune", WriteWav("tune.wav", milliseconds), 1.0f));
        return *m_manager.FindMusic("tune");
    }
};

TEST_F(MusicTrackTest, PlayWithoutFadingStartsAtFullLevelAndPlaysOnce)
{
    CMusicTrack& track = Load(50);
    track.SetFading(false);
    track.SetFadeLevel(0.3f);
    track.Play();
    // A non-fading Play replaces the 0.3 level with the top level 0.999, which gives 0.999 x 0.8 =
    // 0.7992 at the stream.
    EXPECT_FLOAT_EQ(track.GetFadeLevel(), 0.999f);
    EXPECT_FLOAT_EQ(track.GetStream()->getVolume(), 0.79f); // music volume 0.8
    EXPECT_FALSE(track.GetStream()->getRepeat());
    MixedSampleAfter(60);
    EXPECT_FALSE(track.GetStream()->isPlaying());
}

TEST_F(MusicTrackTest, PlayWithFadingFromSilenceRepeatsForGood)
{
    CMusicTrack& track = Load(50);
    track.Play();
    EXPECT_FLOAT_EQ(track.GetFadeLevel(), 0.001f);
    EXPECT_TRUE(track.IsFadingIn());
    EXPECT_TRUE(track.GetStream()->getRepeat());

    track.SetFading(false);
    track.Stop();
    track.Play();
    // Repeat stays on once set, even across a non-fading Stop and Play, so the 50 ms track still
    // plays after 120 ms.
    EXPECT_TRUE(track.GetStream()->getRepeat());
    MixedSampleAfter(120);
    EXPECT_TRUE(track.GetStream()->isPlaying());
}

TEST_F(MusicTrackTest, NoStepsWhileTheStreamIsStoppedOrTheTrackPaused)
{
    CMusicTrack& track = Load(5000);
    track.Play();
    RunFrames(10, 0.1f);
    const float level = track.GetFadeLevel();
    // Ten steps of 0.1 s from 0.001 add 0.2, which is 0.02 per step.
    EXPECT_NEAR(level, 0.201f, 1e-4f);

    track.Pause();
    RunFrames(10, 0.1f);
    EXPECT_FLOAT_EQ(track.GetFadeLevel(), level);

    track.Play();
    // Play on a paused track resumes it without resetting the level.
    EXPECT_FLOAT_EQ(track.GetFadeLevel(), level);
    track.GetStream()->stop();
    RunFrames(10, 0.1f);
    EXPECT_FLOAT_EQ(track.GetFadeLevel(), level);
}

TEST_F(MusicTrackTest, FadeOutEndsSilentAndRewound)
{
    CMusicTrack& track = Load(5000);
    track.SetFading(false);
    track.Play();
    MixedSampleAfter(100);
    track.SetFading(true);
    track.Stop();
    // Fading from 0.999 to 0.001 at 0.002 per 0.01 s step takes 499 steps. So the stream still
    // plays after 495 steps and has stopped by 505.
    RunFrames(495, 0.01f);
    EXPECT_TRUE(track.GetStream()->isPlaying());
    RunFrames(10, 0.01f);
    EXPECT_FALSE(track.GetStream()->isPlaying());
    EXPECT_EQ(track.GetStream()->getPosition(), 0);
    EXPECT_EQ(MixedSampleAfter(10), 0);
}

} // namespace
