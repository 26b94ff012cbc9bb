/*
 * Tests the animation type that is built from a texture file name. They cover the still picture
 * and hot spot it gets, how animations made from one file share a texture that lives until the
 * last holder goes, how ChangeTextureRect wraps offsets around the texture, and how scripts
 * create, drive and release animations. SetUp gives each test a fresh folder, and generated PNG
 * files are written there. Drawing happens through the GuiTest frame's afterRender hook, so a test
 * can read the pixels back. TearDown clears the script global anim, then deletes the folder, then
 * runs the base teardown.
 */
#include "framework/bellwright/CAnimation.h"

#include "framework/services/ScriptBinding.h"

#include "tests/framework/bellwright/GuiTestFixture.h"
#include "tests/framework/services/ImageFiles.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace
{

using Bellwright::CAnimation;
using Bellwright::CreateAnimationByTextureName;
using gui_test::GuiTest;

class CAnimationTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_folder = test_support::CurrentTestFolder("oak_animation_");
        // remove_all first clears anything an earlier run of this test left in the folder;
        // create_directories then makes it again, along with any missing parents.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }

    void TearDown() override
    {
        // Script globals must not outlive the animations they point at.
        Bellwright::CScriptManager::Instance()->RunString("anim = nil");
        std::filesystem::remove_all(m_folder);
        // The base teardown runs last, mirroring SetUp where it runs first, so the GUI is still up
        // while this fixture cleans up.
        GuiTest::TearDown();
    }

    std::string Texture(const std::string& leaf) const { return (m_folder / leaf).string(); }

    //! A PNG of w x h pixels of one colour.
    void WritePng(const std::string& leaf, int w, int h, DWORD colour = 0xFFFFFFFF)
    {
        // A fatal assertion inside this void helper returns only from the helper, so the calling
        // test carries on after a failed write. The lambda gives the same colour for every (x, y).
        ASSERT_TRUE(image_files::WritePng(Texture(leaf), w, h, [colour](int, int) { return colour; }));
    }

    std::unique_ptr<CAnimation> Create(const std::string& leaf)
    {
        return std::unique_ptr<CAnimation>(CreateAnimationByTextureName(Texture(leaf)));
    }

    // The tests take a width above zero to mean the texture is still loaded and zero to mean it
    // has been freed.
    bool Alive(HTEXTURE texture) { return oak->Texture_GetWidth(texture, false) > 0; }

    luabind::object Global(const char* name)
    {
        // Returns whatever the script state holds under the name; a caller reading an unset global
        // must check it, as the missing-texture test does.
        return luabind::globals(Bellwright::CScriptManager::Instance()->GetState())[name];
    }

private:
    std::filesystem::path m_folder;
};

// A 256 x 128 green picture: the rectangle covers the whole texture, the hot spot is its centre
// (128, 64), and speed 0 keeps frame 0 through Play and any Update.
TEST_F(CAnimationTest, ANamedTextureGivesAStillPictureCentredOnItsHotSpot)
{
    WritePng("wide.png", 256, 128, 0xFF00FF00);
    const auto animation = Create("wide.png");
    ASSERT_NE(animation->GetTexture(), 0u);
    EXPECT_EQ(animation->GetFrames(), 1);
    float x = -1, y = -1, w = 0, h = 0;
    animation->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(w, 256.0f);
    EXPECT_EQ(h, 128.0f);
    EXPECT_EQ(Bellwright::GetHotX(animation.get()), 128.0f);
    EXPECT_EQ(Bellwright::GetHotY(animation.get()), 64.0f);
    EXPECT_EQ(animation->GetSpeed(), 0.0f);
    animation->Play();
    animation->Update(0.5f);
    // Even an enormous time step leaves the frame at 0, because nothing advances at speed 0.
    animation->Update(1e9f);
    EXPECT_EQ(animation->GetFrame(), 0);

    // Drawing at the hot spot (128, 64) puts the top-left corner at (0, 0), so the picture fills x
    // 0..255 and y 0..127: (5, 5) and (250, 120) are green and (5, 130) is background.
    afterRender = [&] { animation->Render(128, 64); };
    Frame();
    afterRender = nullptr;
    EXPECT_EQ(Pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(Pixel(250, 120), 0xFF00FF00u);
    EXPECT_EQ(Pixel(5, 130), kBackground);
}

TEST_F(CAnimationTest, AnimationsShareTheirTextureUntilTheLastGoes)
{
    WritePng("shared.png", 16, 16);
    auto first = Create("shared.png");
    auto second = Create("shared.png");
    const HTEXTURE texture = first->GetTexture();
    EXPECT_EQ(second->GetTexture(), texture);
    // The copy constructor's copy also holds the texture, which is why it outlives both originals
    // below.
    auto copy = std::make_unique<CAnimation>(*second);
    first.reset();
    second.reset();
    EXPECT_TRUE(Alive(texture));
    copy.reset();
    EXPECT_FALSE(Alive(texture));
}

// A file that exists but is not an image yields texture 0, width 0 and speed 0. ChangeTextureRect
// still stores 10 and -3 unwrapped, and the render is only checked to run.
TEST_F(CAnimationTest, ATextureTheCacheCannotGiveLeavesAnAnimationWithoutTexture)
{
    std::ofstream(Texture("broken.png")) << "not an image";
    const auto animation = Create("broken.png");
    EXPECT_EQ(animation->GetTexture(), 0u);
    EXPECT_EQ(animation->GetWidth(), 0.0f);
    EXPECT_EQ(animation->GetSpeed(), 0.0f);
    Bellwright::ChangeTextureRect(animation.get(), 10, -3);
    float x = 0, y = 0, w = 0, h = 0;
    animation->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, -3.0f);
    afterRender = [&] { animation->Render(10, 10); };
    Frame();
    afterRender = nullptr;

    // A file that does not exist throws instead of giving an empty animation.
    EXPECT_THROW(Create("missing.png"), std::runtime_error);
}

TEST_F(CAnimationTest, ChangeTextureRectWrapsAroundTheTexture)
{
    WritePng("strip.png", 256, 64);
    const auto animation = Create("strip.png");
    struct Case
    {
        float startX, startY, dx, dy, x, y;
    };
    // Worked cases against 256 x 64: 250 + 10 = 260 wraps to 4; 4 - 10 = -6 wraps to 250; y 60 +
    // 10 = 70 wraps to 6; -512 and -64 are whole multiples and give 0, 0.
    const Case cases[] = {
        {250, 0, 10, 0, 4, 0},
        {4, 0, -10, 0, 250, 0},
        {0, 60, 0, 10, 0, 6},
        {0, 0, -512, -64, 0, 0},
    };
    for (const Case& c : cases)
    {
        // The qualified call uses the oakSprite version without virtual dispatch, giving each case
        // its 32 x 16 starting rectangle.
        animation->oakSprite::SetTextureRect(c.startX, c.startY, 32, 16);
        Bellwright::ChangeTextureRect(animation.get(), c.dx, c.dy);
        float x = 0, y = 0, w = 0, h = 0;
        animation->GetTextureRect(&x, &y, &w, &h);
        EXPECT_EQ(x, c.x) << c.startX << " + " << c.dx;
        EXPECT_EQ(y, c.y) << c.startY << " + " << c.dy;
        EXPECT_EQ(w, 32.0f);
        EXPECT_EQ(h, 16.0f);
    }
}

TEST_F(CAnimationTest, ScriptsCreateAndDriveAnimationsThroughTheClassChain)
{
    WritePng("scripted.png", 64, 32);
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    // Worked values: hot is 1 + 2 = 3, and size is 16 * 16 = 256 after SetTextureRect. The colour
    // comes back from GetColorStr as the same string, and GetColor(3) gives a number.
    scripts->RunString("anim = CreateAnimationByTextureName('" + Texture("scripted.png") +
                       "')\n"
                       "anim:SetColor('0x80FFFFFF')\n"
                       "colour = anim:GetColorStr()\n"
                       "corner = anim:GetColor(3)\n"
                       "anim:SetFlip(true, false, false)\n"
                       "anim:SetHotSpot(1, 2)\n"
                       "hot = anim:GetHotX() + anim:GetHotY()\n"
                       "anim:SetTextureRect(0, 0, 16, 16)\n"
                       "anim:SetFrames(4)\n"
                       "anim:SetFrame(2)\n"
                       "anim:ChangeTextureRect(70, 0)\n"
                       "anim:SetSpeed(10)\n"
                       "size = anim:GetWidth() * anim:GetHeight()\n"
                       "speed = anim:GetSpeed()\n");
    // The pointer is only borrowed from the script value; the script keeps ownership.
    const CAnimation* animation = luabind::object_cast<CAnimation*>(Global("anim"));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(luabind::object_cast<std::string>(Global("colour")), "0x80FFFFFF");
    EXPECT_EQ(luabind::object_cast<double>(Global("corner")), double(0x80FFFFFFu));
    EXPECT_EQ(luabind::object_cast<float>(Global("hot")), 3.0f);
    EXPECT_EQ(luabind::object_cast<float>(Global("size")), 256.0f);
    // The speed passes through a script number, so it is compared with a tolerance.
    EXPECT_NEAR(luabind::object_cast<float>(Global("speed")), 10.0f, 1e-4);
    bool flipX = false, flipY = true;
    animation->GetFlip(&flipX, &flipY);
    EXPECT_TRUE(flipX);
    EXPECT_FALSE(flipY);
    float x = 0, y = 0, w = 0, h = 0;
    animation->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 6.0f); // frame 0's rectangle scrolled by 70 and wrapped at the width 64

    // The script owns what it created: once dropped and collected, the animation and its texture are gone.
    const HTEXTURE texture = animation->GetTexture();
    ASSERT_TRUE(Alive(texture));
    // Dropping the last script reference and collecting destroys the animation, and with it the
    // texture.
    scripts->RunString("anim = nil\ncollectgarbage()\n");
    EXPECT_FALSE(Alive(texture));
}

TEST_F(CAnimationTest, AScriptAskingForAMissingTextureGetsAScriptError)
{
    Bellwright::CScriptManager::Instance()->RunString("anim = CreateAnimationByTextureName('" + Texture("missing.png") +
                                                      "')");
    // Passes when anim is either unset or nil, so the failed call leaves no animation behind.
    EXPECT_FALSE(Global("anim").is_valid() && luabind::type(Global("anim")) != LUA_TNIL);
    const std::string log = Log();
    EXPECT_NE(log.find("Texture not found (1):" + Texture("missing.png")), std::string::npos);
    EXPECT_NE(log.find("Lua error: "), std::string::npos);
    EXPECT_NE(log.find("Specified wrong texture file name"), std::string::npos);
}

} // namespace
