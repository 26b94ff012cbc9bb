#pragma once

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CRenderContext.h"
#include "framework/tarn/CCountBase.h"

#include "tests/framework/bellwright/GuiScriptSupport.h"
#include "tests/framework/bellwright/GuiTestFixture.h"
#include "tests/framework/services/ImageFiles.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Composition tests: the GUI test engine, a render context whose frame advances at the start of every drawing
// pass, and picture files written into a temporary folder. Elements and sequences are updated with fixed time
// steps by the tests themselves and drawn by the draw function each frame.

namespace composition_test
{

class CompositionTest : public gui_test::GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    //! A PNG of w x h pixels, colour(x, y) each; returns its path.
    std::string Picture(const std::string& leaf, int w, int h, const image_files::PixelFunction& colour);
    //! A PNG of one colour.
    std::string Solid(const std::string& leaf, int w, int h, DWORD colour);

    std::unique_ptr<Bellwright::CRenderContext> context;
    //! Runs inside every drawing pass, after the entities.
    std::function<void()> draw;

private:
    std::filesystem::path m_folder;
    int m_liveEntities = 0;
};

} // namespace composition_test
