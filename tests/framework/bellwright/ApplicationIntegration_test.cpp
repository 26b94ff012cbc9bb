#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CApplication.h"
#include "framework/bellwright/CElement.h"
#include "framework/bellwright/CRenderContext.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CLocalization.h"
#include "framework/services/ScriptBinding.h"
#include "engine/oakResourceManager.h"
#include "engine/oakSprite.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/framework/services/ImageFiles.h"
#include "tests/framework/tarn/AudioTestSupport.h"
#include "tests/framework/tarn/EngineOwnerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The application from start to exit on the real SDL platform and GL device, headless, with the virtual audio
// device: its settings and resource script in a fresh save folder, animations a script makes, music, the window
// mode check, the cursor modes and the shutdown with both logs.

using namespace engine_owner_test;

namespace
{

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr DWORD kBackground = 0xFF000000;
constexpr DWORD kBackdrop = 0xFF0000FF;
constexpr DWORD kLamp = 0xFF00FF00;
//! The colours of the strip's four 16 x 16 frames, left to right.
const DWORD kStripFrames[] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

//! The game's application as far as this test needs it: draws the Init group's backdrop sprite under the tree and
//! quits when told.
class IntegrationApp : public Bellwright::CApplication
{
public:
    IntegrationApp(const std::string& saveFolder, const std::string& resourceScript)
    {
        m_saveDataPath = saveFolder;
        m_resourceScript = resourceScript;
        m_title = "Integration";
        m_version = "0.9";
        m_screenWidth = kScreenWidth;
        m_screenHeight = kScreenHeight;
    }

    bool Update(float dt) override
    {
        if (perFrame && perFrame(frames))
            m_quit = true;
        ++frames;
        return CApplication::Update(dt);
    }

    bool Render() override
    {
        if (oakSprite* backdrop = GetResourceManager() ? GetResourceManager()->GetSprite("Backdrop") : nullptr)
            backdrop->Render(200, 200);
        return CApplication::Render();
    }

    void ShowMessage(const std::string& caption, const std::string& text) override
    {
        shownMessages.push_back(caption + ": " + text);
        CApplication::ShowMessage(caption, text);
    }

    int frames = 0;
    //! Called with the frame's index at the start of every update; true ends the run after that frame.
    std::function<bool(int)> perFrame;
    std::vector<std::string> shownMessages;
};

//! An element that owns the animations handed to it and plays and draws them at their places.
class AnimationShelf : public Bellwright::CElement
{
public:
    void Put(Bellwright::CAnimation* animation, float x, float y) { m_items.push_back({Owned(animation), x, y}); }

    void Update(float dt) override
    {
        for (Item& item : m_items)
            item.animation->Update(dt);
        CElement::Update(dt);
    }

    void Render(std::uint64_t frame) override
    {
        for (Item& item : m_items)
            item.animation->Render(item.x, item.y);
        CElement::Render(frame);
    }

private:
    using Owned = std::unique_ptr<Bellwright::CAnimation>;
    struct Item
    {
        Owned animation;
        float x;
        float y;
    };
    std::vector<Item> m_items;
};

std::string Text(const std::string& key)
{
    return CLocalization::Instance()->GetString(key);
}

class ApplicationIntegrationTest : public EngineOwnerTest
{
protected:
    void SetUp() override
    {
        EngineOwnerTest::SetUp();
        SdlDesktop().SetHeadlessDesktop({1280, 1024, 32});
    }

    void TearDown() override
    {
        SdlDesktop().SetHeadlessDesktop({1024, 768, 32});
        EngineOwnerTest::TearDown();
    }

    static platform::SdlPlatform& SdlDesktop()
    {
        return dynamic_cast<platform::SdlPlatform&>(platform::GetPlatform());
    }

    //! Images in the working folder, settings, the resource script and two tunes in the save folder.
    void WriteGameFiles()
    {
        ASSERT_TRUE(image_files::WritePng(work + "strip.png", 64, 16,
                                          [](int x, int) { return kStripFrames[x / 16]; }));
        ASSERT_TRUE(image_files::WritePng(work + "lamp.png", 32, 32, [](int, int) { return kLamp; }));
        WriteFile(work + "backdrop.bmp", SolidBmp(8, 8, kBackdrop & 0xFFFFFF));
        WriteFile(save + "app.ini", "[SYSTEM]\nWindowed=1\nSysCursor=1\nMusicVolume=1\n");
        WriteFile(save + "main.res", "Texture backdropTex { filename = \"" + work +
                                         "backdrop.bmp\" resgroup = 1 }\n"
                                         "Sprite Backdrop { texture = backdropTex rect = 0, 0, 8, 8 resgroup = 1 }\n");
        const std::vector<char> tune = ConstantWav(kTestRate * 2);
        for (const char* name : {"a.wav", "b.wav"})
            WriteFile(save + name, std::string(tune.begin(), tune.end()));
    }

    //! A copy of the animation a script holds under that global name: the script keeps its own, which the
    //! garbage collector deletes once the script lets go of it.
    static Bellwright::CAnimation* CopyScriptAnimation(const char* name)
    {
        Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
        auto* animation = luabind::object_cast<Bellwright::CAnimation*>(luabind::globals(scripts->GetState())[name]);
        return animation ? new Bellwright::CAnimation(*animation) : nullptr;
    }
};

TEST_F(ApplicationIntegrationTest, RunsFromStartToExit)
{
    WriteGameFiles();
    auto app = std::make_unique<IntegrationApp>(save, save + "main.res");
    ASSERT_TRUE(app->Initialize());
    ASSERT_NE(app->GetResourceManager(), nullptr);
    EXPECT_NE(app->GetResourceManager()->GetSprite("Backdrop"), nullptr);
    EXPECT_FALSE(app->IsFullScreen());
    EXPECT_FALSE(app->IsWindowedModeUnsupported());

    // A script makes the animations by texture name (the strip's extension found by probing) and sets them up; the
    // shelf keeps copies of them.
    Bellwright::CScriptManager::Instance()->RunString("strip = CreateAnimationByTextureName('" + work +
                                                      "strip')\n"
                                                      "strip:SetTextureRect(0, 0, 16, 16)\n"
                                                      "strip:SetFrames(4)\n"
                                                      "strip:SetSpeed(200)\n"
                                                      "strip:SetHotSpot(0, 0)\n"
                                                      "strip:Play()\n"
                                                      "lamp = CreateAnimationByTextureName('" +
                                                      work + "lamp.png')\n");
    Bellwright::CAnimation* strip = CopyScriptAnimation("strip");
    Bellwright::CAnimation* lamp = CopyScriptAnimation("lamp");
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(lamp, nullptr);
    Bellwright::CScriptManager::Instance()->RunString("strip = nil\nlamp = nil\ncollectgarbage('collect')\n");
    Bellwright::CPointer<AnimationShelf> shelf(new AnimationShelf());
    shelf->Put(strip, 10, 10);
    shelf->Put(lamp, 100, 100);
    app->AddChild(shelf.Get());

    // Music: "a" plays, then "b" cross-fades in over it; a fast fade keeps the run short.
    TarnFramework::CAudioManager* audio = app->GetAudioManager();
    ASSERT_TRUE(audio->LoadMusic("a", save + "a.wav", 1.0f));
    ASSERT_TRUE(audio->LoadMusic("b", save + "b.wav", 1.0f));
    audio->SetFadeSpeed(20.0f);
    TarnFramework::CMusicTrack& a = *audio->FindMusic("a");
    TarnFramework::CMusicTrack& b = *audio->FindMusic("b");
    platform::audio::VirtualAudioDevice* device = platform::audio::VirtualAudioDevice::Newest();
    ASSERT_NE(device, nullptr);

    constexpr int kMinFrames = 20;
    constexpr int kMaxFrames = 100000;
    std::set<int> stripFrames;
    bool bothHeard = false;
    app->perFrame = [&](int frame)
    {
        stripFrames.insert(strip->GetFrame());
        if (frame == 0)
            audio->PlayMusic("a", false);
        if (frame == 1)
            audio->PlayMusic("b", true);
        if (frame > 1 && a.IsFadingOut() && b.IsFadingIn())
        {
            const std::vector<std::int16_t>& output = device->Advance(1);
            bothHeard = bothHeard || (output.size() >= 2 && output[0] > b.GetStream()->getVolume() * kTestSample + 1);
        }
        const bool faded = frame > 1 && !a.GetStream()->isPlaying() && !b.IsFadingIn();
        return (frame + 1 >= kMinFrames && faded) || frame + 1 >= kMaxFrames;
    };
    app->Run();
    ASSERT_LT(app->frames, kMaxFrames) << "the cross-fade never ended";
    EXPECT_GT(stripFrames.size(), 1u) << "the strip never moved on";

    // The last frame drawn: the Init group's sprite and both animations, the strip at the frame it has reached.
    EXPECT_EQ(Pixel(204, 204), kBackdrop);
    EXPECT_EQ(Pixel(100, 100), kLamp);
    EXPECT_EQ(Pixel(18, 18), kStripFrames[strip->GetFrame()]);
    EXPECT_EQ(Pixel(150, 150), kBackground);

    // The cross-fade: both tunes were mixed together, then only "b" at full level; "a" stopped and rewound.
    EXPECT_TRUE(bothHeard);
    EXPECT_EQ(audio->GetCurrentMusicName(), "b");
    EXPECT_EQ(a.GetStream()->getPosition(), 0);
    EXPECT_TRUE(b.GetStream()->isPlaying());
    const std::vector<std::int16_t>& output = device->Advance(10);
    ASSERT_GE(output.size(), 2u);
    EXPECT_EQ(output[output.size() - 2], 9900);

    // The desktop shrinks to the game's size: when focus comes back the game is forced to full screen and windowed
    // mode is refused from then on.
    SdlDesktop().SetHeadlessDesktop({kScreenWidth, kScreenHeight, 32});
    app->FocusLost();
    app->FocusGain();
    EXPECT_TRUE(app->IsWindowedModeUnsupported());
    EXPECT_TRUE(app->IsFullScreen());
    app->SetFullScreen(false, false);
    EXPECT_TRUE(app->IsFullScreen());
    EXPECT_EQ(app->shownMessages, (std::vector<std::string>{Text("WARNING") + ": " + Text("CANNOT_SWITCH_WINDOWED")}));

    // Cursor modes, each kept over a few frames with the mouse inside the headless window.
    auto custom = boost::shared_ptr<Bellwright::CCursor>(new Bellwright::CCursor());
    custom->SetAnimation(lamp);
    app->SetCustomCursor(custom);
    OAK* oak = app->GetOAK();
    struct Case
    {
        Bellwright::ECursorDisplayMode mode;
        bool hideMouse;
    };
    for (const Case& c : {Case{Bellwright::CURSOR_HIDDEN, true}, Case{Bellwright::CURSOR_CUSTOM_DRAWN, true},
                          Case{Bellwright::CURSOR_CUSTOM_SYSTEM, false}, Case{Bellwright::CURSOR_SYSTEM_WITH_COPY, false},
                          Case{Bellwright::CURSOR_SYSTEM, false}})
    {
        app->SetCursorMode(c.mode);
        const int start = app->frames;
        app->perFrame = [start](int frame) { return frame >= start + 2; };
        app->Run();
        EXPECT_EQ(app->GetCursorMode(), c.mode);
        EXPECT_EQ(oak->System_GetState(OAK_HIDEMOUSE), c.hideMouse) << "mode " << c.mode;
    }
    app->SetCustomCursor(boost::shared_ptr<Bellwright::CCursor>());

    // Exit: the animations go with their owner, then every shutdown step runs and logs in order.
    app->RemoveChild(shelf.Get());
    shelf = nullptr;
    app.reset();
    EXPECT_EQ(Bellwright::CApplication::GetApplication(), nullptr);
    EXPECT_EQ(Bellwright::CRenderContext::GetInstance(), nullptr);
    EXPECT_EQ(TarnFramework::EngineServices()->entityManager, nullptr);
    EXPECT_EQ(TarnFramework::EngineServices()->audioManager, nullptr);
    EXPECT_EQ(TarnFramework::EngineServices()->resourceManager, nullptr);
    EXPECT_EQ(LinesStartingWith(AppLog(), {"Production name: ", "----HINT: ", "-WARNING: ", "ERORR: "}),
              (std::vector<std::string>{"Production name: Integration ( version: 0.9 )", "----HINT: OAK is created.",
                                        "----HINT: AudioManager is created.", "----HINT: Audio device is created.",
                                        "----HINT: ResourceManager is created. Resource file: " + save + "main.res",
                                        "----HINT: Init resource group is loaded.",
                                        "----HINT: EntityManager is created.",
                                        "----HINT: EntityManager is destroyed (0).",
                                        "----HINT: AudioManager is destroyed (0).",
                                        "----HINT: ResourceManager is destroyed.", "----HINT: OAK is destroyed."}));
    const std::vector<long> order =
        Positions(GameLog(), {"Production name: Integration ( version: 0.9 )", "OAK is created.",
                              "AudioManager is created.", "Audio device is created.", "ResourceManager is created.",
                              "Init resource group is loaded.", "EntityManager is created.",
                              "EntityManager is destroyed: 0", "AudioManager is destroyed: 0",
                              "ResourceManager is destroyed.", "OAK is destroyed."});
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_GE(order[i], 0) << "game log entry " << i << " missing";
        if (i > 0)
        {
            EXPECT_GT(order[i], order[i - 1]) << "game log entry " << i << " out of order";
        }
    }
}

} // namespace
