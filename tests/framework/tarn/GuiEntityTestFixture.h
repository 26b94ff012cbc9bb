#pragma once

#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

#include "tests/engine/EngineTestFixture.h"

#include "engine/oakResourceManager.h"

#include <memory>
#include <string>

// GUI entity tests: the engine on the fake platform (a window of 800 x 600 that draws nothing), input pushed as
// window messages, an entity manager of their own updated inside each engine frame, the game log in the test's
// folder, and a resource script with the font "Main" whose glyphs are 30 pixels high.

namespace gui_entity_test
{

//! Writes "main.res" into folder, declaring the font "Main" of "main.fnt": the glyph "A", 8 x 30 white pixels of
//! "glyphs.bmp". Returns the script's path.
std::string WriteMainFont(const std::string& folder);

class GuiEntityTest : public engine_test::EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    //! Installs a resource script declaring the font "Main" (glyph "A", 8 x 30 pixels, white).
    void UseMainFont();

    //! One engine frame: the messages pushed so far, then the entity manager's update.
    void Frame();
    void Move(int x, int y);
    void Press(int button, int x, int y);
    void Release(int button, int x, int y);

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
