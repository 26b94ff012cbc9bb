/*
 * Sets up GUI entity tests: each test gets a game log in its folder and its own entity manager
 * installed in the engine services, and can add a one-glyph font through a written resource
 * script. The input helpers push one fake-platform message and then run one engine frame, so the
 * manager's update sees that input.
 */
#include "tests/framework/tarn/GuiEntityTestFixture.h"

#include "platform/image/Image.h"

#include <fstream>
#include <vector>

namespace gui_entity_test
{

std::string WriteMainFont(const std::string& folder)
{
    // A 32 x 32 all-white image, of which the font uses the 8 x 30 corner at 0, 0 as the glyph
    // "A".
    platform::Image white;
    white.width = white.height = 32;
    white.pixels.assign(32 * 32, 0xFFFFFFFF);
    const std::vector<unsigned char> bmp = platform::EncodeBmp(white);
    // Each temporary stream closes at the end of its statement, so every file is complete before
    // the resource manager reads it.
    std::ofstream(folder + "/glyphs.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                                  static_cast<std::streamsize>(bmp.size()));
    std::ofstream(folder + "/main.fnt", std::ios::binary)
        << "[OAKFONT]\nBitmap = glyphs.bmp\nChar=\"A\",0,0,8,30,0,0\n";
    // The script names the font file by its full folder path, so it is found wherever the script
    // is loaded from.
    std::ofstream(folder + "/main.res", std::ios::binary) << "Font Main { filename = \"" << folder << "/main.fnt\" }\n";
    return folder + "/main.res";
}

void GuiEntityTest::SetUp()
{
    // The engine base is set up and initiated first, so its test folder exists for Path.
    EngineTest::SetUp();
    Initiate();
    CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
    CGameLog::Instance()->SetFileName(Path("Log.html"));
    // Started after the file name is set, so the log is written to the test's folder.
    CGameLog::Instance()->Start();
    manager = std::make_unique<TarnFramework::CEntityManager>();
    // Installed globally so entities find this manager through EngineServices.
    TarnFramework::EngineServices()->entityManager = manager.get();
}

void GuiEntityTest::TearDown()
{
    // Each owned object is destroyed before its global pointer is cleared, and the log is detached
    // before the engine base tears down.
    manager.reset();
    resources.reset();
    TarnFramework::EngineServices()->entityManager = nullptr;
    TarnFramework::EngineServices()->resourceManager = nullptr;
    CGameLog::Instance()->SetFileName("");
    EngineTest::TearDown();
}

void GuiEntityTest::UseMainFont()
{
    // Writes the font files into the test's folder and loads the script they describe.
    resources = std::make_unique<oakResourceManager>(WriteMainFont(dir.string()).c_str());
    TarnFramework::EngineServices()->resourceManager = resources.get();
}

void GuiEntityTest::Frame()
{
    // One frame, in which the manager is updated by 0.01 seconds after the frame's pushed
    // messages.
    RunFrames(1, [this](int) { manager->Update(0.01f); });
}

void GuiEntityTest::Move(int x, int y)
{
    fake.PushMouseMove(x, y);
    Frame();
}

void GuiEntityTest::Press(int button, int x, int y)
{
    fake.PushButton(platform::MessageType::ButtonDown, button, x, y);
    Frame();
}

void GuiEntityTest::Release(int button, int x, int y)
{
    fake.PushButton(platform::MessageType::ButtonUp, button, x, y);
    Frame();
}

} // namespace gui_entity_test
