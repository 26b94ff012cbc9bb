/*
 * Tests CMusicEntity, created by the factory over a music track loaded into the audio manager,
 * through both its C++ calls and its Lua bindings. LoadedEntity loads a 2 s track under "mus",
 * creates the entity and runs one frame before returning it. The tests check how PlayMusic and
 * StopMusic set the track's fading, and how destroying the entity or calling the generic Stop
 * affects the music. They also check what scripts see, including an entity created over an empty
 * name.
 */
#include "framework/tarn/CMusicEntity.h"

#include "framework/tarn/CMusicTrack.h"

#include "tests/framework/tarn/AudioEntityTestFixture.h"

namespace
{

using Bellwright::CMusicEntity;
using TarnFramework::CMusicTrack;

class MusicEntityTest : public AudioEntityTest
{
protected:
    CMusicEntity& LoadedEntity()
    {
        EXPECT_TRUE(m_manager.LoadMusic("mus", WriteWav("mus.wav", 2000), 1.0f));
        CMusicEntity* entity = Bellwright::CreateMusicEntity("mus");
        Frame();
        return *entity;
    }
};

TEST_F(MusicEntityTest, PlayAndStopSetTheTracksFadingFirst)
{
    CMusicEntity& entity = LoadedEntity();
    CMusicTrack* track = entity.GetTrack();
    entity.PlayMusic(false);
    EXPECT_FALSE(track->IsFading());
    EXPECT_TRUE(entity.IsPlaying());
    EXPECT_FLOAT_EQ(track->GetFadeLevel(), CMusicTrack::kMaxFadeLevel);

    // A fading stop leaves the track playing while it fades out. The non-fading StopMusic below
    // cuts it at once and rewinds it to position 0.
    entity.StopMusic(true);
    EXPECT_TRUE(entity.IsFading());
    EXPECT_TRUE(track->IsFadingOut());
    EXPECT_TRUE(entity.IsPlaying()) << "a fade-out runs before the music stops";

    entity.StopMusic(false);
    EXPECT_FALSE(entity.IsPlaying());
    EXPECT_EQ(track->GetStream()->getPosition(), 0);
}

TEST_F(MusicEntityTest, DeletingAFadingEntityCutsTheMusicAtOnce)
{
    CMusicEntity& entity = LoadedEntity();
    CMusicTrack* track = entity.GetTrack();
    entity.PlayMusic(true);
    MixedSampleAfter(100);
    entity.StopMusic(true);
    // Destroy takes effect in the next frame. That frame must stop and rewind the track and clear
    // its fade, even in the middle of a fade-out.
    entity.Destroy();
    Frame();
    EXPECT_FALSE(track->GetStream()->isPlaying());
    EXPECT_EQ(track->GetStream()->getPosition(), 0);
    EXPECT_FALSE(track->IsFading());
}

TEST_F(MusicEntityTest, TheEntityStopLeavesTheMusicPlaying)
{
    CMusicEntity& entity = LoadedEntity();
    entity.PlayMusic(false);
    // The entity's Stop leaves the music playing. Only PauseMusic halts it, and it leaves the
    // track paused.
    entity.Stop();
    Frame();
    EXPECT_TRUE(entity.IsPlaying());
    entity.PauseMusic();
    EXPECT_FALSE(entity.IsPlaying());
    EXPECT_TRUE(entity.GetTrack()->IsPaused());
}

TEST_F(MusicEntityTest, ScriptsPlayStopAndSetTheVolume)
{
    ASSERT_TRUE(m_manager.LoadMusic("mus", WriteWav("mus.wav", 2000), 1.0f));
    RunLua("entity = CreateMusicEntity('mus')\n"
           "entity:Play(false)\n"
           "playing = entity:IsPlaying()\n"
           "entity:SetVolume(3)\n"
           "entity:SetFadingRate(2)\n"
           "rate = entity:GetFadingRate()\n"
           "entity:Stop(false)\n"
           "stopped = not entity:IsPlaying()\n"
           "entity:PlayMusic(true)\n"
           "fading = entity:IsFading()\n"
           "entity:StopMusic(false)\n"
           "entity:PauseMusic()\n"
           "silent = CreateMusicEntity('')\n"
           "silent:Play(true)\n"
           "silentRate = silent:GetFadingRate()\n"
           "silentPlaying = silent:IsPlaying()\n"
           "silent = nil");
    EXPECT_EQ(Log().find("Lua error"), std::string::npos) << Log();
    EXPECT_TRUE(LuaGlobal<bool>("playing"));
    EXPECT_TRUE(LuaGlobal<bool>("stopped")) << "\"Stop\" on a music entity is the music's stop";
    EXPECT_TRUE(LuaGlobal<bool>("fading"));
    EXPECT_EQ(LuaGlobal<float>("rate"), 2.0f);
    // An entity over '' has no track: its rate reads 1.0 and it never plays.
    EXPECT_EQ(LuaGlobal<float>("silentRate"), 1.0f);
    EXPECT_FALSE(LuaGlobal<bool>("silentPlaying"));
    // SetVolume(3) from the script leaves the track volume at 1.0.
    EXPECT_EQ(LuaGlobal<CMusicEntity*>("entity")->GetTrack()->GetVolume(), 1.0f);
}

} // namespace
