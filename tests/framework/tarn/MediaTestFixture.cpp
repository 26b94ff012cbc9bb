/*
 * Prepares media entity tests on top of the pixel test: a fresh folder per test for its files and
 * game log, and an entity manager installed in the engine services for the duration of the test.
 */
#include "tests/framework/tarn/MediaTestFixture.h"

#include <fstream>

namespace media_test
{

std::string Fixture(const std::string& name)
{
    return TestFixture("framework/tarn", name);
}

void MediaTest::SetUp()
{
    pixel_test::oakPixelTest::SetUp();
    m_folder = test_support::CurrentTestFolder("oak_media_");
    // Removing first clears files left by an earlier run of the same test.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    CGameLog* log = CGameLog::Instance();
    log->SetMachineDescriber([] { return SMachineDescription{}; });
    log->SetFileName((m_folder / "Log.html").string());
    log->Start();
    manager = std::make_unique<TarnFramework::CEntityManager>();
    TarnFramework::EngineServices()->entityManager = manager.get();
}

void MediaTest::TearDown()
{
    manager.reset();
    TarnFramework::EngineServices()->entityManager = nullptr;
    CGameLog::Instance()->SetFileName("");
    // The log is detached before its folder is removed.
    std::filesystem::remove_all(m_folder);
    pixel_test::oakPixelTest::TearDown();
}

std::string MediaTest::WriteFile(const std::string& leaf, const std::string& bytes) const
{
    // The temporary stream is closed by the end of this statement, so the file is complete when
    // the path is returned; an existing file is overwritten.
    std::ofstream(Path(leaf), std::ios::binary) << bytes;
    return Path(leaf);
}

} // namespace media_test
