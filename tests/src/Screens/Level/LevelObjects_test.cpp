#include "tests/src/Screens/Level/LevelTestSupport.h"

#include <set>

// Each level of the demo, played headless through the real program and its data: every object the player clicks
// in the scene is found by the play field wherever the player sees it, by a click and by the resting mouse.

namespace
{

using namespace level_test;

struct SLevelCase
{
    std::string level;                  //!< as load_level takes it
    std::string scriptFile;             //!< as load_level takes it
    std::string layout;                 //!< the global table of its hidden objects
    std::vector<std::string> added;     //!< objects to click that the level's script adds beside its layout
    std::set<std::string> tools;        //!< objects to click that belong to no task
    std::size_t toClick = 0;            //!< how many objects the player clicks in all
    int settleFrames = 0;               //!< frames until the level's name has gone from the scene
    std::vector<std::string> moving;    //!< objects that keep moving over the scene, put out for the test
};

void PrintTo(const SLevelCase& row, std::ostream* out)
{
    *out << row.level;
}

const SLevelCase kLevels[] = {
    {"Attic", "data\\\\Scripts\\\\levels\\\\attic.lua", "AtticLayout", {"oil_can"}, {"crank", "music_box", "oil_can"},
     17, 0, {}},
    {"Workshop", "data\\\\Scripts\\\\levels\\\\workshop.lua", "WorkshopLayout", {}, {}, 9, 7 * 50, {"firefly"}},
};

class LevelObjectsTest : public ::testing::TestWithParam<SLevelCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.Step());
        ASSERT_TRUE(game.SkipOpening());
        ASSERT_EQ(OpenDemoLevel(game, GetParam().level, GetParam().scriptFile), "");
        ASSERT_TRUE(game.Step(2));
        game.OnGameThread([this] { level = CurrentLevel(); });
        ASSERT_NE(level, nullptr);
        if (GetParam().settleFrames > 0)
        {
            ASSERT_TRUE(game.Step(GetParam().settleFrames));
        }
        game.OnGameThread(
            [this]
            {
                for (const std::string& name : GetParam().moving)
                    level->GetPlayField()->GetObject(name)->SetVisible(false);
            });
    }

    testing_support::GameDriver game;
    CLevelScreen* level = nullptr;
};

TEST_P(LevelObjectsTest, EveryObjectThePlayerClicksAnswersWhereverItIsSeen)
{
    const SLevelCase& row = GetParam();
    CPlayField* field = nullptr;
    game.OnGameThread([&] { field = level->GetPlayField(); });
    const auto search = [field](const oakVector& p) { return field->FindObjectByPos(p); };
    std::vector<std::string> toClick = ObjectsToClick(game, row.layout);
    toClick.insert(toClick.end(), row.added.begin(), row.added.end());
    EXPECT_EQ(toClick.size(), row.toClick);
    for (const std::string& name : toClick)
    {
        CGameObject* object = nullptr;
        game.OnGameThread(
            [&]
            {
                EXPECT_EQ(level->IsTaskObject(name), row.tools.count(name) == 0) << name;
                object = field->HasObject(name) ? field->GetObject(name) : nullptr;
            });
        ASSERT_NE(object, nullptr) << name;
        const std::vector<SScreenPoint> seen = SeenPixels(game, object);
        EXPECT_GT(seen.size(), 100u) << name;
        const std::vector<SScreenPoint> missing = PointsMissing(game, object, seen, search);
        EXPECT_TRUE(missing.empty()) << name << " does not answer at " << missing.size() << " of " << seen.size()
                                     << " pixels where it is seen, such as " << missing.front().x << ", "
                                     << missing.front().y;
        const std::vector<SScreenPoint> missed =
            PointsMissedByTheMouse(game, object, seen, [field] { return field->GetObjectUnderMouse(); });
        EXPECT_TRUE(missed.empty()) << "the mouse resting on " << name << " does not find it at " << missed.size()
                                    << " points, such as " << missed.front().x << ", " << missed.front().y;
    }
}

std::string LevelName(const ::testing::TestParamInfo<SLevelCase>& row)
{
    return row.param.level;
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, LevelObjectsTest, ::testing::ValuesIn(kLevels), &LevelName);

} // namespace
