/*
 * Tests the Lua bindings of the movie and Flash entities through the shared script host. Each test
 * runs Lua snippets and reads boolean answers back through Bool, then checks the entity manager,
 * the live-object count or the game log. TearDown clears every global the tests set and collects
 * garbage before the base fixture tears down, so no script-held entity lives on into the next
 * test.
 */
#include "framework/tarn/CFlashEntity.h"
#include "framework/tarn/CMovieEntity.h"

#include "framework/services/ScriptBinding.h"
#include "tests/framework/tarn/MediaTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Bellwright::CScriptManager;

// The movie and Flash script classes, driven from Lua through the script host.
class MediaScriptTest : public media_test::MediaTest
{
protected:
    void TearDown() override
    {
        scripts->RunString("movie = nil flash = nil made = nil collectgarbage()");
        media_test::MediaTest::TearDown();
    }

    bool Bool(const std::string& expression)
    {
        // The expression goes through the Lua global "result", so it must evaluate to a Lua
        // boolean for the cast to succeed.
        scripts->RunString("result = " + expression);
        return luabind::object_cast<bool>(luabind::globals(scripts->GetState())["result"]);
    }

    CScriptManager* scripts = CScriptManager::Instance();
};

TEST_F(MediaScriptTest, AScriptPlaysAMovieUntilItEnds)
{
    scripts->SetGlobal("file", media_test::Fixture("movie420.ogv"));
    scripts->RunString("movie = CreateMovieEntity()\n"
                       "movie:SetXY(10, 20)\n"
                       "movie:PlayMovie(file, '')\n");
    EXPECT_TRUE(Bool("movie:IsPlaying()"));
    // A script-created movie entity is not yet in the manager's list, so the updates below are
    // what bring it in and drive it.
    ASSERT_EQ(manager->GetEntities().size(), 0u) << "joins at the next update";
    // Ten updates of 0.041 s, about 0.41 s in all, are enough for the movie to reach its end,
    // after which the movie no longer reports playing.
    for (int i = 0; i < 10; ++i)
        manager->Update(0.041f);
    EXPECT_FALSE(Bool("movie:IsPlaying()"));
    // Even with repeat switched on, StopMovie right after PlayMovie leaves the movie stopped.
    scripts->RunString("movie:SetRepeat(true) movie:PlayMovie(file, '') movie:StopMovie()");
    EXPECT_FALSE(Bool("movie:IsPlaying()"));
}

TEST_F(MediaScriptTest, BadArgumentsFromScriptsAreLoggedAndHarmless)
{
    // Nil file and sound arguments must not raise a Lua error.
    scripts->RunString("movie = CreateMovieEntity()\n"
                       "movie:PlayMovie(nil, nil)\n");
    // A missing movie file leaves the entity not playing and writes the file name to the game log.
    scripts->RunString("movie:PlayMovie('no such movie.ogv', 'no such sound.wav')\n");
    EXPECT_FALSE(Bool("movie:IsPlaying()"));
    EXPECT_NE(GameLog().find("Can't open movie file: no such movie.ogv"), std::string::npos);
    scripts->RunString("flash = CreateFlashEntity(nil, 1, 2, 3, 4)");
    // The factory still returns an entity when no Flash player can be made, and the failure goes
    // to the log.
    scripts->RunString("flash = CreateFlashEntity('intro.swf', 100, 100, 64, 32)");
    EXPECT_EQ(Bool("flash ~= nil"), true);
    EXPECT_NE(GameLog().find("FlashPlayer not created."), std::string::npos);
    manager->Update(0.02f);
    // Without a player, both frame queries report -1.
    EXPECT_TRUE(Bool("flash:GetCurrentFrame() == -1 and flash:GetTotalFrames() == -1"));
    EXPECT_FALSE(Bool("flash:IsPlaying()"));
}

TEST_F(MediaScriptTest, AScriptMadeFlashEntityBelongsToTheScript)
{
    // A CFlashEntity built by its class constructor takes every control call with no movie loaded,
    // and Start reports failure both with an explicit nil last argument and with that argument
    // left out.
    scripts->RunString("made = CFlashEntity()\n"
                       "made:Pause() made:Unpause() made:Rewind() made:SetQuality(5) made:SetLoopPlay(true)\n"
                       "started = made:Start('intro.swf', 10, 10, 8, 8, nil)\n"
                       "startedWithout = made:Start('intro.swf', 10, 10, 8, 8)\n");
    EXPECT_FALSE(Bool("started or startedWithout"));
    EXPECT_TRUE(Bool("made:GetX() == 10"));
    EXPECT_TRUE(manager->GetEntities().empty());
    manager->Update(0.02f);
    EXPECT_TRUE(manager->GetEntities().empty()) << "not handed to the entity manager";
    // The live count is read just before the script drops its only reference, so a drop of exactly
    // one shows that the collector destroyed the entity.
    const int live = TarnFramework::CCountBase::s_liveCount;
    scripts->RunString("made = nil collectgarbage()");
    EXPECT_EQ(TarnFramework::CCountBase::s_liveCount, live - 1) << "collected with its script value";
}

} // namespace
