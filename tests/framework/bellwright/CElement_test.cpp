/*
 * Tests the element tree: how world transforms are built from hot spot, scale, rotation, position
 * and parent, when that computation is cached per frame, how children are ordered for drawing, and
 * how parent-child links and reference counts are undone from either side. The last test covers
 * the rectangle and quad helpers of the drawing code. Elements are made with a zero rectangle and
 * record their Update and Render calls in an optional journal.
 */
#include "framework/bellwright/CElement.h"

#include "framework/bellwright/CTreeRoot.h"
#include "framework/bellwright/ElementDrawing.h"
#include "tests/framework/bellwright/AppTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using app_test::RecordingElement;
using Bellwright::CPointer;
using Bellwright::Point;

namespace
{

// Returns an element with an empty rectangle at the origin; a null journal means its calls are not
// recorded.
CPointer<RecordingElement> MakeElement(std::vector<std::string>* journal = nullptr, const std::string& name = "e")
{
    return CPointer<RecordingElement>(new RecordingElement(journal, name, 0, 0, 0, 0));
}

// Maps a local point to world space through the element's last computed transform, so
// UpdateTransform must run first.
Point WorldOf(const RecordingElement& element, Point p)
{
    return Bellwright::TransformPoint(p, element.GetWorldTransform());
}

TEST(CElementTest, HotSpotIsPlacedAtThePosition)
{
    CPointer<RecordingElement> element = MakeElement();
    // The hot spot is subtracted before the position is added: with hot spot (10, 5) placed at
    // (100, 100), the local origin lands at (90, 95).
    element->SetHotSpot(10, 5);
    element->Place(100, 100);
    element->UpdateTransform(1);
    EXPECT_EQ(WorldOf(*element, Point(0, 0)), Point(90, 95));
    EXPECT_EQ(WorldOf(*element, Point(10, 5)), Point(100, 100));
}

TEST(CElementTest, WorldTransformIsHotSpotScaleRotationPositionThenParent)
{
    CPointer<RecordingElement> parent = MakeElement();
    CPointer<RecordingElement> child = MakeElement();
    parent->AddChild(child.Get());
    parent->Place(50, 0);
    child->SetHotSpot(1, 0);
    child->SetScale(2, 2);
    child->SetAngle(static_cast<float>(M_PI / 2));
    child->Place(10, 10);
    child->UpdateTransform(1);
    // (3, 0): hot spot -> (2, 0), scale -> (4, 0), a quarter turn clockwise on screen -> (0, 4), position -> (10,
    // 14), parent -> (60, 14).
    const Point p = WorldOf(*child, Point(3, 0));
    EXPECT_NEAR(p.x, 60.0f, 1e-4f);
    EXPECT_NEAR(p.y, 14.0f, 1e-4f);
    EXPECT_EQ(child->GetParentElement(), parent.Get());
}

TEST(CElementTest, TransformIsComputedOncePerFrame)
{
    CPointer<RecordingElement> parent = MakeElement();
    CPointer<RecordingElement> child = MakeElement();
    parent->AddChild(child.Get());
    // UpdateTransform takes a frame number. The move and dirty mark in frame 1 are ignored because
    // frame 1 was already computed, and frame 2 picks up (2, 2).
    child->Place(1, 1);
    child->UpdateTransform(1);
    child->MoveQuietly(2, 2);
    child->OnPositionChanged(2, 2);
    child->UpdateTransform(1);
    EXPECT_EQ(WorldOf(*child, Point()), Point(1, 1)) << "a second computation in the same frame";
    child->UpdateTransform(2);
    EXPECT_EQ(WorldOf(*child, Point()), Point(2, 2));

    // Not dirty and the parent unchanged: the frame passes without a computation.
    child->MoveQuietly(3, 3);
    child->UpdateTransform(3);
    EXPECT_EQ(WorldOf(*child, Point()), Point(2, 2));
    EXPECT_EQ(child->TransformFrame(), 2u);

    // A parent that recomputes forces its children to follow.
    parent->Place(100, 0);
    child->UpdateTransform(4);
    EXPECT_EQ(WorldOf(*child, Point()), Point(103, 3));
}

TEST(CElementTest, MirroredParentTurnsTheChildTheOtherWay)
{
    CPointer<RecordingElement> parent = MakeElement();
    CPointer<RecordingElement> child = MakeElement();
    parent->AddChild(child.Get());
    parent->SetScale(-1, 1);
    child->SetAngle(static_cast<float>(M_PI / 2));
    child->UpdateTransform(1);
    // The child's own quarter turn is taken back: (1, 0) turns to (0, -1), then mirrored it stays (0, -1).
    const Point p = WorldOf(*child, Point(1, 0));
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, -1.0f, 1e-5f);
}

TEST(CElementTest, ChildrenAreDrawnByOrderKeyKeepingEqualKeysInPlace)
{
    std::vector<std::string> journal;
    CPointer<RecordingElement> parent = MakeElement(nullptr);
    CPointer<RecordingElement> a = MakeElement(&journal, "a");
    CPointer<RecordingElement> b = MakeElement(&journal, "b");
    CPointer<RecordingElement> c = MakeElement(&journal, "c");
    for (RecordingElement* e : {a.Get(), b.Get(), c.Get()})
        parent->AddChild(e);
    // The order change takes effect only after the children are marked dirty and sorted again.
    // Equal orders keep the order in which the children were added.
    c->SetOrder(-1);
    parent->SetChildrenDirty();
    parent->Render(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Render", "a.Render", "b.Render"}));

    journal.clear();
    // A hidden child still receives Update but is skipped when rendering.
    b->SetVisible(false);
    parent->Update(0.1f);
    parent->Render(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Update", "a.Update", "b.Update", "c.Render", "a.Render"}));
}

TEST(CElementTest, TreeLinksAreUndoneFromBothSides)
{
    CPointer<RecordingElement> child = MakeElement();
    {
        CPointer<RecordingElement> parent = MakeElement();
        parent->AddChild(child.Get());
        // Joining a tree adds one reference to the child. Removing it drops that reference and
        // clears its parent, and a second RemoveChild of the same child changes nothing.
        EXPECT_EQ(child->GetRefCount(), 2);
        EXPECT_EQ(child->GetParent(), parent.Get());
        parent->RemoveChild(child.Get());
        EXPECT_EQ(child->GetParent(), nullptr);
        EXPECT_EQ(child->GetRefCount(), 1);
        parent->RemoveChild(child.Get());
        parent->AddChild(child.Get());
    }
    // The parent died first and unlinked its child.
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetRefCount(), 1);

    // A child deleted by its owner while still in a tree leaves it.
    Bellwright::CTreeRoot root;
    auto* owned = new RecordingElement(nullptr, "owned", 0, 0, 0, 0);
    root.AddChild(owned);
    delete owned;
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST(ElementDrawingTest, RectangleCornersInEitherOrder)
{
    // The corners come out sorted whichever way round the two points are given.
    const oakRect rect(10, 20, 2, 4);
    EXPECT_EQ(Bellwright::RectTopLeft(rect), Point(2, 4));
    EXPECT_EQ(Bellwright::RectBottomRight(rect), Point(10, 20));
    EXPECT_EQ(Bellwright::RectTopRight(rect), Point(10, 4));
    EXPECT_EQ(Bellwright::RectBottomLeft(rect), Point(2, 20));
    oakQuad quad;
    // The arguments are x, y, width and height: v[2] is the far corner (1 + 3, 2 + 4), and v[3] is
    // the corner at x = 1 on the far row.
    Bellwright::SetQuadRect(quad, 1, 2, 3, 4);
    Bellwright::SetQuadColor(quad, 0x80FF0000);
    EXPECT_EQ(quad.v[2].x, 4.0f);
    EXPECT_EQ(quad.v[2].y, 6.0f);
    EXPECT_EQ(quad.v[3].x, 1.0f);
    EXPECT_EQ(quad.v[3].col, 0x80FF0000u);
}

} // namespace
