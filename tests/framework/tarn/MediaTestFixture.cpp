#include "tests/framework/tarn/MediaTestFixture.h"

#include <algorithm>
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
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests' names hold "/": the folder stays one level deep, so tearing it down leaves nothing behind.
    std::string leaf = std::string("oak_media_") + test->test_suite_name() + "_" + test->name();
    std::replace(leaf.begin(), leaf.end(), '/', '_');
    m_folder = std::filesystem::temp_directory_path() / leaf;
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
    std::filesystem::remove_all(m_folder);
    pixel_test::oakPixelTest::TearDown();
}

std::string MediaTest::WriteFile(const std::string& leaf, const std::string& bytes) const
{
    std::ofstream(Path(leaf), std::ios::binary) << bytes;
    return Path(leaf);
}

} // namespace media_test
