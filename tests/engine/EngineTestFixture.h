#pragma once

#include "engine/OAK.h"
#include "engine/OAK_Impl.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "tests/engine/NullGraphicsDevice.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

// Engine tests run on the fake platform and a graphics device that draws nothing, so the loop, the window
// procedure and the input queue can be driven frame by frame.

namespace engine_test
{

//! oakCallback is a plain function pointer: the tests' callbacks go through these hooks.
struct Hooks
{
    std::function<bool()> frame, render, focusLost, focusGain, exit, beforeToggle, afterToggle;
};
Hooks& CurrentHooks();
bool FrameHook();
bool RenderHook();
bool FocusLostHook();
bool FocusGainHook();
bool ExitHook();
bool BeforeToggleHook();
bool AfterToggleHook();

using test_support::ReadFile;
using test_support::WriteFile;

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    //! Windowed 800 x 600 with the frame and render hooks installed.
    void Initiate();
    //! Runs System_Start until the frame hook has run frames times; each frame calls perFrame(index) first.
    void RunFrames(int frames, const std::function<void(int)>& perFrame = nullptr);

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    testing_support::FakePlatform fake;
    OAK* oak = nullptr;
    std::filesystem::path dir;
    std::string logPath;
};

} // namespace engine_test
