/*
 * Tests CAudioManager on a virtual device with constant-sample WAV files, so the mixed left sample
 * is the sample value times the stream volume. The tests cover loading and exact-name lookup, and
 * playing and stopping sounds, music and ambient tracks. They also cover clamped group volumes
 * that reach streams at the next Update, cross-fades timed by fade speed and fading rate, and the
 * removal and release of tracks. RunFrames steps the manager and MixedSampleAfter steps the
 * device, so the order of those calls decides what a check sees.
 */
#include "framework/tarn/CAudioManager.h"

#include "tests/framework/tarn/AudioTestSupport.h"

#include <fstream>
#include <limits>

using TarnFramework::CAudioManager;
using TarnFramework::CMusicTrack;
using TarnFramework::CSoundTrack;
using TarnFramework::CTrack;

namespace
{

class AudioManagerTest : public AudioTest
{
protected:
    //! Loads music tracks "a" and "b" of 20 s each.
    void LoadTwoTunes()
    {
        // Twenty seconds is longer than the longest run here, 6 s, so no track ends by itself
        // while it is being checked.
        ASSERT_TRUE(m_manager.LoadMusic("a", WriteWav("a.wav", 20000), 1.0f));
        ASSERT_TRUE(m_manager.LoadMusic("b", WriteWav("b.wav", 20000), 1.0f));
    }
    // FindMusic's result is dereferenced unchecked, so only names already loaded may be passed.
    CMusicTrack& Music(const std::string& name) { return *m_manager.FindMusic(name); }
    bool Plays(const CTrack& track) { return track.GetStream()->isPlaying(); }
};

TEST(AudioManagerWithoutDevice, LoadsSucceedLookupsFindNothingAndNothingCrashes)
{
    test_support::TempFolder folder;
    const std::vector<char> wav = ConstantWav(4410);
    const std::string path = folder.Path() + "/s.wav";
    std::ofstream(path, std::ios::binary).write(wav.data(), static_cast<std::streamsize>(wav.size()));

    // With no backend the device fails to open, and the loads still report success but keep no
    // track; the calls that follow are exercised only to show they return harmlessly.
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::None);
    CAudioManager manager;
    EXPECT_FALSE(manager.OpenDevice());
    EXPECT_FALSE(manager.HasDevice());
    EXPECT_TRUE(manager.LoadSound("s", path, 1.0f));
    EXPECT_TRUE(manager.LoadMusic("m", path, 1.0f));
    EXPECT_TRUE(manager.LoadAmbient("a", path, 1.0f));
    EXPECT_TRUE(manager.LoadSound("missing", folder.Path() + "/none.wav", 1.0f));
    EXPECT_EQ(manager.FindSound("s"), nullptr);
    EXPECT_EQ(manager.FindMusic("m"), nullptr);
    EXPECT_EQ(manager.FindAmbient("a"), nullptr);

    manager.PlaySound("s", true);
    manager.PlayMusic("m", true);
    manager.PlayAmbient("a", false);
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetCurrentMusicName(), "");
    EXPECT_EQ(manager.GetCurrentAmbientName(), "");
    manager.StopSound("s");
    manager.StopMusic("m", true);
    manager.TerminateMusic("m");
    manager.StopAmbient("a", true);
    manager.TerminateAmbient("a");
    manager.RemoveSound("s");
    manager.RemoveMusic("m");
    manager.SetSoundVolume(2.0f);
    // The group volume is clamped even without a device.
    EXPECT_FLOAT_EQ(manager.GetSoundVolume(), 1.0f);
    manager.ReleaseAll();
}

class AudioManagerOnBackend : public ::testing::TestWithParam<platform::audio::AudioBackend>
{
};

TEST_P(AudioManagerOnBackend, CrossFadeAndGroupVolumesFollowTheFrameTime)
{
    test_support::TempFolder folder;
    const std::vector<char> wav = ConstantWav(kTestRate * 20);
    const std::string path = folder.Path() + "/m.wav";
    std::ofstream(path, std::ios::binary).write(wav.data(), static_cast<std::streamsize>(wav.size()));

    // The backend is chosen before the manager opens its device.
    platform::audio::SetAudioBackend(GetParam());
    CAudioManager manager;
    ASSERT_TRUE(manager.OpenDevice());
    ASSERT_TRUE(manager.LoadMusic("a", path, 1.0f));
    ASSERT_TRUE(manager.LoadMusic("b", path, 1.0f));
    CMusicTrack& a = *manager.FindMusic("a");
    CMusicTrack& b = *manager.FindMusic("b");
    manager.PlayMusic("a", false);
    manager.PlayMusic("b", true);
    manager.SetMusicVolume(0.5f);
    for (int frame = 0; frame < 250; ++frame)
        manager.Update(0.01f);
    // At the default fade speed of 0.2 a second, 2.5 s takes b from its start level of 0.001 to
    // 0.501 and a from 0.999 to 0.499; at music volume 0.5, b's stream is expected at 0.25.
    EXPECT_NEAR(a.GetFadeLevel(), 0.499f, 1e-3f);
    EXPECT_NEAR(b.GetFadeLevel(), 0.501f, 1e-3f);
    EXPECT_FLOAT_EQ(b.GetStream()->getVolume(), 0.25f);
    for (int frame = 0; frame < 260; ++frame)
        manager.Update(0.01f);
    // After 5.1 s the fade is over: a has stopped and b plays at 0.49.
    EXPECT_FALSE(a.GetStream()->isPlaying());
    EXPECT_TRUE(b.GetStream()->isPlaying());
    EXPECT_FLOAT_EQ(b.GetStream()->getVolume(), 0.49f);
}

// The name generator gives each backend instance a readable test name.
INSTANTIATE_TEST_SUITE_P(Backends, AudioManagerOnBackend,
                         ::testing::Values(platform::audio::AudioBackend::Virtual, platform::audio::AudioBackend::Sdl),
                         [](const auto& suite)
                         { return suite.param == platform::audio::AudioBackend::Sdl ? "Sdl" : "Virtual"; });

TEST_F(AudioManagerTest, FilesThatAreMissingOrNotAudioLoadNothing)
{
    const std::string notAudio = m_folder.Write("notes.wav", "this is not a sound");
    const std::string missing = m_folder.Path() + "/missing.wav";
    const int before = CTrack::GetLiveCount();
    for (const std::string& file : {notAudio, missing})
    {
        EXPECT_FALSE(m_manager.LoadSound("x", file, 1.0f)) << file;
        EXPECT_FALSE(m_manager.LoadMusic("x", file, 1.0f)) << file;
        EXPECT_FALSE(m_manager.LoadAmbient("x", file, 1.0f)) << file;
    }
    // An unchanged live count shows that a failed load leaves no track behind.
    EXPECT_EQ(CTrack::GetLiveCount(), before);
    EXPECT_EQ(m_manager.FindSound("x"), nullptr);
    m_manager.PlaySound("x", false);
    m_manager.PlayMusic("x", true);
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "");
}

TEST_F(AudioManagerTest, LoadClampsTheTrackVolumeAndFindsByExactName)
{
    ASSERT_TRUE(m_manager.LoadSound("Click", WriteWav("c.wav", 100), 3.0f));
    ASSERT_NE(m_manager.FindSound("Click"), nullptr);
    EXPECT_FLOAT_EQ(m_manager.FindSound("Click")->GetVolume(), 1.0f);
    // Lookups are exact: a change of case or a trailing space finds nothing, and each group is
    // searched on its own.
    EXPECT_EQ(m_manager.FindSound("click"), nullptr);
    EXPECT_EQ(m_manager.FindSound("Click "), nullptr);
    EXPECT_EQ(m_manager.FindMusic("Click"), nullptr);
}

TEST_F(AudioManagerTest, PlayAndStopSoundByName)
{
    ASSERT_TRUE(m_manager.LoadSound("click", WriteWav("c.wav", 500), 1.0f));
    m_manager.PlaySound("nothing", false);
    m_manager.StopSound("nothing");
    // Unknown names are ignored, so the device stays silent.
    EXPECT_EQ(MixedSampleAfter(10), 0);

    m_manager.PlaySound("click", false);
    // A full-volume sound mixes at 9900 of the 10000 sample; stopping it silences it and rewinds
    // the stream to zero.
    EXPECT_EQ(MixedSampleAfter(10), 9900);
    m_manager.StopSound("click");
    EXPECT_EQ(MixedSampleAfter(10), 0);
    EXPECT_EQ(m_manager.FindSound("click")->GetStream()->getPosition(), 0);
}

TEST_F(AudioManagerTest, CyclicSoundRepeatsUntilStopped)
{
    ASSERT_TRUE(m_manager.LoadSound("drip", WriteWav("d.wav", 30), 1.0f));
    m_manager.PlaySound("drip", true);
    int audibleFrames = 0;
    for (int frame = 0; frame < 30; ++frame) // 300 ms: ten plays of 30 ms
    {
        m_manager.Update(0.01f);
        audibleFrames += MixedSampleAfter(10) != 0 ? 1 : 0;
    }
    // The repeats keep most frames audible: at least 25 of the 30 must carry sound.
    EXPECT_GE(audibleFrames, 25);
    m_manager.StopSound("drip");
    RunFrames(3, 0.01f);
    // Three updates after the stop, 50 ms of output are silent.
    EXPECT_EQ(MixedSampleAfter(50), 0);
}

TEST_F(AudioManagerTest, SameNameTwiceGivesTwoTracksThatPlayTogether)
{
    const std::string path = WriteWav("c.wav", 500);
    ASSERT_TRUE(m_manager.LoadSound("click", path, 1.0f));
    ASSERT_TRUE(m_manager.LoadSound("click", path, 0.5f));
    // A lookup finds the first track of the name, at volume 1.0, but PlaySound starts both: 9900
    // from it and 4900 from the half-volume one.
    EXPECT_FLOAT_EQ(m_manager.FindSound("click")->GetVolume(), 1.0f);
    m_manager.PlaySound("click", false);
    EXPECT_EQ(MixedSampleAfter(10), 9900 + 4900);
}

TEST_F(AudioManagerTest, VolumesAndFadeSpeedAreClamped)
{
    EXPECT_FLOAT_EQ(m_manager.GetSoundVolume(), 1.0f);
    // The defaults are 1.0 for sounds, 0.8 for music and 0.2 for the fade speed. Sound and music
    // volumes clamp to 0..1, and the fade speed to no less than 0.01.
    EXPECT_FLOAT_EQ(m_manager.GetMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(m_manager.GetFadeSpeed(), 0.2f);
    m_manager.SetSoundVolume(1.5f);
    m_manager.SetMusicVolume(-1.0f);
    m_manager.SetFadeSpeed(0.0f);
    EXPECT_FLOAT_EQ(m_manager.GetSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m_manager.GetMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(m_manager.GetFadeSpeed(), 0.01f);
}

TEST_F(AudioManagerTest, GroupVolumesReachPlayingTracksAtTheNextUpdate)
{
    ASSERT_TRUE(m_manager.LoadSound("s", WriteWav("s.wav", 2000), 1.0f));
    ASSERT_TRUE(m_manager.LoadMusic("m", WriteWav("m.wav", 2000), 1.0f));
    ASSERT_TRUE(m_manager.LoadAmbient("a", WriteWav("a.wav", 2000), 1.0f));
    m_manager.PlaySound("s", false);
    m_manager.PlayMusic("m", false);
    m_manager.PlayAmbient("a", false);
    const auto volume = [this](const CTrack* track) { return track->GetStream()->getVolume(); };
    EXPECT_FLOAT_EQ(volume(m_manager.FindMusic("m")), 0.79f);

    m_manager.SetSoundVolume(0.5f);
    m_manager.SetMusicVolume(0.25f);
    // Setting a group volume leaves playing streams as they were until the next Update.
    EXPECT_FLOAT_EQ(volume(m_manager.FindSound("s")), 0.99f);
    m_manager.Update(0.01f);
    EXPECT_FLOAT_EQ(volume(m_manager.FindSound("s")), 0.49f);
    // Ambient tracks follow the sound volume, so after the update sound and ambient mix at 4900
    // each and music at 2400.
    EXPECT_FLOAT_EQ(volume(m_manager.FindAmbient("a")), 0.49f);
    EXPECT_FLOAT_EQ(volume(m_manager.FindMusic("m")), 0.24f);
    EXPECT_EQ(MixedSampleAfter(10), 4900 + 4900 + 2400);
}

TEST_F(AudioManagerTest, MusicCrossFadeTakesFiveSecondsWithTheDefaults)
{
    LoadTwoTunes();
    m_manager.SetMusicVolume(1.0f);
    m_manager.PlayMusic("a", false);
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "a");

    // Playing b with a fade makes it current, starts it at level 0.001 and fades the old current
    // track out.
    m_manager.PlayMusic("b", true);
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "b");
    EXPECT_TRUE(Music("a").IsFadingOut());
    EXPECT_TRUE(Music("b").IsFadingIn());
    EXPECT_FLOAT_EQ(Music("b").GetFadeLevel(), 0.001f);

    RunFrames(250, 0.01f);
    EXPECT_NEAR(Music("a").GetFadeLevel(), 0.499f, 1e-3f);
    EXPECT_NEAR(Music("b").GetFadeLevel(), 0.501f, 1e-3f);
    // Halfway through, after 2.5 s, the two levels add to nearly one, so the mix is near 0.99 of
    // the sample.
    EXPECT_NEAR(MixedSampleAfter(10), kTestSample * (0.49 + 0.50), 2.0);

    RunFrames(260, 0.01f);
    EXPECT_FALSE(Plays(Music("a")));
    // By 5.1 s, a has stopped and been rewound, and b has settled at 0.999.
    EXPECT_EQ(Music("a").GetStream()->getPosition(), 0);
    EXPECT_FLOAT_EQ(Music("b").GetFadeLevel(), 0.999f);
    EXPECT_FALSE(Music("b").IsFadingIn());
    EXPECT_EQ(MixedSampleAfter(10), 9900);
}

TEST_F(AudioManagerTest, FadeSpeedAndFadingRateSetTheFadeDuration)
{
    LoadTwoTunes();
    struct Case
    {
        float speed;
        float rate;
        int framesToFull; // of 0.01 s
    };
    // In each case the fade takes 1 / (speed × rate) seconds: 1 s, 2.5 s and 2 s, which are 100,
    // 250 and 200 frames.
    for (const Case& c : {Case{1.0f, 1.0f, 100}, Case{0.2f, 2.0f, 250}, Case{1.0f, 0.5f, 200}})
    {
        m_manager.SetFadeSpeed(c.speed);
        Music("a").SetFadingRate(c.rate);
        // Terminating first makes each case start from a stopped track.
        m_manager.TerminateMusic("a");
        m_manager.PlayMusic("a", true);
        // The track must still be fading three frames before the expected end and finished one
        // frame after it.
        RunFrames(c.framesToFull - 3, 0.01f);
        EXPECT_TRUE(Music("a").IsFadingIn()) << c.speed << " x " << c.rate;
        RunFrames(4, 0.01f);
        EXPECT_FALSE(Music("a").IsFadingIn()) << c.speed << " x " << c.rate;
    }
}

TEST_F(AudioManagerTest, AVolumeOrRateThatIsNoFiniteNumberIsRefusedAndTheOldOneKept)
{
    LoadTwoTunes();
    m_manager.SetFadeSpeed(1.0f);
    Music("a").SetFadingRate(1.0f);
    Music("a").SetVolume(0.6f);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()})
    {
        m_manager.SetSoundVolume(bad);
        m_manager.SetMusicVolume(bad);
        m_manager.SetFadeSpeed(bad);
        Music("a").SetFadingRate(bad);
        Music("a").SetVolume(bad);
    }
    // Every non-finite value was refused, so each setting reads as it did before the loop.
    EXPECT_FLOAT_EQ(m_manager.GetSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m_manager.GetMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(m_manager.GetFadeSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(Music("a").GetVolume(), 0.6f);
    // A fade at the old rate still ends: a rate of NaN would leave it fading for good.
    m_manager.PlayMusic("a", true);
    RunFrames(101, 0.01f);
    EXPECT_FALSE(Music("a").IsFadingIn());
}

TEST_F(AudioManagerTest, PlayingTheCurrentMusicAgain)
{
    LoadTwoTunes();
    m_manager.PlayMusic("a", true);
    RunFrames(100, 0.01f);
    // Advancing the device moves the stream past position zero for the check below.
    MixedSampleAfter(100);
    const float level = Music("a").GetFadeLevel();

    m_manager.PlayMusic("a", true); // keeps playing and goes on fading in
    EXPECT_TRUE(Plays(Music("a")));
    EXPECT_GT(Music("a").GetStream()->getPosition(), 0);
    EXPECT_FLOAT_EQ(Music("a").GetFadeLevel(), level);
    EXPECT_TRUE(Music("a").IsFadingIn());
    EXPECT_FALSE(Music("a").IsFadingOut());

    m_manager.PlayMusic("a", false); // starts again from the beginning at full level
    EXPECT_TRUE(Plays(Music("a")));
    EXPECT_EQ(Music("a").GetStream()->getPosition(), 0);
    EXPECT_FLOAT_EQ(Music("a").GetFadeLevel(), 0.999f);
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "a");
}

TEST_F(AudioManagerTest, PlayMusicOfAnUnknownNameChangesNothing)
{
    LoadTwoTunes();
    m_manager.PlayMusic("a", false);
    m_manager.PlayMusic("nothing", true);
    // An unknown name neither becomes current nor fades the current track out.
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "a");
    EXPECT_TRUE(Plays(Music("a")));
    EXPECT_FALSE(Music("a").IsFadingOut());
}

TEST_F(AudioManagerTest, StopMusicOfAnotherTrackStillClearsTheCurrentMusic)
{
    LoadTwoTunes();
    m_manager.PlayMusic("a", false);
    m_manager.StopMusic("b", true);
    // StopMusic clears the current name even when the name given is not the current track's.
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "");
    m_manager.StopMusic("nothing", true);

    m_manager.PlayMusic("b", true); // "a" is no longer current, so it is not faded out
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "b");
    RunFrames(600, 0.01f);
    // Six seconds later, a still plays and has never faded.
    EXPECT_TRUE(Plays(Music("a")));
    EXPECT_FALSE(Music("a").IsFadingOut());
}

TEST_F(AudioManagerTest, StopMusicFadesOrCutsEveryTrackOfThatName)
{
    LoadTwoTunes();
    for (bool fade : {false, true})
    {
        m_manager.PlayMusic("a", false);
        m_manager.StopMusic("a", fade);
        EXPECT_EQ(m_manager.GetCurrentMusicName(), "");
        // Without a fade the track stops at once; with a fade it keeps playing while fading and
        // has stopped within 6 s.
        EXPECT_EQ(Music("a").IsFading(), fade);
        EXPECT_EQ(Plays(Music("a")), fade);
        RunFrames(600, 0.01f);
        EXPECT_FALSE(Plays(Music("a")));
    }
}

TEST_F(AudioManagerTest, TerminateMusicCutsAtOnceAndKeepsTheCurrentMusic)
{
    LoadTwoTunes();
    m_manager.PlayMusic("a", true);
    RunFrames(50, 0.01f);
    m_manager.TerminateMusic("a");
    m_manager.TerminateMusic("nothing");
    EXPECT_FALSE(Plays(Music("a")));
    EXPECT_FALSE(Music("a").IsFading());
    EXPECT_EQ(Music("a").GetStream()->getPosition(), 0);
    // Terminating cuts the track at once, rewinds the stream and ends the fade, yet leaves the
    // current music name as it was.
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "a");
}

TEST_F(AudioManagerTest, LastOfSeveralMusicTracksOfOneNameBecomesCurrent)
{
    const std::string path = WriteWav("t.wav", 2000);
    ASSERT_TRUE(m_manager.LoadMusic("t", path, 1.0f));
    ASSERT_TRUE(m_manager.LoadMusic("t", path, 0.5f));
    m_manager.PlayMusic("t", false);
    EXPECT_FLOAT_EQ(m_manager.FindMusic("t")->GetVolume(), 1.0f);
    EXPECT_FALSE(Plays(*m_manager.FindMusic("t"))); // stopped by the second, which took over
    m_manager.SetMusicVolume(1.0f);
    m_manager.Update(0.01f);
    // At music volume 1 and after one update, only the half-volume second track sounds, at 4900.
    EXPECT_EQ(MixedSampleAfter(10), 4900);
}

TEST_F(AudioManagerTest, AmbientTracksCrossFadeOnTheirOwnAtTheSoundVolume)
{
    ASSERT_TRUE(m_manager.LoadAmbient("wind", WriteWav("w.wav", 20000), 1.0f));
    ASSERT_TRUE(m_manager.LoadAmbient("rain", WriteWav("r.wav", 20000), 1.0f));
    LoadTwoTunes();
    // Music at volume 0 keeps the music out of the mix, so the check after the fade hears the
    // ambient tracks alone.
    m_manager.SetMusicVolume(0.0f);
    m_manager.PlayMusic("a", false);
    m_manager.PlayAmbient("wind", false);
    m_manager.PlayAmbient("rain", true);
    EXPECT_EQ(m_manager.GetCurrentAmbientName(), "rain");
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "a");
    RunFrames(510, 0.01f);
    EXPECT_FALSE(Plays(*m_manager.FindAmbient("wind")));
    // After 5.1 s wind has faded out, and rain plays at the full sound volume: 9900.
    EXPECT_EQ(MixedSampleAfter(10), 9900);

    m_manager.TerminateAmbient("rain");
    // As with music, terminating keeps the current ambient name, while a fading stop clears it.
    EXPECT_EQ(m_manager.GetCurrentAmbientName(), "rain");
    m_manager.PlayAmbient("rain", false);
    m_manager.StopAmbient("rain", true);
    EXPECT_EQ(m_manager.GetCurrentAmbientName(), "");
    EXPECT_TRUE(m_manager.FindAmbient("rain")->IsFadingOut());
}

TEST_F(AudioManagerTest, RemovedTracksStaySafeAndSilentWhileStillReferenced)
{
    LoadTwoTunes();
    ASSERT_TRUE(m_manager.LoadSound("click", WriteWav("c.wav", 2000), 1.0f));
    CSoundTrack* heldSound = m_manager.FindSound("click"); // as a sound entity holds it
    CMusicTrack* fadingIn = m_manager.FindMusic("b");
    CMusicTrack* fadingOut = m_manager.FindMusic("a");
    m_manager.PlayMusic("a", false);
    m_manager.PlayMusic("b", true);
    heldSound->Play(true);
    RunFrames(100, 0.01f);
    // The live count is recorded while the held tracks are still playing or fading.
    const int alive = CTrack::GetLiveCount();

    m_manager.RemoveMusic("b");
    m_manager.RemoveMusic("a");
    m_manager.RemoveSound("click");
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "");
    EXPECT_EQ(m_manager.FindMusic("b"), nullptr);
    EXPECT_EQ(m_manager.FindSound("click"), nullptr);
    // Removal stops and detaches the tracks without deleting them, as the unchanged live count
    // shows.
    EXPECT_EQ(CTrack::GetLiveCount(), alive);

    for (CTrack* track : std::initializer_list<CTrack*>{heldSound, fadingIn, fadingOut})
    {
        EXPECT_TRUE(track->IsDetached());
        EXPECT_FALSE(Plays(*track));
    }
    // Calls on detached tracks are accepted but make no sound, and the manager no longer finds
    // them by name.
    heldSound->Play(true);
    heldSound->SetVolume(0.5f);
    fadingIn->Play();
    fadingOut->Stop();
    fadingIn->Update(0.01f);
    heldSound->Update(0.01f);
    RunFrames(10, 0.01f);
    EXPECT_FALSE(Plays(*heldSound));
    EXPECT_FALSE(Plays(*fadingIn));
    EXPECT_EQ(MixedSampleAfter(20), 0);
    m_manager.PlayMusic("b", true);
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "");

    m_manager.ReleaseAll();
    // ReleaseAll also deletes the three detached tracks, so the pointers held above must not be
    // used after it.
    EXPECT_EQ(CTrack::GetLiveCount(), alive - 3);
}

TEST_F(AudioManagerTest, ReleaseAllStopsAndDeletesEveryTrack)
{
    const int before = CTrack::GetLiveCount();
    LoadTwoTunes();
    ASSERT_TRUE(m_manager.LoadSound("click", WriteWav("c.wav", 500), 1.0f));
    ASSERT_TRUE(m_manager.LoadAmbient("wind", WriteWav("w.wav", 500), 1.0f));
    m_manager.PlayMusic("a", true);
    m_manager.PlayAmbient("wind", true);
    m_manager.PlaySound("click", true);
    m_manager.ReleaseAll();
    // ReleaseAll deletes every track, clears both current names and silences the device; an update
    // after it must still run.
    EXPECT_EQ(CTrack::GetLiveCount(), before);
    EXPECT_EQ(m_manager.GetCurrentMusicName(), "");
    EXPECT_EQ(m_manager.GetCurrentAmbientName(), "");
    EXPECT_EQ(m_manager.FindMusic("a"), nullptr);
    EXPECT_EQ(MixedSampleAfter(10), 0);
    m_manager.Update(0.01f);
}

} // namespace
