/*
 * Tests CSoundTrack's playback states (looping, stopping, fading in and out, pausing) and how Play
 * acts in each one. Tracks are loaded into the audio manager under "snd" and driven by
 * m_manager.Update, while MixedSampleAfter advances the mixer so a track can reach its end. With
 * fading on, the fade level moves between 0.001 and 0.999 by 0.002 per 0.01 s update. The stream
 * volume tracks that level to 0.01.
 */
#include "framework/tarn/CSoundTrack.h"

#include "tests/framework/tarn/AudioTestSupport.h"

#include <algorithm>

using TarnFramework::CSoundTrack;

namespace
{

class SoundTrackTest : public AudioTest
{
protected:
    //! Loads a sound of the given length and returns its track.
    CSoundTrack& Load(int milliseconds)
    {
        EXPECT_TRUE(m_manager.LoadSound("snd", WriteWav("snd.wav", milliseconds), 1.0f));
        return *m_manager.FindSound("snd");
    }

    //! Updates until the track's fade level reaches target (at most frames updates of dt).
    void RunUntilLevel(CSoundTrack& track, float target, float dt = 0.01f, int frames = 10000)
    {
        // The exact != stops as soon as the level equals target, so it depends on the fade landing
        // exactly on its end level. frames caps the loop if it never does.
        for (int i = 0; i < frames && track.GetFadeLevel() != target; ++i)
            m_manager.Update(dt);
    }
};

TEST_F(SoundTrackTest, OnlyALoopingTrackRestartsAfterItsEnd)
{
    for (bool loop : {false, true})
    {
        CSoundTrack& track = Load(50);
        track.Play(loop);
        MixedSampleAfter(60);
        // 60 ms of mixing runs past the 50 ms sound. The stream has stopped and rewound whether it
        // loops or not, and only the next Update restarts a looping one.
        ASSERT_FALSE(track.GetStream()->isPlaying());
        EXPECT_EQ(track.GetStream()->getPosition(), 0);
        m_manager.Update(0.01f);
        EXPECT_EQ(track.GetStream()->isPlaying(), loop) << "loop " << loop;
        EXPECT_EQ(MixedSampleAfter(10), loop ? 9900 : 0) << "loop " << loop;
        // ReleaseAll clears "snd", so the second pass loads a fresh track.
        m_manager.ReleaseAll();
    }
}

TEST_F(SoundTrackTest, StopWithoutFadingRewindsAndEndsTheLoop)
{
    CSoundTrack& track = Load(200);
    track.Play(true);
    MixedSampleAfter(50);
    track.Stop();
    EXPECT_FALSE(track.GetStream()->isPlaying());
    EXPECT_EQ(track.GetStream()->getPosition(), 0);
    // A non-fading Stop also clears looping, so the update after it does not restart the stream.
    EXPECT_FALSE(track.IsLooping());
    m_manager.Update(0.01f);
    EXPECT_FALSE(track.GetStream()->isPlaying());
}

TEST_F(SoundTrackTest, FadeInRisesByTheStepAndEndsOnTheFrameThatReachesTheTop)
{
    CSoundTrack& track = Load(100);
    track.SetFading(true);
    track.Play(false);
    EXPECT_FLOAT_EQ(track.GetFadeLevel(), 0.001f);
    // A level of 0.001 shows at the stream as volume 0.
    EXPECT_FLOAT_EQ(track.GetStream()->getVolume(), 0.0f);
    for (int frame = 1; frame <= 600; ++frame)
    {
        m_manager.Update(0.01f); // 0.2 x 1.0 x 0.01 = 0.002 per frame
        const float expected = std::min(0.001f + 0.002f * frame, 0.999f);
        ASSERT_NEAR(track.GetFadeLevel(), expected, 1e-4f) << "frame " << frame;
        // Starting from 0.001, frame 499 reaches 0.001 + 0.998 = 0.999, and IsFadingIn turns false
        // on that same frame.
        ASSERT_EQ(track.IsFadingIn(), track.GetFadeLevel() < 0.999f) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(track.GetStream()->getVolume(), 0.99f);
}

TEST_F(SoundTrackTest, FadeOutToTheBottomStopsAndRewindsInTheSameUpdate)
{
    CSoundTrack& track = Load(20000);
    track.SetFading(true);
    track.Play(false);
    RunUntilLevel(track, 0.999f);
    MixedSampleAfter(100);
    track.Stop();
    EXPECT_TRUE(track.IsFadingOut());
    // Every update that leaves the level above 0.001 must keep the stream playing. The update that
    // lands on 0.001 stops and rewinds it.
    while (track.GetFadeLevel() > 0.001f)
    {
        ASSERT_TRUE(track.GetStream()->isPlaying());
        m_manager.Update(0.01f);
    }
    EXPECT_FALSE(track.GetStream()->isPlaying());
    EXPECT_EQ(track.GetStream()->getPosition(), 0);
    EXPECT_FALSE(track.IsFadingOut());

    // Play after a finished fade-out starts again from position 0 and level 0.001.
    track.Play(false);
    EXPECT_TRUE(track.GetStream()->isPlaying());
    EXPECT_EQ(track.GetStream()->getPosition(), 0);
    EXPECT_FLOAT_EQ(track.GetFadeLevel(), 0.001f);
    EXPECT_TRUE(track.IsFadingIn());
}

TEST_F(SoundTrackTest, PlayDuringAFadeOutFadesBackInFromThePresentLevel)
{
    CSoundTrack& track = Load(20000);
    track.SetFading(true);
    track.Play(false);
    RunUntilLevel(track, 0.999f);
    track.Stop();
    RunFrames(100, 0.01f);
    const float level = track.GetFadeLevel();
    // 100 fade-out steps bring the level to about 0.999 - 0.2 = 0.799. Play turns the fade around
    // from there instead of restarting at 0.001.
    track.Play(false);
    EXPECT_FLOAT_EQ(track.GetFadeLevel(), level);
    EXPECT_TRUE(track.IsFadingIn());
    EXPECT_FALSE(track.IsFadingOut());
    m_manager.Update(0.01f);
    EXPECT_GT(track.GetFadeLevel(), level);
}

TEST_F(SoundTrackTest, PlayResumesAPausedFadingTrackWithItsLevelAndFades)
{
    CSoundTrack& track = Load(20000);
    track.SetFading(true);
    track.Play(false);
    RunFrames(100, 0.01f);
    MixedSampleAfter(100);
    track.Stop(); // now fading out
    m_manager.Update(0.01f);
    track.Pause();
    const float level = track.GetFadeLevel();
    const int position = track.GetStream()->getPosition();

    RunFrames(10, 0.01f); // a paused track takes no steps
    EXPECT_FLOAT_EQ(track.GetFadeLevel(), level);

    // Play on a paused track resumes it at the same position and level and keeps fading out. An
    // unpaused fade-out would turn into a fade-in instead.
    track.Play(false);
    EXPECT_TRUE(track.GetStream()->isPlaying());
    EXPECT_FALSE(track.IsPaused());
    EXPECT_EQ(track.GetStream()->getPosition(), position);
    EXPECT_FLOAT_EQ(track.GetFadeLevel(), level);
    EXPECT_TRUE(track.IsFadingOut());
    EXPECT_FALSE(track.IsFadingIn());
}

TEST_F(SoundTrackTest, PlayWithoutFadingKeepsThePresentLevel)
{
    CSoundTrack& track = Load(100);
    track.SetFadeLevel(0.5f);
    // Without fading, Play leaves a level set beforehand as it is.
    track.Play(false);
    EXPECT_FLOAT_EQ(track.GetFadeLevel(), 0.5f);
    EXPECT_FLOAT_EQ(track.GetStream()->getVolume(), 0.5f);
}

TEST_F(SoundTrackTest, LoopingFadingTrackFadesAcrossRestartsAndEndsWithItsFadeOut)
{
    CSoundTrack& track = Load(50);
    track.SetFading(true);
    track.Play(true);
    for (int i = 0; i < 10; ++i)
    {
        m_manager.Update(0.01f);
        MixedSampleAfter(10);
    }
    // Ten 0.01 s updates give 0.001 + 10 x 0.002 = 0.021. The 100 ms of mixing has passed the end
    // of the 50 ms sound, so the level carries across the restart.
    EXPECT_NEAR(track.GetFadeLevel(), 0.021f, 1e-4f);
    EXPECT_TRUE(track.IsFadingIn());

    RunUntilLevel(track, 0.999f);
    track.Stop();
    RunUntilLevel(track, 0.001f);
    // Once the fade-out reaches 0.001 the loop is over. Mixing past the sound's end and more
    // updates must not restart it.
    MixedSampleAfter(60);
    RunFrames(5, 0.01f);
    EXPECT_FALSE(track.GetStream()->isPlaying());
}

} // namespace
