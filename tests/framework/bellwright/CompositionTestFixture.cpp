/*
 * Sets up and tears down composition tests on top of the GUI fixture. Setup records the live
 * counted-object total, prepares an empty per-test folder for picture files and creates a render
 * context. The context advances once after every update, and the test's draw function runs after
 * the entities in every render. Teardown releases everything in order and fails the test if the
 * live count differs from the one at setup.
 */
#include "tests/framework/bellwright/CompositionTestFixture.h"

#include "tests/support/TestFiles.h"

namespace composition_test
{

void CompositionTest::SetUp()
{
    GuiTest::SetUp();
    m_liveEntities = TarnFramework::CCountBase::s_liveCount;
    m_folder = test_support::CurrentTestFolder("oak_composition_");
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    context = std::make_unique<Bellwright::CRenderContext>();
    // Runs from FrameFunction after every manager update, so the context advances once per Frame.
    afterUpdate = [this] { context->AdvanceFrame(); };
    afterRender = [this]
    {
        if (draw)
            draw();
    };
    gui_test::Journal().clear();
}

void CompositionTest::TearDown()
{
    // Drops and collects the script globals the tests use, so entities held by Lua are released
    // before the manager goes.
    gui_test::RunLua("scene = nil element = nil child = nil blink = nil collectgarbage()");
    // The callbacks capture this and the context, so they are cleared before either one goes.
    draw = nullptr;
    afterUpdate = nullptr;
    afterRender = nullptr;
    GuiTest::TearDown();
    context.reset();
    // Compares with the count recorded at setup. Any difference means an entity was left alive or
    // deleted twice.
    EXPECT_EQ(TarnFramework::CCountBase::s_liveCount, m_liveEntities) << "an entity leaked or was deleted twice";
    std::filesystem::remove_all(m_folder);
}

std::string CompositionTest::Picture(const std::string& leaf, int w, int h, const image_files::PixelFunction& colour)
{
    const std::string path = (m_folder / leaf).string();
    EXPECT_TRUE(image_files::WritePng(path, w, h, colour));
    return path;
}

std::string CompositionTest::Solid(const std::string& leaf, int w, int h, DWORD colour)
{
    return Picture(leaf, w, h, [colour](int, int) { return colour; });
}

} // namespace composition_test
