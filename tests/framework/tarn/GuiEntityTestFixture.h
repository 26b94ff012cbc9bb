#pragma once

#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

#include "tests/engine/EngineTestFixture.h"

#include "engine/oakResourceManager.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// GUI entity tests: the engine on the fake platform (a window of 800 x 600 that draws nothing), input pushed as
// window messages, an entity manager of their own updated inside each engine frame, the game log in the test's
// folder, and a resource script with the font "Main" whose glyphs are 30 pixels high.

namespace gui_entity_test
{

//! Writes "main.res" into folder, declaring the font "Main" of "main.fnt": the glyph "A", 8 x 30 white pixels of
//! "glyphs.bmp". Returns the script's path.
inline std::string WriteMainFont(const std::string& folder)
{
    platform::Image white;
    white.width = white.height = 32;
    white.pixels.assign(32 * 32, 0xFFFFFFFF);
    const std::vector<unsigned char> bmp = platform::EncodeBmp(white);
    std::ofstream(folder + "/glyphs.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                                  static_cast<std::streamsize>(bmp.size()));
    std::ofstream(folder + "/main.fnt", std::ios::binary)
        << "[OAKFONT]\nBitmap = glyphs.bmp\nChar=\"A\",0,0,8,30,0,0\n";
    std::ofstream(folder + "/main.res", std::ios::binary) << "Font Main { filename = \"" << folder << "/main.fnt\" }\n";
    return folder + "/main.res";
}

class GuiEntityTest : public engine_test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Initiate();
        CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
        CGameLog::Instance()->SetFileName(Path("Log.html"));
        CGameLog::Instance()->Start();
        manager = std::make_unique<TarnFramework::CEntityManager>();
        TarnFramework::EngineServices()->entityManager = manager.get();
    }

    void TearDown() override
    {
        manager.reset();
        resources.reset();
        TarnFramework::EngineServices()->entityManager = nullptr;
        TarnFramework::EngineServices()->resourceManager = nullptr;
        CGameLog::Instance()->SetFileName("");
        EngineTest::TearDown();
    }

    //! Installs a resource script declaring the font "Main" (glyph "A", 8 x 30 pixels, white).
    void UseMainFont()
    {
        resources = std::make_unique<oakResourceManager>(WriteMainFont(dir.string()).c_str());
        TarnFramework::EngineServices()->resourceManager = resources.get();
    }

    //! One engine frame: the messages pushed so far, then the entity manager's update.
    void Frame()
    {
        RunFrames(1, [this](int) { manager->Update(0.01f); });
    }

    void Move(int x, int y)
    {
        fake.PushMouseMove(x, y);
        Frame();
    }
    void Press(int button, int x, int y)
    {
        fake.PushButton(platform::MessageType::ButtonDown, button, x, y);
        Frame();
    }
    void Release(int button, int x, int y)
    {
        fake.PushButton(platform::MessageType::ButtonUp, button, x, y);
        Frame();
    }

    //! Hands e to the entity manager; it joins at the next frame.
    template <class T> T* Add(T* e)
    {
        manager->Add(e);
        return e;
    }

    std::string GameLog() const { return engine_test::ReadFile(Path("Log.html")); }

    std::unique_ptr<TarnFramework::CEntityManager> manager;
    std::unique_ptr<oakResourceManager> resources;
};

} // namespace gui_entity_test
