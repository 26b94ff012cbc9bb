/*
 * Tests the composition element. It checks that the picture is drawn about the hot spot with
 * position, scale and opacity, and that the effector runs with or without a picture. It also
 * checks world transforms built through parent links, refused parent loops, and animation frames
 * tied to the effector's time. The fixture's draw hook and Frame render a frame and read back
 * pixels. Before each UpdateTransform the tests advance the context frame, and the element's frame
 * stamp shows whether its transform was rebuilt. The helpers return owned elements: a solid square
 * and a ten-frame strip. The last tests go through the Lua bindings.
 */
#include "framework/bellwright/CCompositionElement.h"

#include "tests/framework/bellwright/CompositionTestFixture.h"

#include <memory>

namespace
{

using Bellwright::CCompositionElement;
using composition_test::CompositionTest;
using TarnFramework::CAnimationEffector;

const DWORD kRed = 0xFFFF0000;

class CompositionElementTest : public CompositionTest
{
protected:
    //! An element over a solid 20 x 20 picture, hot spot at its centre.
    std::unique_ptr<CCompositionElement> RedSquare()
    {
        auto element =
            std::unique_ptr<CCompositionElement>(Bellwright::CreateCompositionElement(Solid("red.png", 20, 20, kRed)));
        element->SetHotSpot(10.0f, 10.0f);
        return element;
    }

    //! Ten frames of 10 x 10 pixels side by side, played at 10 frames per second without looping.
    std::unique_ptr<CCompositionElement> TenFrames()
    {
        auto element = std::unique_ptr<CCompositionElement>(Bellwright::CreateCompositionElement(
            Picture("frames.png", 100, 10, [](int x, int) { return 0xFF000000u | static_cast<DWORD>(x / 10); })));
        Bellwright::CAnimation* animation = element->GetAnimation();
        animation->SetTextureRect(0.0f, 0.0f, 10.0f, 10.0f);
        animation->SetFrames(10);
        animation->SetSpeed(10.0f);
        animation->SetMode(0);
        return element;
    }
};

TEST_F(CompositionElementTest, TheElementDrawsItsPictureAboutTheHotSpotWithItsPlacement)
{
    auto element = RedSquare();
    element->SetXY(100.0f, 100.0f);
    draw = [&] { element->Render(); };
    Frame();
    // With the hot spot at (10, 10) and the element at (100, 100), the square covers 90 to 109 on
    // both axes; x = 115 lies outside it.
    EXPECT_EQ(Pixel(91, 91), kRed);
    EXPECT_EQ(Pixel(108, 108), kRed);
    EXPECT_EQ(Pixel(115, 100), kBackground);

    // Scale 2 about the hot spot widens the square to 80 to 119, which takes in x = 115 but not
    // (79, 79).
    element->SetScale(2.0f);
    Frame();
    EXPECT_EQ(Pixel(115, 100), kRed) << "scaled about the hot spot";
    EXPECT_EQ(Pixel(79, 79), kBackground);
}

TEST_F(CompositionElementTest, AnElementWithoutPictureRunsItsEffectorAndDrawsNothing)
{
    CCompositionElement element(nullptr);
    element.GetEffector()->SetKey(CAnimationEffector::CHANNEL_Y, 0.0f, 0.0f);
    element.GetEffector()->SetKey(CAnimationEffector::CHANNEL_Y, 1.0f, 50.0f);
    element.GetEffector()->Play();
    // Y is keyed from 0 at 0 s to 50 at 1 s, so half a second lands halfway, at 25.
    element.Update(0.5f);
    EXPECT_FLOAT_EQ(element.GetY(), 25.0f);
    draw = [&] { element.Render(); };
    Frame();
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 0);
}

TEST_F(CompositionElementTest, MovingAParentMovesItsChildrenInTheSameFrame)
{
    CCompositionElement parent(nullptr);
    CCompositionElement child(nullptr);
    child.SetParentElement(&parent);
    child.SetXY(5.0f, 0.0f);
    parent.SetXY(100.0f, 50.0f);
    context->AdvanceFrame();
    child.UpdateTransform();
    // The child's offset (5, 0) is added to the parent's position (100, 50).
    EXPECT_FLOAT_EQ(child.GetWorldTransform().tx, 105.0f);
    EXPECT_FLOAT_EQ(child.GetWorldTransform().ty, 50.0f);

    parent.SetX(200.0f);
    context->AdvanceFrame();
    child.UpdateTransform();
    EXPECT_FLOAT_EQ(child.GetWorldTransform().tx, 205.0f);
    EXPECT_EQ(child.GetTransformFrame(), context->GetFrame()) << "rebuilt against the parent's new transform";

    context->AdvanceFrame();
    child.UpdateTransform();
    // No placement changed, so the child keeps the stamp of the frame in which it was last
    // rebuilt.
    EXPECT_EQ(child.GetTransformFrame(), context->GetFrame() - 1) << "nothing changed: frame f - 1";
    EXPECT_EQ(parent.GetTransformFrame(), context->GetFrame() - 1);
}

TEST_F(CompositionElementTest, ATurnedParentTurnsItsChildAroundItself)
{
    CCompositionElement parent(nullptr);
    CCompositionElement child(nullptr);
    child.SetParentElement(&parent);
    child.SetXY(10.0f, 0.0f);
    parent.SetXY(100.0f, 100.0f);
    // A quarter turn rotates the child's offset (10, 0) to (0, 10), so it ends up at (100, 110).
    parent.SetAngle(1.5707964f);
    context->AdvanceFrame();
    child.UpdateTransform();
    EXPECT_NEAR(child.GetWorldTransform().tx, 100.0f, 1e-3f);
    EXPECT_NEAR(child.GetWorldTransform().ty, 110.0f, 1e-3f);
}

TEST_F(CompositionElementTest, ParentLinksThatWouldLoopAreRefused)
{
    CCompositionElement a(nullptr);
    CCompositionElement b(nullptr);
    a.SetName("a");
    b.SetName("b");
    b.SetParentElement(&a);
    // b already hangs from a, so linking a to b would close a loop; the link is refused and
    // logged. The link of a to itself is refused as well.
    a.SetParentElement(&b);
    a.SetParentElement(&a);
    EXPECT_EQ(a.GetParentElement(), nullptr);
    EXPECT_EQ(b.GetParentElement(), &a);
    EXPECT_NE(Log().find("Failed to set parent element of \"a\" to \"b\""), std::string::npos);
}

TEST_F(CompositionElementTest, ChildrenForgetAParentThatIsDeleted)
{
    auto parent = std::make_unique<CCompositionElement>(nullptr);
    CCompositionElement child(nullptr);
    child.SetParentElement(parent.get());
    // Deleting the parent clears the child's link, so the later UpdateTransform does not reach the
    // freed parent.
    parent.reset();
    EXPECT_EQ(child.GetParentElement(), nullptr);
    context->AdvanceFrame();
    child.UpdateTransform();
}

TEST_F(CompositionElementTest, OpacityBelowOneHundredthHidesTheElement)
{
    auto element = RedSquare();
    element->SetXY(50.0f, 50.0f);
    draw = [&] { element->Render(); };
    // 0.005 is below the one-hundredth threshold, so nothing is drawn.
    element->SetOpacity(0.005f);
    Frame();
    EXPECT_EQ(Pixel(50, 50), kBackground);

    element->SetOpacity(0.01f);
    Frame();
    // 255 x 0.01 = 2.55, which the vertex alpha truncates to 2.
    EXPECT_EQ(element->GetQuad().v[0].col >> 24, 2u) << "255 x 0.01, truncated";

    element->SetOpacity(1.0f);
    element->SetParentOpacity(0.5f);
    element->SetBlendColor(0xFF80FFFF);
    // Red from the blend colour is 0x80; halved by the parent opacity of 0.5, it leaves 0x40 red.
    Frame();
    // The blend colour in place of the picture's white vertices, at half the alpha.
    EXPECT_TRUE(gui_test::Near(Pixel(50, 50), 0xFF400000)) << std::hex << Pixel(50, 50);
}

TEST_F(CompositionElementTest, ASynchronizedFrameFollowsTheEffectorAcrossTheWindow)
{
    auto element = TenFrames();
    // With synchronization on, the lifetime window from 1 s to 3 s is mapped onto frames 0 to 9.
    // For example, at 2 s the position is half of 9, which is 4.5 and truncates to 4; at 2.5 s it
    // is 6.75, which gives 6. Times outside the window clamp to the first or last frame.
    element->SetFrameSynchronizationActive(true);
    element->GetEffector()->SetLifeTime(1.0f, 3.0f);
    element->GetAnimation()->Play();
    const struct
    {
        float time;
        int frame;
    } cases[] = {{0.0f, 0}, {1.0f, 0}, {2.0f, 4}, {2.5f, 6}, {3.0f, 9}, {4.0f, 9}};
    for (const auto& c : cases)
    {
        element->GetEffector()->SetCurrentTime(c.time);
        element->Update(0.0f);
        EXPECT_EQ(element->GetAnimation()->GetFrame(), c.frame) << "time " << c.time;
    }

    element->GetEffector()->SetCurrentTime(1.0f);
    // The effector moves from 1 s to 1.35 s, which gives 0.175 x 9 = 1.575, or frame 1. At 10
    // frames per second on its own, the animation would have advanced 3.5 frames.
    element->Update(0.35f);
    EXPECT_EQ(element->GetAnimation()->GetFrame(), 1) << "the animation does not run by itself";
}

TEST_F(CompositionElementTest, RewindingShowsTheMatchingFrame)
{
    auto element = TenFrames();
    element->Rewind(true);
    EXPECT_EQ(element->GetAnimation()->GetFrame(), 9);
    element->Rewind(false);
    EXPECT_EQ(element->GetAnimation()->GetFrame(), 0);
    const struct
    {
        float time;
        int frame;
    } cases[] = {{0.55f, 5}, {0.99f, 9}, {1.0f, 9}, {7.0f, 9}, {0.0f, 0}};
    for (const auto& c : cases)
    {
        element->Rewind(c.time);
        EXPECT_EQ(element->GetAnimation()->GetFrame(), c.frame) << "time " << c.time;
        EXPECT_EQ(element->GetEffector()->GetTime(), c.time);
        EXPECT_FALSE(element->GetEffector()->IsPaused());
    }
}

TEST_F(CompositionElementTest, ScriptsCreateAndShapeElements)
{
    const std::string picture = Solid("red.png", 20, 20, kRed);
    // Channel 1 here is X: SetToStart below moves X to the keyed start value of 30, overriding
    // SetXY(40, 40).
    gui_test::RunLua("element = CreateCompositionElement('" + picture +
                     "')\n"
                     "child = CreateCompositionElement('" +
                     picture +
                     "')\n"
                     "child:SetParentElement(element)\n"
                     "sameParent = child:GetParentElement() == element\n"
                     "width = element:GetTexture():GetWidth()\n"
                     "element:GetEffector():SetKey(1, 0, 30)\n"
                     "element:GetEffector():SetLifeTime(0, 1)\n"
                     "element:SetHotSpot(10, 10)\n"
                     "element:SetVisible(false)\n"
                     "element:SetBlendColor(0x80FFFFFF)\n"
                     "element:SetFrameSynchronizationActive(true)\n"
                     "element:SetXY(40, 40)\n"
                     "child:SetParentElement(nil)\n"
                     "noParent = child:GetParentElement() == nil");
    EXPECT_EQ(Log().find("Lua error"), std::string::npos) << Log();
    EXPECT_TRUE(gui_test::LuaGlobal<bool>("sameParent"));
    EXPECT_TRUE(gui_test::LuaGlobal<bool>("noParent"));
    EXPECT_EQ(gui_test::LuaGlobal<float>("width"), 20.0f);
    // The test takes ownership of the script-created elements, and the final Lua line drops the
    // script's references to them.
    std::unique_ptr<CCompositionElement> element(gui_test::LuaGlobal<CCompositionElement*>("element"));
    std::unique_ptr<CCompositionElement> child(gui_test::LuaGlobal<CCompositionElement*>("child"));
    EXPECT_FALSE(element->IsElementVisible());
    EXPECT_TRUE(element->UsesBlendColor());
    EXPECT_EQ(element->GetBlendColor(), 0x80FFFFFFu);
    EXPECT_EQ(element->GetX(), 40.0f);
    element->GetEffector()->SetToStart();
    EXPECT_EQ(element->GetX(), 30.0f);
    // Returning to the start makes the element visible again after SetVisible(false).
    EXPECT_TRUE(element->IsElementVisible());
    gui_test::RunLua("element = nil child = nil");
}

TEST_F(CompositionElementTest, AMissingPictureIsAScriptError)
{
    // A picture that cannot be loaded raises a Lua error, and the global is left nil.
    gui_test::RunLua("element = CreateCompositionElement('nowhere.png')");
    EXPECT_NE(Log().find("Lua error"), std::string::npos);
    EXPECT_TRUE(gui_test::LuaGlobalIsNil("element"));
}

} // namespace
