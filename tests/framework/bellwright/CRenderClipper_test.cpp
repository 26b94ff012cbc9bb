/*
 * Tests CRenderClipper, which sets engine clipping before a drawable draws and restores it
 * afterwards. The fixture draws a white full-screen quad between ApplyClipping and RestoreClipping
 * in the frame's afterRender hook, and the tests read pixels to see what was clipped. Other tests
 * check how Reset and AssignClippingRect change the stored state, and that script calls reach C++
 * overrides.
 */
#include "framework/bellwright/CRenderClipper.h"

#include "framework/services/ScriptBinding.h"

#include "tests/framework/bellwright/GuiTestFixture.h"

namespace
{

using Bellwright::CRenderClipper;
using gui_test::GuiTest;

const DWORD kWhite = 0xFFFFFFFF;

class CRenderClipperTest : public GuiTest
{
protected:
    // A quad covering the whole screen at depth 0.5 with white vertices and default blending.
    static oakQuad FullScreenQuad()
    {
        oakQuad quad;
        const float corners[4][2] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
        for (int i = 0; i < 4; ++i)
        {
            quad.v[i].x = corners[i][0];
            quad.v[i].y = corners[i][1];
            quad.v[i].z = 0.5f;
            quad.v[i].col = kWhite;
        }
        quad.blend = BLEND_DEFAULT;
        return quad;
    }

    //! Fills the whole screen with white, as a clipped drawable draws itself.
    void DrawBracketed(CRenderClipper& clipper)
    {
        // ApplyClipping must come before the draw and RestoreClipping after it. The second frame
        // of the first test shows that Restore lets later draws reach the whole screen again.
        clipper.ApplyClipping();
        const oakQuad quad = FullScreenQuad();
        oak->Gfx_RenderQuad(&quad);
        clipper.RestoreClipping();
    }
};

TEST_F(CRenderClipperTest, ClipsToTheTruncatedRectangleAndThenToTheWholeScreen)
{
    CRenderClipper clipper;
    // The four values act as x, y, width and height and are truncated: x 10.9 becomes 10 and width
    // 100.7 becomes 100, so columns 10..109 are drawn. Likewise y 20.2 and height 50.5 give rows
    // 20..69.
    clipper.SetClippingRect(10.9f, 20.2f, 100.7f, 50.5f);
    afterRender = [&] { DrawBracketed(clipper); };
    Frame();
    EXPECT_EQ(Pixel(10, 20), kWhite);
    EXPECT_EQ(Pixel(109, 69), kWhite);
    EXPECT_EQ(Pixel(9, 20), kBackground);
    EXPECT_EQ(Pixel(10, 19), kBackground);
    EXPECT_EQ(Pixel(110, 69), kBackground);
    EXPECT_EQ(Pixel(109, 70), kBackground);

    // The bracket's end clips to the whole screen again.
    afterRender = [&]
    {
        DrawBracketed(clipper);
        const oakQuad quad = FullScreenQuad();
        oak->Gfx_RenderQuad(&quad);
    };
    Frame();
    EXPECT_EQ(Pixel(200, 200), kWhite);
}

// After ResetClippingRect the clipper is disabled, and its bracket leaves the engine's own
// 0,0,50,50 clipping in force. Pixel 49,49 is therefore drawn and pixel 60,60 is not.
TEST_F(CRenderClipperTest, AResetClipperLeavesTheEngineClippingAlone)
{
    CRenderClipper clipper;
    clipper.SetClippingRect(0, 0, 10, 10);
    clipper.ResetClippingRect();
    EXPECT_FALSE(clipper.IsClippingEnabled());
    afterRender = [&]
    {
        oak->Gfx_SetClipping(0, 0, 50, 50);
        DrawBracketed(clipper);
    };
    Frame();
    afterRender = nullptr;
    // Sets engine clipping back to the whole screen, so the 50 by 50 clip does not carry past this
    // test.
    oak->Gfx_SetClipping();
    EXPECT_EQ(Pixel(49, 49), kWhite);
    EXPECT_EQ(Pixel(60, 60), kBackground);
}

// Assign copies both the enabled flag and the rectangle: a reset source is disabled but still
// holds x2 = 3. The stored rectangle keeps the four arguments as given in x1, y1, x2, y2.
// Assigning nullptr leaves the target as it was, still enabled with the copy from the second
// source and with bClean false.
TEST(CRenderClipperAssignTest, AssignCopiesTheStateOfTheOtherClipper)
{
    CRenderClipper source;
    source.SetClippingRect(1, 2, 3, 4);
    source.ResetClippingRect();
    CRenderClipper target;
    target.SetClippingRect(5, 6, 7, 8);
    target.AssignClippingRect(&source);
    EXPECT_FALSE(target.IsClippingEnabled());
    EXPECT_EQ(target.GetClippingRect().x2, 3.0f);

    source.SetClippingRect(9, 10, 11, 12);
    target.AssignClippingRect(&source);
    target.AssignClippingRect(nullptr);
    EXPECT_TRUE(target.IsClippingEnabled());
    EXPECT_EQ(target.GetClippingRect().x1, 9.0f);
    EXPECT_EQ(target.GetClippingRect().y2, 12.0f);
    EXPECT_FALSE(target.GetClippingRect().bClean);
}

// drawable is handed to Lua as a CRenderClipper pointer. The script's ResetClippingRect still
// reaches the override, which is shown by resets being 1.
TEST(CRenderClipperScriptTest, ScriptsSetResetAndAssignThroughOverrides)
{
    // A drawable that carries the clipper as its second base and overrides one operation.
    struct Drawable : CRenderClipper
    {
        void ResetClippingRect() override
        {
            ++resets;
            CRenderClipper::ResetClippingRect();
        }
        int resets = 0;
    };
    Drawable drawable;
    CRenderClipper other;
    other.SetClippingRect(1, 2, 3, 4);
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::globals(L)["drawable"] = static_cast<CRenderClipper*>(&drawable);
    luabind::globals(L)["other"] = &other;
    Bellwright::CScriptManager::Instance()->RunString("drawable:SetClippingRect(10, 20, 30, 40)\n"
                                                      "drawable:ResetClippingRect()\n"
                                                      "other:AssignClippingRect(drawable)\n"
                                                      "drawable:AssignClippingRect(nil)\n");
    EXPECT_EQ(drawable.resets, 1);
    EXPECT_FALSE(drawable.IsClippingEnabled());
    EXPECT_FALSE(other.IsClippingEnabled());
    EXPECT_EQ(other.GetClippingRect().x1, 10.0f);
    EXPECT_EQ(other.GetClippingRect().y2, 40.0f);
    // Clears the globals so that Lua holds no pointers to these stack objects after the test.
    luabind::globals(L)["drawable"] = luabind::nil;
    luabind::globals(L)["other"] = luabind::nil;
}

} // namespace
