/*
 * Swaps the engine's frame function so that each Step makes System_Start run exactly one pass, in
 * which the entity manager updates by the test's chosen dt. The frame function is static, so the
 * running fixture is reached through s_test, which TearDown clears.
 */
#include "tests/src/Screens/ScreenTestFixture.h"

namespace screen_test
{

void ScreenTest::SetUp()
{
    GuiTest::SetUp();
    gui_test::Journal().clear();
    s_test = this;
    oak->System_SetState(OAK_FRAMEFUNC, &ScreenTest::SteppedFrame);
}

void ScreenTest::TearDown()
{
    GuiTest::TearDown();
    s_test = nullptr;
}

void ScreenTest::Step(float dt, std::vector<platform::Message> input)
{
    if (!input.empty())
        Inject(std::move(input));
    s_step = dt;
    s_done = false;
    platform::SetPlatform(&Platform());
    oak->System_Start();
}

bool ScreenTest::SteppedFrame()
{
    if (!s_test || s_done)
        return true;
    // Returning false ends System_Start after this single update; later calls in the same Step
    // return true at once.
    s_done = true;
    s_test->manager->Update(s_step);
    return false;
}

} // namespace screen_test
