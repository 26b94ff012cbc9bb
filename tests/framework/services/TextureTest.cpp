/*
 * Gives each texture test a fresh folder holding a Textures subfolder and its own game log. Setup
 * runs the base pixel-test setup first. Teardown detaches the log, deletes the folder and calls
 * the base teardown last, undoing the steps in reverse order.
 */
#include "tests/framework/services/TextureTest.h"

#include "tests/support/TestFiles.h"

namespace texture_test
{

void TextureTest::SetUp()
{
    pixel_test::oakPixelTest::SetUp();
    m_folder = test_support::CurrentTestFolder("oak_textures_");
    // Clears whatever a previous run left under the same folder name before the folders are
    // recreated.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder / "Textures");
    CGameLog* log = CGameLog::Instance();
    log->SetMachineDescriber([] { return SMachineDescription{}; });
    log->SetFileName((m_folder / "Log.html").string());
    log->Start();
}

void TextureTest::TearDown()
{
    // The log is detached from its file before the folder holding that file is removed.
    CGameLog::Instance()->SetFileName("");
    std::filesystem::remove_all(m_folder);
    pixel_test::oakPixelTest::TearDown();
}

void TextureTest::WritePng(const std::string& leaf, int w, int h, DWORD colour)
{
    // A failed ASSERT here returns only from this helper, and the calling test goes on running.
    ASSERT_TRUE(image_files::WritePng(Texture(leaf), w, h, [colour](int, int) { return colour; }));
}

} // namespace texture_test
