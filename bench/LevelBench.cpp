// Cost of a level frame of the game, and the game's start-up, headless on the OpenGL device.
//
// The game runs for real: its own entry (GameMain) on the demo's data, driven frame by frame through the tests'
// GameDriver. The level is a level script of the benchmark's own on the demo's level code (data/Scripts/levels/
// level.lua): the attic's background, 297 hidden objects made of the attic's pictures (40 of them in tasks on the
// panel) and two tools, which go into the inventory: 300 objects in the play field. The benchmark finds 20 task
// objects at once; each pulses, then flies to the panel with the game's particle tail. The game's clock moves 1 ms
// per frame, so the 20 flights stay in the air for 750 frames: the measurement starts 0.6 s after the tails were
// lit, when their particles have filled up, and ends before the first flight arrives.
//
// One level frame is the game's frame and render callbacks, called on the game's thread as the engine's loop calls
// them (the entity manager's update with the scripts' callbacks, the drawing of every entity and of the game's
// cursor, scene end), and a device finish. The direct frame draws, through the engine alone, the same sprites
// (oakSprite copies of the game objects' pictures and of the cursor at their screen places, colours and scales),
// the same texts of the task list (oakFont) and 20 particle systems (oakParticleSystem copies of the tails, moved
// to the tails' places and updated every frame), in the level's drawing order. Frames of the two alternate; each
// figure is the median frame. Operator new calls on the game's thread during the level frames are counted.
//
// Both paths must draw the same picture: after the warm-up the direct frame draws what the level's last frame
// showed (the tails' particles copied as they are, not updated) and both frames are compared pixel for pixel.
//
// Usage: level_bench [frames]      the level frame against the direct path (default 60 frames, at most 140)
//        level_bench startup       one start of the game: to its first frame, then a level's load to the level's
//                                  first frame (the attic and the workshop); run it a few times
//
// Release build, SDL_VIDEODRIVER=offscreen (set here), as the other benchmarks.

#include "BenchSupport.h"

#include "tests/support/GameDriver.h"

#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/PlayField/CGameObject.h"

#include "src/Base/GameManager/CGameManager.h"

#include "game/entities/CParticleSystemEntity.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CApplication.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/bellwright/CTextEntity.h"
#include "framework/tarn/CEngine.h"
#include "framework/tarn/CEntityManager.h"
#include "engine/OAK.h"
#include "engine/oakFont.h"
#include "engine/oakParticleSystem.h"
#include "engine/oakSprite.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using testing_support::CGameFolder;
using testing_support::GameDriver;
using testing_support::SGameRunOptions;

const int kScreenWidth = 1024;
const int kScreenHeight = 768;
const int kFlights = 20;
const char* const kLevelFile = "data/Scripts/levels/bench_level.lua";
const DWORD kGameClearColor = 0xFF000000;
//! Frames of 1 ms from the finds until the measurement: the tails are lit at 1.1 s and their particles live up to
//! 0.65 s; the first flight arrives at 1.85 s.
const int kFramesToFullTails = 1700;
const int kWarmupFrames = 3;
//! Timed frames that fit before the first flight lands.
const int kMaxFrames = 140;

//! The benchmark's level: the attic's background and pictures, 300 objects in the play field with the two tools.
const char* const kLevelScript = R"lua(
dofile("data/Scripts/levels/level.lua")
dofile("data/Scripts/levels/attic_layout.lua")

local Level = setmetatable({}, HiddenObjectLevel)
Level.__index = Level

local OBJECTS = 297
local TASK_OBJECTS = 40
local TOOLS = { "tool_1", "tool_2" }

local function Layout()
    local pictures = {}
    for _, object in ipairs(AtticLayout.objects) do
        if object.role == "find" then
            table.insert(pictures, object)
        end
    end
    local layout = { background = AtticLayout.background, objects = {}, tasks = {} }
    local inTask = {}
    for i = 1, OBJECTS do
        local picture = pictures[(i - 1) % #pictures + 1]
        local name = picture.name .. "_" .. i
        table.insert(layout.objects, { name = name, texture = picture.texture, role = "find",
            x = 60 + (i * 389) % 904, y = 50 + (i * 211) % 500 })
        if i <= TASK_OBJECTS then
            inTask[picture.task] = inTask[picture.task] or {}
            table.insert(inTask[picture.task], name)
        end
    end
    for _, task in ipairs(AtticLayout.tasks) do
        if inTask[task.name] then
            table.insert(layout.tasks,
                { key = task.key, plural = task.plural or task.key, objects = inTask[task.name] })
        end
    end
    return layout
end

function Bench(levelName)
    local self = HiddenObjectLevel.New(Level, levelName, Layout())
    for _, name in ipairs(TOOLS) do
        self.field:CreateObject(name, CreateAnimationByTextureName("data\\Textures\\levels\\attic\\crank.png"),
            400, 450, HiddenObjectLevel.OBJECT_Z, 0, 1, 1)
    end
    return self
end

function Level:OnLoaded()
    HiddenObjectLevel.OnLoaded(self)
    local inventory = self.screen:GetInventory()
    for _, name in ipairs(TOOLS) do
        inventory:AddTool(name, CInventory.ToolInfo(self.field:GetObject(name), nil))
        self.field:GetObject(name):SetScale(0.6)
        inventory:MoveToolToFreeSlot(name, 0.2)
    end
end

-- The first task objects, found at once.
function BenchFindObjects(count)
    local found = 0
    for _, task in ipairs(Layout().tasks) do
        for _, name in ipairs(task.objects) do
            if found < count then
                play_field:OnObjectFound(play_field:GetObject(name))
                found = found + 1
            end
        end
    end
end
)lua";

//! The screen opacity scales the alpha byte of a colour, truncated toward zero, as the game's entities do.
DWORD WithOpacity(DWORD colour, float opacity)
{
    return (colour & 0x00FFFFFFu) | (static_cast<DWORD>(opacity * static_cast<float>(colour >> 24)) << 24);
}

void FinishDrawing()
{
    glFinish();
}

OAK* Engine()
{
    OAK* oak = oakCreate(OAK_VERSION);
    oak->Release(); // the game holds the engine for as long as it runs
    return oak;
}

//! What the level drew in its last frame, as plain engine objects in the level's drawing order.
class DirectScene
{
public:
    //! Runs on the game's thread, right after a level frame.
    void Capture(const TarnFramework::CEntityManager& entities)
    {
        for (const TarnFramework::CEntity* entity : entities.GetRenderList())
        {
            if (!entity || !entity->IsAlive())
                continue;
            if (const auto* object = dynamic_cast<const CGameObject*>(entity))
                AddSprite(*object);
            else if (const auto* tail = dynamic_cast<const CParticleSystemEntity*>(entity))
                AddParticles(*tail);
            else if (const auto* text = dynamic_cast<const Bellwright::CTextEntity*>(entity))
                AddText(*text);
            else
                ++m_others;
        }
        AddCursor();
    }

    //! The particles go on for dt seconds before they are drawn; 0 draws them as captured.
    void Draw(OAK* oak, float dt)
    {
        oak->Gfx_BeginScene(0);
        oak->Gfx_Clear(kGameClearColor);
        for (const SStep& step : m_steps)
        {
            switch (step.kind)
            {
            case Kind::Sprite:
                DrawSprite(oak, m_sprites[step.index]);
                break;
            case Kind::Particles:
                DrawParticles(m_particles[step.index], dt);
                break;
            case Kind::Text:
                DrawText(m_texts[step.index]);
                break;
            }
        }
        oak->Gfx_EndScene();
        FinishDrawing();
    }

    int Sprites() const { return static_cast<int>(m_sprites.size()); }
    int Texts() const { return static_cast<int>(m_texts.size()); }
    int Others() const { return m_others; }
    int ParticleSystems() const { return static_cast<int>(m_particles.size()); }
    int ParticlesAlive() const
    {
        int alive = 0;
        for (const SParticles& particles : m_particles)
            alive += particles.system.GetParticlesAlive();
        return alive;
    }

private:
    enum class Kind
    {
        Sprite,
        Particles,
        Text
    };
    struct SStep
    {
        Kind kind;
        std::size_t index;
    };
    struct SSprite
    {
        oakSprite sprite;
        float x, y, angle, scaleX, scaleY;
        bool clipped;
        oakRect clip; //!< x, y, width, height
    };
    struct SParticles
    {
        oakParticleSystem system;
        float x, y;
    };
    struct SText
    {
        oakFont* font;
        std::string text;
        float x, y, scale;
        int alignment, blend;
        DWORD colour;
    };

    void AddSprite(const CGameObject& object)
    {
        const Bellwright::CAnimation* animation = object.GetAnimation();
        const float opacity = object.GetScrOpacity();
        if (!animation || opacity <= 0.0f)
            return;
        SSprite sprite{*animation,
                       object.GetScrX(),
                       object.GetScrY(),
                       object.GetScrAngle(),
                       object.GetScrScaleX(),
                       object.GetScrScaleY(),
                       object.IsClippingEnabled(),
                       object.GetClippingRect()};
        sprite.sprite.SetColor(WithOpacity(animation->GetColor(), opacity));
        m_steps.push_back({Kind::Sprite, m_sprites.size()});
        m_sprites.push_back(sprite);
    }

    void AddParticles(const CParticleSystemEntity& tail)
    {
        const oakParticleSystem* system = tail.GetParticleSystem();
        if (!system)
            return;
        m_steps.push_back({Kind::Particles, m_particles.size()});
        m_particles.push_back({*system, tail.GetScrX(), tail.GetScrY()});
    }

    //! The game draws its own cursor over everything, unturned and unscaled.
    void AddCursor()
    {
        const Bellwright::CApplication* application = Bellwright::CApplication::GetApplication();
        const Bellwright::CCursor* cursor = application ? application->GetCustomCursor() : nullptr;
        if (!cursor || !cursor->GetAnimation() || application->GetCursorMode() != Bellwright::CURSOR_CUSTOM_DRAWN)
            return;
        float x = 0.0f;
        float y = 0.0f;
        Engine()->Input_GetMousePos(&x, &y);
        m_steps.push_back({Kind::Sprite, m_sprites.size()});
        m_sprites.push_back({*cursor->GetAnimation(), x, y, 0.0f, 1.0f, 1.0f, false, oakRect()});
    }

    //! A text of the panel's task list: one line, neither boxed nor turned.
    void AddText(const Bellwright::CTextEntity& text)
    {
        if (text.GetText().empty() || !text.GetFont())
            return;
        oakFont* font = text.GetFont().GetValue();
        const float scale = text.GetScrScale() * text.GetFontScale();
        // The entity's position is the middle of its line.
        const float y = text.GetScrY() - font->GetHeight() * scale / 2.0f;
        m_steps.push_back({Kind::Text, m_texts.size()});
        m_texts.push_back({font, text.GetText(), text.GetScrX(), y, scale, text.GetTextAlignment(), text.GetBlendMode(),
                           WithOpacity(text.GetColor(), text.GetScrOpacity())});
    }

    static void DrawSprite(OAK* oak, SSprite& sprite)
    {
        if (sprite.clipped)
            oak->Gfx_SetClipping(static_cast<int>(sprite.clip.x1), static_cast<int>(sprite.clip.y1),
                                 static_cast<int>(sprite.clip.x2), static_cast<int>(sprite.clip.y2));
        sprite.sprite.RenderEx(sprite.x, sprite.y, sprite.angle, sprite.scaleX, sprite.scaleY);
        if (sprite.clipped)
            oak->Gfx_SetClipping();
    }

    static void DrawParticles(SParticles& particles, float dt)
    {
        particles.system.MoveTo(particles.x, particles.y, false);
        if (dt > 0.0f)
            particles.system.Update(dt);
        if (particles.system.GetParticlesAlive() > 0)
            particles.system.Render();
    }

    static void DrawText(const SText& text)
    {
        oakFont& font = *text.font;
        const float scale = font.GetScale();
        const DWORD colour = font.GetColor();
        const int blend = font.GetBlendMode();
        font.SetScale(text.scale);
        font.SetColor(text.colour);
        font.SetBlendMode(text.blend);
        font.Render(text.x, text.y, text.alignment, text.text.c_str());
        font.SetScale(scale);
        font.SetColor(colour);
        font.SetBlendMode(blend);
    }

    std::vector<SStep> m_steps;
    std::vector<SSprite> m_sprites;
    std::vector<SParticles> m_particles;
    std::vector<SText> m_texts;
    int m_others = 0; //!< entities of the render list that draw nothing (screens, effectors) or are left out
};

CLevelScreen* CurrentLevel()
{
    return dynamic_cast<CLevelScreen*>(Bellwright::CSingleton<CGameManager>::Instance()->GetCurrentScreen());
}

TarnFramework::CEntityManager& Entities()
{
    return *TarnFramework::CEngine::GetInstance()->GetEntityManager();
}

std::vector<std::uint32_t> Screen(GameDriver& game)
{
    const std::vector<DWORD> pixels = game.Pixels(0, 0, kScreenWidth, kScreenHeight);
    return std::vector<std::uint32_t>(pixels.begin(), pixels.end());
}

bool Check(bool ok, const char* what)
{
    if (!ok)
        std::fprintf(stderr, "level_bench: %s\n", what);
    return ok;
}

//! Starts the game in folder with the benchmark's level and opens the level; null when that fails.
std::unique_ptr<GameDriver> OpenBenchLevel(CGameFolder& folder)
{
    folder.Replace(kLevelFile, kLevelScript);
    SGameRunOptions options;
    options.gameFolder = folder.Path();
    options.frameMs = 1;
    auto game = std::make_unique<GameDriver>(options);
    const bool open = Check(game->Start() && game->Step(), "the game did not start") &&
                      Check(game->RunLua("AfterScreen.logo = nil GM:GetCurrentScreen():Finish()").empty(),
                            "the opening did not end") &&
                      Check(game->RunLua(std::string("load_level('Bench', '") + kLevelFile + "')").empty(),
                            "the level did not load") &&
                      Check(game->Step(2), "the level stopped the game");
    return open ? std::move(game) : nullptr;
}

int MeasureLevelFrame(int frames)
{
    CGameFolder folder;
    const std::unique_ptr<GameDriver> game = OpenBenchLevel(folder);
    if (!game)
        return 1;
    if (!Check(game->RunLua("BenchFindObjects(" + std::to_string(kFlights) + ")").empty(), "no object was found") ||
        !Check(game->Step(kFramesToFullTails), "the level stopped the game"))
        return 1;

    // The picture check: the direct path draws what the level's last frame showed.
    const std::vector<std::uint32_t> levelPicture = Screen(*game);
    DirectScene check;
    game->OnGameThread([&] { check.Capture(Entities()); });
    game->OnGameThread([&] { check.Draw(Engine(), 0.0f); });
    const std::vector<std::uint32_t> directPicture = Screen(*game);
    const PictureDifference difference = ComparePictures(levelPicture, directPicture);

    DirectScene direct;
    game->OnGameThread([&] { direct.Capture(Entities()); });
    OAK* oak = nullptr;
    float dt = 0.0f;
    game->OnGameThread(
        [&]
        {
            oak = Engine();
            dt = oak->Timer_GetDelta();
        });

    // The level frame is the engine's frame and render callbacks as its loop calls them, on the game's thread.
    const oakCallback frameFunction = oak->System_GetState(OAK_FRAMEFUNC);
    const oakCallback renderFunction = oak->System_GetState(OAK_RENDERFUNC);
    FrameCost levelCost;
    const auto levelFrame = [&]
    {
        game->OnGameThread(
            [&]
            {
                SetCountingAllocations(true);
                const FrameTimer timer;
                frameFunction();
                renderFunction();
                FinishDrawing();
                levelCost = timer.Elapsed();
                SetCountingAllocations(false);
            });
        return levelCost;
    };
    FrameCost directCost;
    const auto directFrame = [&]
    {
        game->OnGameThread(
            [&]
            {
                const FrameTimer timer;
                direct.Draw(oak, dt);
                directCost = timer.Elapsed();
            });
        return directCost;
    };

    for (int frame = 0; frame < kWarmupFrames; ++frame)
    {
        levelFrame();
        directFrame();
    }
    Comparison comparison(frames);
    ResetAllocationCount();
    for (int frame = 0; frame < frames; ++frame)
    {
        const FrameCost level = levelFrame();
        comparison.Add(level, directFrame());
    }
    const double allocations = static_cast<double>(AllocationCount()) / frames;
    int inFlight = 0;
    game->OnGameThread([&] { inFlight = CurrentLevel()->GetObjectsInFlight(); });

    std::printf("Level frame against the direct path (%d frames, %d warm-up)\n", frames, kWarmupFrames);
    std::printf(
        "sprites %d, texts %d, tails %d (objects in flight: %d), live particles %d, entities drawing nothing %d\n",
        direct.Sprites(), direct.Texts(), direct.ParticleSystems(), inFlight, direct.ParticlesAlive(), direct.Others());
    std::printf("%12s %12s %7s %9s %14s %10s %9s\n", "level ms", "direct ms", "ratio", "cpu ratio", "allocs/frame",
                "diff px", "max diff");
    std::printf("%12.3f %12.3f %7.3f %9.3f %14.2f %10ld %9d\n", comparison.EngineMs(), comparison.OtherMs(),
                comparison.Ratio(), comparison.CpuRatio(), allocations, difference.pixels, difference.largest);
    const bool same = difference.pixels == 0;
    if (!same)
        std::fprintf(stderr, "level_bench: the level's picture differs from the direct path's\n");
    return same ? 0 : 1;
}

//! What it costs from before run() to the end of the drawing of the frame it leads to; negative wall-clock time
//! when the game ended instead.
template <typename Run> FrameCost CostToFrame(GameDriver& game, const Run& run)
{
    const FrameTimer timer;
    if (!run() || !game.Step())
        return {-1.0, -1.0};
    game.OnGameThread(FinishDrawing);
    return timer.Elapsed();
}

int MeasureStartup()
{
    GameDriver game;
    const FrameCost start = CostToFrame(game, [&] { return game.Start(); });
    if (!Check(start.wallMs >= 0.0, "the game did not start") ||
        !Check(game.RunLua("AfterScreen.logo = nil GM:GetCurrentScreen():Finish()").empty(), "the opening did not end"))
        return 1;
    std::printf("%-34s %10s %10s\n", "", "wall ms", "cpu ms");
    std::printf("%-34s %10.1f %10.1f\n", "start to first frame", start.wallMs, start.cpuMs);
    for (const char* level : {"attic", "workshop"})
    {
        std::string name = level;
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        const std::string load = "load_level('" + name + "', 'data\\\\Scripts\\\\levels\\\\" + level + ".lua')";
        const FrameCost cost = CostToFrame(game, [&] { return game.RunLua(load).empty(); });
        if (!Check(cost.wallMs >= 0.0, "a level did not load"))
            return 1;
        std::printf("%-34s %10.1f %10.1f\n", (name + ": load to first frame").c_str(), cost.wallMs, cost.cpuMs);
        // Back to a screen that is no level, so the next level loads as after the menu.
        if (!Check(game.RunLua("GM:GetCurrentScreen():Destroy()").empty() && game.Step(2), "the level did not close"))
            return 1;
    }
    return game.Close(100) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    PrepareHeadlessRun();
    if (argc > 1 && std::strcmp(argv[1], "startup") == 0)
        return MeasureStartup();
    const int frames = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, kMaxFrames) : 60;
    return MeasureLevelFrame(frames);
}
