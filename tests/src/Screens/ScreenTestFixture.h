#pragma once

#include "tests/framework/bellwright/GuiScriptSupport.h"
#include "tests/framework/bellwright/GuiTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Screen tests run the real engine headless (see GuiTestFixture.h), with one difference: every pass of the engine's
// loop advances the entities by a step the test chooses, so that fades and timers move by known amounts.

namespace screen_test
{

class ScreenTest : public gui_test::GuiTest
{
public:
    //! What the test's screens, delegates and scripts (TestNote) noted, in order; empty at the start.
    static std::vector<std::string>& Journal() { return gui_test::Journal(); }

protected:
    void SetUp() override;
    void TearDown() override;

    //! One pass of the engine's loop: the input batch (if any), the entity manager's update by dt, the drawing.
    void Step(float dt, std::vector<platform::Message> input = {});

private:
    static bool SteppedFrame();

    static inline ScreenTest* s_test = nullptr;
    static inline float s_step = 0.0f;
    static inline bool s_done = false;
};

} // namespace screen_test
