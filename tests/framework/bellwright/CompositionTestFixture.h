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
    void SetUp() override
    {
        GuiTest::SetUp();
        m_liveEntities = TarnFramework::CCountBase::s_liveCount;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() / (std::string("oak_composition_") + test->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        context = std::make_unique<Bellwright::CRenderContext>();
        afterUpdate = [this] { context->AdvanceFrame(); };
        afterRender = [this]
        {
            if (draw)
                draw();
        };
        gui_test::Journal().clear();
    }

    void TearDown() override
    {
        gui_test::RunLua("scene = nil element = nil child = nil blink = nil collectgarbage()");
        draw = nullptr;
        afterUpdate = nullptr;
        afterRender = nullptr;
        GuiTest::TearDown();
        context.reset();
        EXPECT_EQ(TarnFramework::CCountBase::s_liveCount, m_liveEntities) << "an entity leaked or was deleted twice";
        std::filesystem::remove_all(m_folder);
    }

    //! A PNG of w x h pixels, colour(x, y) each; returns its path.
    std::string Picture(const std::string& leaf, int w, int h, const image_files::PixelFunction& colour)
    {
        const std::string path = (m_folder / leaf).string();
        EXPECT_TRUE(image_files::WritePng(path, w, h, colour));
        return path;
    }

    //! A PNG of one colour.
    std::string Solid(const std::string& leaf, int w, int h, DWORD colour)
    {
        return Picture(leaf, w, h, [colour](int, int) { return colour; });
    }

    std::unique_ptr<Bellwright::CRenderContext> context;
    //! Runs inside every drawing pass, after the entities.
    std::function<void()> draw;

private:
    std::filesystem::path m_folder;
    int m_liveEntities = 0;
};

} // namespace composition_test
