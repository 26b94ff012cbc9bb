/*
 * Each test's SetUp starts the real game, steps a frame, skips the opening and opens the Workshop
 * level with its Lua script, then looks the level up on the game thread. Every read of level, play
 * field or entity state goes through OnGameThread, while the test thread only advances frames with
 * Step, clicks and reads screen pixels or the log file. Time is measured in frames at 50 a second,
 * matching the 20 ms frame of the level support.
 */
#include "tests/src/Screens/Level/LevelTestSupport.h"

#include "game/entities/CLetterEntity.h"
#include "game/entities/CTitleEntity.h"

#include <algorithm>

// The demo's second level, played headless through the real program and its data: a firefly circling the lamp
// along its path, the level's name dropping in letter by letter, and the grandfather clock that chimes when
// clicked.

namespace
{

using namespace level_test;
using testing_support::GameDriver;

// 50 frames a second is the 0.02 s frame the game is stepped with.
constexpr int kFramesPerSecond = 50;

class WorkshopLevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.Step());
        ASSERT_TRUE(game.SkipOpening());
        // OpenDemoLevel returns the script error text, so an empty result means the script ran
        // without one.
        ASSERT_EQ(OpenDemoLevel(game, "Workshop", "data\\\\Scripts\\\\levels\\\\workshop.lua"), "");
        ASSERT_TRUE(game.Step());
        game.OnGameThread([this] { level = CurrentLevel(); });
        ASSERT_NE(level, nullptr);
    }

    //! Every title and every letter the entity manager holds.
    std::pair<std::vector<CTitleEntity*>, std::vector<CLetterEntity*>> Titles()
    {
        std::pair<std::vector<CTitleEntity*>, std::vector<CLetterEntity*>> found;
        game.OnGameThread(
            [&]
            {
                for (TarnFramework::CEntity* entity : Entities()->GetEntities())
                {
                    if (auto* title = dynamic_cast<CTitleEntity*>(entity))
                        found.first.push_back(title);
                    // Letters count only while alive, so faded and destroyed letters drop out of
                    // later counts; titles are counted whatever their state.
                    if (auto* letter = dynamic_cast<CLetterEntity*>(entity); letter && letter->IsAlive())
                        found.second.push_back(letter);
                }
            });
        return found;
    }

    oakVector FireflyPosition()
    {
        oakVector position;
        game.OnGameThread(
            [&]
            {
                CGameObject* firefly = level->GetPlayField()->GetObject("firefly");
                position = oakVector(firefly->GetX(), firefly->GetY());
            });
        return position;
    }

    std::string Log() const { return game.ReadSaveFile("Log.html"); }

    GameDriver game;
    CLevelScreen* level = nullptr;
};

TEST_F(WorkshopLevelTest, TheLevelHoldsItsObjectsAndTasks)
{
    game.OnGameThread(
        [&]
        {
            EXPECT_EQ(level->GetName(), "Workshop");
            EXPECT_EQ(level->GetNTasks(), 8);
            // The hour-hand task is made up of two objects.
            EXPECT_EQ(level->GetTask("clock_hand_hour")->GetNumberOfObjects(), 2u);
            EXPECT_FALSE(level->IsTaskObject("firefly"));
            const oakVector centre(700.0f, 300.0f);
            const CGameObject* found = level->GetPlayField()->FindObjectByPos(centre);
            // Either nothing is hit at this point or something other than the firefly.
            EXPECT_TRUE(found == nullptr || found->GetName() != "firefly") << "the firefly takes no clicks";
        });
    EXPECT_EQ(Log().find("Lua error"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Failed"), std::string::npos) << Log();
}

TEST_F(WorkshopLevelTest, TheFireflyCirclesTheLampAlongItsPath)
{
    std::vector<oakVector> positions;
    // 600 frames sampled every 10 frames give 60 positions spread over 12 seconds.
    for (int frame = 0; frame < kFramesPerSecond * 12; frame += 10)
    {
        positions.push_back(FireflyPosition());
        ASSERT_TRUE(game.Step(10));
    }
    // The bounds start far outside the screen so the first sample sets all four.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const oakVector& p : positions)
    {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // The closed curve runs inside the hull of its control points, round the lamp.
    EXPECT_GE(left, 690.0f);
    EXPECT_LE(right, 880.0f);
    EXPECT_GE(top, 215.0f);
    EXPECT_LE(bottom, 360.0f);
    EXPECT_GT(right - left, 100.0f) << "it goes round, not to and fro in one spot";
    EXPECT_GT(bottom - top, 60.0f);
    const oakVector now = FireflyPosition();
    ASSERT_TRUE(game.Step(5));
    // Along the curve at its velocity; the straight way between the two places is a little shorter.
    const float moved = (FireflyPosition() - now).Length();
    // At 70 pixels a second, 5 frames are 0.1 s, or 7 pixels along the curve; the chord may be
    // shorter, so the lower bound is 0.6 of that, 4.2 pixels.
    EXPECT_GT(moved, 0.6f * 70.0f * 5 / kFramesPerSecond);
    EXPECT_LE(moved, 70.0f * 5 / kFramesPerSecond + 1e-3f);
}

TEST_F(WorkshopLevelTest, TheLevelsNameDropsInLetterByLetterAndGoes)
{
    auto [titles, letters] = Titles();
    ASSERT_EQ(titles.size(), 1u);
    // One letter per character of "The Workshop", 12 including the blank.
    ASSERT_EQ(letters.size(), std::string("The Workshop").size());
    ASSERT_TRUE(game.Step(kFramesPerSecond * 3));
    // The same rectangle is read now, with the letters shown, and again after they fade, so the
    // two reads compare pixel by pixel.
    const std::vector<DWORD> shown = game.Pixels(312, 60, 400, 120);
    game.OnGameThread(
        [&]
        {
            for (CLetterEntity* letter : letters)
                EXPECT_NEAR(letter->GetScrOpacity(), 1.0f, 1e-4f);
            // The first letter lies left of x = 512 and the last right of it, so the name spans
            // that line.
            EXPECT_LT(letters.front()->GetScrX(), 512.0f);
            EXPECT_GT(letters.back()->GetScrX(), 512.0f);
        });
    ASSERT_TRUE(game.Step(kFramesPerSecond * 3));
    const std::vector<DWORD> gone = game.Pixels(312, 60, 400, 120);
    int differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        differing += shown[i] != gone[i] ? 1 : 0;
    EXPECT_GT(differing, 1000) << "the letters were drawn over the scene and have faded";
    game.OnGameThread(
        [&]
        {
            for (CLetterEntity* letter : letters)
                EXPECT_NEAR(letter->GetScrOpacity(), 0.0f, 1e-4f);
        });
}

TEST_F(WorkshopLevelTest, TheGrandfatherClockChimesWhenItsCaseIsClicked)
{
    // Letters of the level's name may still be alive, so the expected count starts from them.
    const std::size_t titleLetters = Titles().second.size();
    struct SCase
    {
        int x;
        int y;
        bool chimes;
    };
    // The case is narrower at its waist than at its hood and base: beside the waist is the wall.
    const SCase cases[] = {{980, 400, true},  {979, 250, true},   {985, 510, true},
                           {952, 400, false}, {1010, 400, false}, {600, 100, false}};
    std::size_t expected = titleLetters;
    for (const SCase& c : cases)
    {
        game.Click(c.x, c.y);
        // Two frames let the click reach the script and its letters be created before they are
        // counted.
        ASSERT_TRUE(game.Step(2));
        // Each chiming click adds one letter per character of "Dong!", five in all.
        expected += c.chimes ? std::string("Dong!").size() : 0;
        EXPECT_EQ(Titles().second.size(), expected) << c.x << ", " << c.y;
    }
    EXPECT_EQ(Log().find("Lua error"), std::string::npos) << Log();
}

} // namespace
