/*
 * Tests CLogoScreen's fade and pictures on the ScreenTest fixture. ShowLogo creates the screen,
 * sets its delegate and duration, shows it, steps zero time and clears the shared journal, so each
 * test sees only the notes from its own steps. CFinishNotes writes "finish <name>" into that
 * journal when the screen reports its end, which is how the tests see when the time has run out.
 */
#include "src/Screens/Movie/CLogoScreen.h"

#include "src/Screens/CScreenExDelegate.h"

#include "game/entities/CAnimExEntity.h"
#include "tests/src/Screens/ScreenTestFixture.h"

#include <gtest/gtest.h>

// The logo screen's fade over its time and its centred pictures.

namespace
{

using screen_test::ScreenTest;
using Notes = std::vector<std::string>;

class CFinishNotes : public CScreenExDelegate
{
public:
    void ScreenDidFinish(CScreenEx* screen) override { ScreenTest::Journal().push_back("finish " + screen->GetName()); }
    void RemoveScreen(CScreenEx*) override {}
};

class CLogoScreenTest : public ScreenTest
{
protected:
    CLogoScreen* ShowLogo(float duration)
    {
        CLogoScreen* logo = CreateLogoScreen("logo");
        logo->SetDelegate(&delegate);
        logo->SetDuration(duration);
        logo->Show();
        Step(0.0f);
        Journal().clear();
        return logo;
    }

    CFinishNotes delegate;
};

TEST_F(CLogoScreenTest, TheWholeScreenFadesInOverHalfItsTimeAndOutOverTheOtherHalf)
{
    CLogoScreen* logo = ShowLogo(3.0f);
    // With 3 s, the fade-in lasts 1.5 s; six steps of 0.25 s reach it exactly.
    EXPECT_NEAR(logo->GetOpacity(), 0.0f, 1e-5f);
    for (int i = 0; i < 6; ++i)
        Step(0.25f);
    EXPECT_NEAR(logo->GetOpacity(), 1.0f, 1e-4f) << "opaque at half time";
    for (int i = 0; i < 2; ++i)
        Step(0.25f);
    // Two more steps are 0.5 s of the 1.5 s fade-out, so one third is gone and 2/3 remains.
    EXPECT_NEAR(logo->GetOpacity(), 2.0f / 3.0f, 1e-4f) << "one third into the fade-out";
    EXPECT_TRUE(Journal().empty());
    // Four more steps bring the total to 3 s, when the finish is noted.
    for (int i = 0; i < 4; ++i)
        Step(0.25f);
    EXPECT_EQ(Journal(), (Notes{"finish logo"})) << "transparent again when the time runs out";
}

TEST_F(CLogoScreenTest, ADurationSetAfterShowMovesTheEndButNotTheFade)
{
    CLogoScreen* logo = ShowLogo(2.0f);
    // The fade was fixed by the 2 s given before Show: 1 s in and 1 s out, while the end moves to
    // 4 s.
    logo->SetDuration(4.0f);
    for (int i = 0; i < 4; ++i)
        Step(0.25f);
    EXPECT_NEAR(logo->GetOpacity(), 1.0f, 1e-4f);
    for (int i = 0; i < 4; ++i)
        Step(0.25f);
    EXPECT_NEAR(logo->GetOpacity(), 0.0f, 1e-4f);
    EXPECT_TRUE(Journal().empty()) << "the fade is over, the time is not";
    for (int i = 0; i < 8; ++i)
        Step(0.25f);
    // Sixteen steps of 0.25 s are the full 4 s.
    EXPECT_EQ(Journal(), (Notes{"finish logo"}));
}

TEST_F(CLogoScreenTest, EachLogoIsAPictureCentredOnTheScreen)
{
    CLogoScreen* logo = ShowLogo(3.0f);
    // Even pictures whose files are missing are added as children and centred.
    logo->SetLogo("no_such_logo.png");
    logo->SetLogo("another_missing_logo.png");
    ASSERT_EQ(logo->GetChildren().size(), 3u) << "two pictures and the fade";
    // The fade child is not a CAnimExEntity and is skipped; (512, 384) is the screen's centre.
    for (TarnFramework::CEntity* child : logo->GetChildren())
    {
        if (auto* picture = dynamic_cast<CAnimExEntity*>(child))
        {
            EXPECT_FLOAT_EQ(picture->GetX(), 512.0f);
            EXPECT_FLOAT_EQ(picture->GetY(), 384.0f);
        }
    }
}

} // namespace
