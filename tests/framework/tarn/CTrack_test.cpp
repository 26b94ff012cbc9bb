/*
 * Checks a track's clamped settings, its starting fade state, the volume it applies to its stream,
 * its live count and pausing. SetUp writes one short WAV and loads it three times through the
 * audio fixture's manager: as a sound, as music and as an ambient track. Track then finds each one
 * by the name of its kind. Volumes are read back from the stream object, and in one test from the
 * mixed output.
 */
#include "framework/tarn/CTrack.h"

#include "tests/framework/tarn/AudioTestSupport.h"

using TarnFramework::CTrack;

namespace
{

class TrackTest : public AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        const std::string path = WriteWav("tone.wav", 100);
        ASSERT_TRUE(m_manager.LoadSound("sound", path, 1.0f));
        ASSERT_TRUE(m_manager.LoadMusic("music", path, 1.0f));
        ASSERT_TRUE(m_manager.LoadAmbient("ambient", path, 1.0f));
    }

    CTrack& Track(const std::string& name)
    {
        // Names other than "sound" and "music" fall through to the ambient lookup.
        if (name == "sound")
            return *m_manager.FindSound(name);
        if (name == "music")
            return *m_manager.FindMusic(name);
        return *m_manager.FindAmbient(name);
    }
};

TEST_F(TrackTest, SettersClampToTheirRanges)
{
    CTrack& track = Track("sound");
    struct Case
    {
        // A pointer to a setter and one to its getter let a single table drive every range check.
        void (CTrack::*set)(float);
        float (CTrack::*get)() const;
        float value;
        float stored;
    };
    // Volume is held to 0..1 and fade level to 0.001..0.999. Fading rate is held to at least 0.01,
    // and a negative rate is raised to that value too.
    const Case cases[] = {
        {&CTrack::SetVolume, &CTrack::GetVolume, 1.5f, 1.0f},
        {&CTrack::SetVolume, &CTrack::GetVolume, -1.0f, 0.0f},
        {&CTrack::SetVolume, &CTrack::GetVolume, 0.25f, 0.25f},
        {&CTrack::SetFadeLevel, &CTrack::GetFadeLevel, 1.0f, 0.999f},
        {&CTrack::SetFadeLevel, &CTrack::GetFadeLevel, 0.0f, 0.001f},
        {&CTrack::SetFadeLevel, &CTrack::GetFadeLevel, 0.5f, 0.5f},
        {&CTrack::SetFadingRate, &CTrack::GetFadingRate, 0.0f, 0.01f},
        {&CTrack::SetFadingRate, &CTrack::GetFadingRate, -3.0f, 0.01f},
        {&CTrack::SetFadingRate, &CTrack::GetFadingRate, 7.0f, 7.0f},
    };
    for (const Case& c : cases)
    {
        (track.*c.set)(c.value);
        EXPECT_FLOAT_EQ((track.*c.get)(), c.stored) << "value " << c.value;
    }
}

TEST_F(TrackTest, NewTracksStartAtTheHighestLevelAndOnlyStreamedOnesFade)
{
    for (const char* name : {"sound", "music", "ambient"})
    {
        EXPECT_FLOAT_EQ(Track(name).GetFadeLevel(), 0.999f) << name;
        EXPECT_FLOAT_EQ(Track(name).GetFadingRate(), 1.0f) << name;
        // The flag is expected only for the two streamed kinds, music and ambient.
        EXPECT_EQ(Track(name).IsFading(), std::string(name) != "sound") << name;
    }
}

TEST_F(TrackTest, StreamVolumeIsTheProductRoundedDownToHundredths)
{
    struct Case
    {
        const char* track;
        float volume;
        float level;
        float soundVolume;
        float musicVolume;
        float streamVolume;
    };
    // The stream volume is floor(100 × volume × fade level × category volume) / 100. Music uses
    // the music volume, while sounds and ambient tracks use the sound volume. For example, 1 ×
    // 0.999 × 0.8 = 0.7992, which gives 0.79.
    const Case cases[] = {
        {"music", 1.0f, 0.999f, 1.0f, 0.8f, 0.79f},   // floor(79.92)
        {"sound", 1.0f, 0.999f, 1.0f, 0.8f, 0.99f},   // every factor at its maximum
        {"sound", 0.5f, 0.5f, 1.0f, 0.0f, 0.25f},     // the music volume does not reach sounds
        {"ambient", 1.0f, 0.999f, 0.5f, 1.0f, 0.49f}, // ambient tracks follow the sound volume
        {"music", 0.3f, 0.001f, 1.0f, 1.0f, 0.0f},    // floor(0.03)
        {"music", 1.0f, 0.999f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        m_manager.SetSoundVolume(c.soundVolume);
        m_manager.SetMusicVolume(c.musicVolume);
        CTrack& track = Track(c.track);
        track.SetVolume(c.volume);
        track.SetFadeLevel(c.level);
        track.ApplyVolume();
        EXPECT_FLOAT_EQ(track.GetStream()->getVolume(), c.streamVolume) << c.track << " volume " << c.volume;
    }
}

TEST_F(TrackTest, StreamPlaysAtTheAppliedVolume)
{
    m_manager.SetSoundVolume(0.5f);
    m_manager.PlaySound("sound", false);
    // The sound plays at floor(100 × 0.999 × 0.5) / 100 = 0.49 of full scale, checked on the mix
    // to within 2.
    EXPECT_NEAR(MixedSampleAfter(10), kTestSample * 0.49, 2.0);
}

TEST_F(TrackTest, LiveCountFollowsConstructionAndDestruction)
{
    const int before = CTrack::GetLiveCount();
    ASSERT_TRUE(m_manager.LoadSound("extra", WriteWav("extra.wav", 10), 1.0f));
    EXPECT_EQ(CTrack::GetLiveCount(), before + 1);
    m_manager.ReleaseAll();
    // Loading "extra" adds one track. ReleaseAll then removes it and the three from SetUp, so the
    // count ends at before + 1 − 4.
    EXPECT_EQ(CTrack::GetLiveCount(), before - 3);
}

TEST_F(TrackTest, PauseHaltsWithoutRewindingOnce)
{
    m_manager.PlaySound("sound", false);
    // Mixing moves the stream forward, so a rewind to the start would be visible.
    MixedSampleAfter(50);
    CTrack& track = Track("sound");
    track.Pause();
    const int position = track.GetStream()->getPosition();
    EXPECT_GT(position, 0);
    EXPECT_FALSE(track.GetStream()->isPlaying());
    EXPECT_TRUE(track.IsPaused());
    // A second Pause on a paused track must leave the position where the first one left it.
    track.Pause();
    EXPECT_EQ(track.GetStream()->getPosition(), position);
}

} // namespace
