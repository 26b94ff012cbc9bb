/*
 * Tests CSoundEntity over sound tracks the audio manager loads, through direct calls and Lua. A
 * sound loaded after the entity is created never becomes its track. A cyclic sound is repeated by
 * the entity, which restarts the track on the update after it ends. The tests separate the
 * entity's Stop and Go, which halt and resume the sound in place, from the user's StopSound and
 * PauseSound. They also check volume clamping, how the volume combines with the fade level and the
 * manager's sound volume, and that destroying the entity stops its sound.
 */
#include "framework/tarn/CSoundEntity.h"

#include "framework/tarn/CSoundTrack.h"

#include "tests/framework/tarn/AudioEntityTestFixture.h"

namespace
{

using Bellwright::CSoundEntity;
using TarnFramework::CSoundTrack;

class SoundEntityTest : public AudioEntityTest
{
protected:
    //! Loads the sound "snd" of that length; a sound entity over it, owned by the entity manager.
    CSoundEntity& LoadedEntity(int milliseconds)
    {
        EXPECT_TRUE(m_manager.LoadSound("snd", WriteWav("snd.wav", milliseconds), 1.0f));
        CSoundEntity* entity = Bellwright::CreateSoundEntity("snd");
        Frame();
        return *entity;
    }
};

TEST_F(SoundEntityTest, ASoundLoadedOnlyLaterLeavesTheEntitySilentForGood)
{
    // The entity is created before "snd" exists. It stays without a track even after the load, and
    // Play does nothing.
    CSoundEntity* entity = Bellwright::CreateSoundEntity("snd");
    ASSERT_TRUE(m_manager.LoadSound("snd", WriteWav("snd.wav", 200), 1.0f));
    entity->Play(true);
    Frame();
    EXPECT_EQ(entity->GetTrack(), nullptr);
    EXPECT_FALSE(entity->IsPlaying());
    EXPECT_FALSE(m_manager.FindSound("snd")->GetStream()->isPlaying());
    EXPECT_FALSE(entity->IsFading());
    EXPECT_EQ(entity->GetFadingRate(), 1.0f);
}

TEST_F(SoundEntityTest, ACyclicSoundRestartsAfterEachEndUntilTheUserStopsIt)
{
    CSoundEntity& entity = LoadedEntity(50);
    entity.Play(true);
    MixedSampleAfter(60);
    ASSERT_FALSE(entity.IsPlaying());
    // The 50 ms sound has ended after 60 ms. The entity restarts it on the next frame, while the
    // track itself is not set to loop.
    Frame();
    EXPECT_TRUE(entity.IsPlaying()) << "restarted on the next update";
    EXPECT_FALSE(entity.GetTrack()->IsLooping()) << "the entity repeats it, not the track";

    // After StopSound, the end is final: the next frame does not restart the sound.
    entity.StopSound();
    MixedSampleAfter(60);
    Frame();
    EXPECT_FALSE(entity.IsPlaying());
}

TEST_F(SoundEntityTest, APlainSoundPlaysOnce)
{
    CSoundEntity& entity = LoadedEntity(50);
    entity.Play(false);
    MixedSampleAfter(60);
    Frame();
    EXPECT_FALSE(entity.IsPlaying());
}

TEST_F(SoundEntityTest, StopHaltsWhereTheSoundIsAndGoResumesIt)
{
    CSoundEntity& entity = LoadedEntity(1000);
    entity.Play(false);
    MixedSampleAfter(100);
    entity.Stop();
    EXPECT_FALSE(entity.IsPlaying());
    EXPECT_FALSE(entity.IsPaused()) << "the entity keeps being updated";
    // The position is read while halted, so Go can be shown to resume from the same sample.
    const int halted = entity.GetTrack()->GetStream()->getPosition();
    EXPECT_GT(halted, 0);
    Frame();
    EXPECT_FALSE(entity.IsPlaying()) << "a sound halted by Stop is not restarted";

    entity.Go();
    EXPECT_TRUE(entity.IsPlaying());
    EXPECT_EQ(entity.GetTrack()->GetStream()->getPosition(), halted);
}

TEST_F(SoundEntityTest, GoDoesNotStartWhatTheUserStoppedOrWhatNeverPlayed)
{
    CSoundEntity& entity = LoadedEntity(1000);
    entity.Stop();
    entity.Go();
    EXPECT_FALSE(entity.IsPlaying()) << "Stop on a silent entity does nothing";

    entity.Play(false);
    MixedSampleAfter(50);
    entity.Stop();
    // With PauseSound after the entity's Stop, Go no longer resumes the sound.
    entity.PauseSound();
    entity.Go();
    EXPECT_FALSE(entity.IsPlaying());
}

TEST_F(SoundEntityTest, VolumeAppliesTheSoundVolumeOnceAndFollowsItsChanges)
{
    CSoundEntity& entity = LoadedEntity(1000);
    m_manager.SetSoundVolume(0.8f);
    entity.Play(false);
    entity.SetVolume(1.0f);
    EXPECT_EQ(entity.GetTrack()->GetVolume(), 1.0f) << "1.0 equals the initial volume: nothing changes";

    // 0.5 x 0.999 fade level x 0.8 sound volume is 0.3996, checked to within 0.011.
    entity.SetVolume(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(entity.GetTrack()->GetVolume(), 0.5f);
    EXPECT_NEAR(entity.GetTrack()->GetStream()->getVolume(), 0.39f, 0.011f) << "0.5 x 0.999 x 0.8, to 0.01";

    m_manager.SetSoundVolume(0.4f);
    Frame();
    // Sound volume 0.4 gives 0.5 x 0.999 x 0.4 = 0.1998, picked up on the next frame.
    EXPECT_NEAR(entity.GetTrack()->GetStream()->getVolume(), 0.19f, 0.011f);

    // Volumes out of range are clamped to kMaxVolume and kMinVolume.
    entity.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(entity.GetVolume(), CSoundEntity::kMaxVolume);
    entity.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(entity.GetVolume(), CSoundEntity::kMinVolume);
}

TEST_F(SoundEntityTest, DeletingTheEntityStopsItsSound)
{
    CSoundEntity& entity = LoadedEntity(1000);
    CSoundTrack* track = entity.GetTrack();
    entity.Play(true);
    entity.Destroy();
    Frame();
    EXPECT_FALSE(track->GetStream()->isPlaying());
    EXPECT_EQ(track->GetStream()->getPosition(), 0);
}

TEST_F(SoundEntityTest, ScriptsDriveTheSoundAndTheEntityStopAndGo)
{
    ASSERT_TRUE(m_manager.LoadSound("snd", WriteWav("snd.wav", 1000), 1.0f));
    RunLua("entity = CreateSoundEntity('snd')\n"
           "entity:SetFading(true)\n"
           "entity:SetFadingRate(0.001)\n"
           "entity:PlaySound(false)\n"
           "playing = entity:IsPlaying()\n"
           "fading = entity:IsFading()\n"
           "rate = entity:GetFadingRate()\n"
           "entity:Stop()\n"
           "halted = entity:IsPlaying()\n"
           "entity:Go()\n"
           "resumed = entity:IsPlaying()\n"
           "entity:SetVolume(0.5)\n"
           "entity:SetCyclic(true)\n"
           "entity:StopSound()\n"
           "silent = CreateSoundEntity('missing')\n"
           "silent:Play(true)\n"
           "missing = { silent:IsPlaying(), silent:IsFading(), silent:GetFadingRate() }\n"
           "silent = nil");
    EXPECT_TRUE(LuaGlobal<bool>("playing"));
    EXPECT_TRUE(LuaGlobal<bool>("fading"));
    // The test expects the rate of 0.001 set from Lua to read back as 0.01.
    EXPECT_FLOAT_EQ(LuaGlobal<float>("rate"), 0.01f);
    EXPECT_FALSE(LuaGlobal<bool>("halted"));
    EXPECT_TRUE(LuaGlobal<bool>("resumed"));
    // LuaGlobal reads globals, so the table's entries are copied into globals first.
    RunLua("m1, m2, m3 = missing[1], missing[2], missing[3]");
    EXPECT_FALSE(LuaGlobal<bool>("m1"));
    EXPECT_FALSE(LuaGlobal<bool>("m2"));
    EXPECT_EQ(LuaGlobal<float>("m3"), 1.0f);
    EXPECT_EQ(Log().find("Lua error"), std::string::npos) << Log();
    CSoundEntity* entity = LuaGlobal<CSoundEntity*>("entity");
    EXPECT_FLOAT_EQ(entity->GetTrack()->GetVolume(), 0.5f);
    // With fading on, StopSound leaves the track fading out rather than stopped.
    EXPECT_TRUE(entity->GetTrack()->IsFadingOut());
}

} // namespace
