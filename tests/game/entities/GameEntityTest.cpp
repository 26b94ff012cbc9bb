/*
 * Implements the GameEntityTest fixture. SetUp makes a folder for each test and starts the game
 * log in it. It sends script console lines into scriptErrors and writes quads.bmp and rising.psi,
 * then main.res, which names them. It then loads main.res into a resource manager published
 * through EngineServices. TearDown releases the Lua table T and collects garbage before resetting
 * the entity manager, so the live-count check sees every entity freed. Run detects failed chunks
 * by watching scriptErrors grow, and Step updates the manager and then draws.
 */
#include "tests/game/entities/GameEntityTest.h"

#include "framework/tarn/CCountBase.h"
#include "platform/image/Image.h"
#include "tests/support/TestFiles.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace game_entity_test
{

void GameEntityTest::SetUp()
{
    EntityPixelTest::SetUp();
    m_folder = test_support::CurrentTestFolder("oak_game_entity_");
    std::filesystem::create_directories(m_folder);
    // The log records a default machine description rather than one for the host.
    CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
    CGameLog::Instance()->SetFileName(Path("Log.html"));
    CGameLog::Instance()->Start();
    Bellwright::CScriptManager::SetConsoleOutput([this](const std::string& line) { scriptErrors.push_back(line); });

    WriteQuads();
    WriteRisingSystem();
    // This is written after the bitmap, and it names the bitmap by its full path inside the test
    // folder.
    Write("main.res", "Texture quads { filename = \"" + Path("quads.bmp") +
                          "\" }\n"
                          "Animation Quads { texture = quads rect = 0, 0, 32, 32 frames = 2 fps = 1 "
                          "hotspot = 16, 16 }\n"
                          "Sprite Spark { texture = quads rect = 40, 40, 4, 4 hotspot = 2, 2 }\n");
    resources = std::make_unique<oakResourceManager>(Path("main.res").c_str());
    // Code that looks resources up through EngineServices now finds this manager.
    TarnFramework::EngineServices()->resourceManager = resources.get();
}

void GameEntityTest::TearDown()
{
    // Entities still referenced from Lua must be released before the manager goes away and before
    // the count is checked.
    Run("T = nil collectgarbage()");
    manager.reset();
    TarnFramework::EngineServices()->entityManager = nullptr;
    // The live count must return to zero; a nonzero value means an entity leaked or was deleted
    // twice.
    EXPECT_EQ(TarnFramework::CCountBase::s_liveCount, 0) << "an entity leaked or was deleted twice";
    TarnFramework::EngineServices()->resourceManager = nullptr;
    resources.reset();
    Bellwright::CScriptManager::SetConsoleOutput(nullptr);
    CGameLog::Instance()->SetFileName("");
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
    EntityPixelTest::TearDown();
}

void GameEntityTest::Run(const std::string& code)
{
    // Any console line added while the chunk runs fails the test, and the last such line is shown.
    const std::size_t before = scriptErrors.size();
    // The prefix creates T on the first chunk and keeps the same table across later chunks.
    Bellwright::CScriptManager::Instance()->RunString("T = T or {} " + code);
    EXPECT_EQ(scriptErrors.size(), before) << (scriptErrors.empty() ? "" : scriptErrors.back());
}

bool GameEntityTest::IsNil(const std::string& name)
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    return luabind::type(luabind::globals(L)["T"][name]) == LUA_TNIL;
}

void GameEntityTest::Step(float dt)
{
    manager->Update(dt);
    DrawEntities();
}

void GameEntityTest::Write(const std::string& name, const std::string& bytes) const
{
    // The stream is opened in binary mode so the bytes land unchanged, and it is a temporary, so
    // it closes at the end of the statement.
    std::ofstream(Path(name), std::ios::binary) << bytes;
}

void GameEntityTest::WriteQuads() const
{
    platform::Image image;
    image.width = image.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.pixels.push_back(y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite));
    const std::vector<unsigned char> bmp = platform::EncodeBmp(image);
    Write("quads.bmp", std::string(bmp.begin(), bmp.end()));
}

void GameEntityTest::WriteRisingSystem() const
{
    // The buffer starts as 128 zero bytes. put copies one 4-byte value to a byte offset, and every
    // field not written stays zero.
    std::string bytes(128, '\0');
    const auto put = [&bytes](int offset, const void* value) { std::memcpy(&bytes[offset], value, 4); };
    const std::int32_t emission = 50;
    put(4, &emission);
    // lifetime, particle life min and max, direction, spread
    const float head[] = {-1.0f, 10.0f, 10.0f, 0.0f, 0.0f};
    for (int i = 0; i < 5; ++i)
        put(8 + 4 * i, &head[i]);
    // speed min and max; gravity, radial and tangential acceleration 0; size start, end and variation
    const float speed = 100.0f, size = 1.0f, one = 1.0f;
    put(32, &speed);
    put(36, &speed);
    put(64, &size);
    put(68, &size);
    // start and end colours: opaque white
    for (int i = 0; i < 8; ++i)
        put(88 + 4 * i, &one);
    Write("rising.psi", bytes);
}

} // namespace game_entity_test
