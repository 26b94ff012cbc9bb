#pragma once

#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"
#include "framework/services/ScriptBinding.h"
#include "engine/oakResourceManager.h"
#include "tests/framework/tarn/EntityPixelTest.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// The game's entity kinds made from Lua and drawn by the entity manager on the real OpenGL device (headless),
// with a resource script of their own, the game log in a temporary file and script errors collected.
//
// Files of every test, in a temporary folder:
// - "quads.bmp": 64 x 64 texels in four 32 x 32 quadrants: red top left, green top right, blue bottom left,
//   white bottom right;
// - "main.res": the texture "quads"; the animation "Quads" of two 32 x 32 frames (red, green) with its hot spot at
//   the frame's centre; the sprite "Spark", 4 x 4 white texels, hot spot at its centre;
// - "rising.psi": an endless system, 50 particles a second, that live 10 s and leave straight up (direction 0)
//   at 100 pixels a second, drawn white at size 1.

namespace game_entity_test
{

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

class GameEntityTest : public entity_test::EntityPixelTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    //! Runs a chunk that must not fail. Tests keep their script values in the table "T", cleared after each test.
    void Run(const std::string& code);

    //! A value of the table "T".
    template <class Value> Value Get(const std::string& name)
    {
        lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
        return luabind::object_cast<Value>(luabind::globals(L)["T"][name]);
    }

    bool IsNil(const std::string& name);

    //! One frame of the entity manager: update by dt, then draw.
    void Step(float dt);

    std::string GameLog() const { return test_support::ReadFile(Path("Log.html")); }
    bool Logged(const std::string& text) const { return GameLog().find(text) != std::string::npos; }

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

    std::unique_ptr<oakResourceManager> resources;
    std::vector<std::string> scriptErrors;

private:
    void Write(const std::string& name, const std::string& bytes) const;
    void WriteQuads() const;
    void WriteRisingSystem() const;

    std::filesystem::path m_folder;
};

} // namespace game_entity_test
