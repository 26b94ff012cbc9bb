/*
 * Checks CEntity's scene-graph rules on the EntityTest fixture. Screen position, angle, scale,
 * depth and opacity compose down the parent chain, and the screen setters undo that composition.
 * Layers and dotted full names come from ancestors, and attach requests that would make a cycle
 * are refused and logged. Other cases follow the fixture's entity manager: InRenderList looks an
 * entity up in the render list to show what Hide, Show, SetVisible, Detach and Destroy do to a
 * subtree. The fixture's journal records when destroyed entities are really deleted.
 */
#include "framework/tarn/CEntity.h"

#include "framework/tarn/CAnimationEffector.h"
#include "tests/framework/tarn/EntityTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using entity_test::EntityTest;
using TarnFramework::CEntity;

constexpr float kPi = 3.14159265f;

// Linear search of the manager's render list; the tests only ask whether an entity is in it, not
// where.
bool InRenderList(const TarnFramework::CEntityManager& manager, const CEntity* e)
{
    const auto& list = manager.GetRenderList();
    return std::find(list.begin(), list.end(), e) != list.end();
}

TEST_F(EntityTest, RootScreenValuesAreItsLocalValues)
{
    // A root has no parent, so each Scr getter returns the local value unchanged.
    CEntity root;
    root.SetXY(10.0f, 20.0f);
    root.SetAngle(1.0f);
    root.SetScale(3.0f);
    root.SetZ(0.25f);
    root.SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(root.GetScrX(), 10.0f);
    EXPECT_FLOAT_EQ(root.GetScrY(), 20.0f);
    EXPECT_FLOAT_EQ(root.GetScrAngle(), 1.0f);
    EXPECT_FLOAT_EQ(root.GetScrScale(), 3.0f);
    EXPECT_FLOAT_EQ(root.GetScrZ(), 0.25f);
    EXPECT_FLOAT_EQ(root.GetScrOpacity(), 0.5f);
}

TEST_F(EntityTest, ChildScreenValuesComposeThroughTheParent)
{
    CEntity parent, child;
    parent.SetXY(100.0f, 100.0f);
    parent.SetAngle(kPi / 2.0f);
    parent.SetScale(2.0f);
    parent.SetZ(0.5f);
    parent.SetOpacity(0.5f);
    // Worked example: the child's offset (10, 0) is scaled by 2 to (20, 0), turned a quarter turn
    // to (0, 20) and added to (100, 100), giving (100, 120). The unrotated position skips the turn
    // and gives (120, 100).
    child.AttachTo(&parent);
    child.SetXY(10.0f, 0.0f);
    child.SetZ(0.25f);
    child.SetOpacity(0.5f);
    child.SetScaleX(3.0f);

    EXPECT_NEAR(child.GetScrX(), 100.0f, 1e-4f);
    EXPECT_NEAR(child.GetScrY(), 120.0f, 1e-4f);
    EXPECT_FLOAT_EQ(child.GetScrXUnrotated(), 120.0f);
    EXPECT_FLOAT_EQ(child.GetScrYUnrotated(), 100.0f);
    EXPECT_FLOAT_EQ(child.GetScrAngle(), kPi / 2.0f);
    // Depth adds along the chain (0.5 + 0.25), while opacity multiplies (0.5 x 0.5).
    EXPECT_FLOAT_EQ(child.GetScrZ(), 0.75f);
    EXPECT_FLOAT_EQ(child.GetScrOpacity(), 0.25f);
    // Each axis scale multiplies separately: 3 x 2 on x and 1 x 2 on y. GetScrScale reports the
    // screen x value, and GetScale reports the local x scale.
    EXPECT_FLOAT_EQ(child.GetScrScaleX(), 6.0f);
    EXPECT_FLOAT_EQ(child.GetScrScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(child.GetScrScale(), 6.0f);
    EXPECT_FLOAT_EQ(child.GetScale(), 3.0f);
}

TEST_F(EntityTest, EffectiveLayerIsTheNearestNonZeroLayerUpTheChain)
{
    CEntity grandparent, parent, child;
    parent.AttachTo(&grandparent);
    child.AttachTo(&parent);
    // A layer of 0 means inherit: the child takes the nearest ancestor's non-zero layer, or 0 when
    // none has one.
    EXPECT_EQ(child.GetLayer(), 0.0f);
    grandparent.SetLayer(3.0f);
    EXPECT_EQ(child.GetLayer(), 3.0f);
    parent.SetLayer(5.0f);
    EXPECT_EQ(child.GetLayer(), 5.0f);
    child.SetLayer(1.0f);
    EXPECT_EQ(child.GetLayer(), 1.0f);
}

TEST_F(EntityTest, ScreenSettersConvertIntoTheParentFrame)
{
    CEntity parent, child;
    parent.SetXY(100.0f, 40.0f);
    parent.SetScaleX(2.0f);
    child.AttachTo(&parent);
    // The inverse of composition: (150 - 100) / 2 gives the local x of 25.
    child.SetScrX(150.0f);
    EXPECT_FLOAT_EQ(child.GetX(), 25.0f);

    parent.SetOpacity(0.5f);
    // Opacity divides by the parent's: 0.25 / 0.5 = 0.5. SetScrScale then divides each axis, 4 / 2
    // on x and 4 / 1 on y.
    child.SetScrOpacity(0.25f);
    EXPECT_FLOAT_EQ(child.GetOpacity(), 0.5f);
    child.SetScrScale(4.0f);
    EXPECT_FLOAT_EQ(child.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(child.GetScaleY(), 4.0f);
}

TEST_F(EntityTest, SetScrXYLandsOnTheScreenPointUnderATurnedScaledParent)
{
    CEntity grandparent, parent, child;
    grandparent.SetXY(30.0f, -10.0f);
    grandparent.SetAngle(0.3f);
    grandparent.SetScale(1.5f);
    parent.AttachTo(&grandparent);
    parent.SetXY(12.0f, 7.0f);
    parent.SetAngle(0.9f);
    parent.SetScaleX(0.5f);
    parent.SetScaleY(2.0f);
    child.AttachTo(&parent);
    // A round trip through a rotated, unevenly scaled two-level chain, so it is only checked to
    // within 1e-3.
    child.SetScrXY(200.0f, 150.0f);
    EXPECT_NEAR(child.GetScrX(), 200.0f, 1e-3f);
    EXPECT_NEAR(child.GetScrY(), 150.0f, 1e-3f);

    CEntity plainParent, plainChild;
    plainParent.SetXY(5.0f, 6.0f);
    plainChild.AttachTo(&plainParent);
    // With no turn or scale the conversion is a plain subtraction, (15 - 5, 26 - 6), exact enough
    // for EXPECT_EQ.
    plainChild.SetScrXY(15.0f, 26.0f);
    EXPECT_EQ(plainChild.GetX(), 10.0f);
    EXPECT_EQ(plainChild.GetY(), 20.0f);
}

TEST_F(EntityTest, OpacityIsClamped)
{
    CEntity e;
    // Values outside 0 to 1 are clamped to the nearest bound.
    e.SetOpacity(1.5f);
    EXPECT_EQ(e.GetOpacity(), 1.0f);
    e.SetOpacity(-0.2f);
    EXPECT_EQ(e.GetOpacity(), 0.0f);
}

TEST_F(EntityTest, FullNameJoinsTheNamesFromTheRoot)
{
    CEntity a, b, c, unnamed;
    a.SetName("a");
    b.SetName("b");
    c.SetName("c");
    b.AttachTo(&a);
    c.AttachTo(&b);
    unnamed.AttachTo(&a);
    EXPECT_EQ(c.GetFullName(), "a.b.c");
    // An empty name still gets its dot, so the unnamed child reads "a.". A root's full name is
    // just its own name.
    EXPECT_EQ(unnamed.GetFullName(), "a.");
    EXPECT_EQ(a.GetFullName(), "a");
}

TEST_F(EntityTest, AttachMovesTheEntityToTheEndOfTheNewParent)
{
    CEntity first, second, child, other;
    other.AttachTo(&second);
    child.AttachTo(&first);
    // Re-attaching removes the child from its old parent and appends it after the new parent's
    // existing child.
    child.AttachTo(&second);
    EXPECT_TRUE(first.GetChildren().empty());
    ASSERT_EQ(second.GetChildren().size(), 2u);
    EXPECT_EQ(second.GetChildren().back(), &child);
    EXPECT_EQ(child.GetParent(), &second);
    // A null parent is ignored; only Detach makes the entity a root again and takes it out of the
    // parent's children.
    child.AttachTo(nullptr);
    EXPECT_EQ(child.GetParent(), &second);
    child.Detach();
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(second.GetChildren().size(), 1u);
}

TEST_F(EntityTest, AttachingToItselfOrADescendantIsRefusedAndLogged)
{
    CEntity a, b, c;
    a.SetName("a");
    b.SetName("b");
    c.SetName("c");
    b.AttachTo(&a);
    c.AttachTo(&b);

    // Both requests would make a cycle. They leave the whole tree as it was, and the log names
    // each entity by its full name.
    a.AttachTo(&a);
    a.AttachTo(&c);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(c.GetParent(), &b);
    EXPECT_EQ(c.GetFullName(), "a.b.c");
    const std::string log = Log();
    EXPECT_NE(log.find("Failed to attach entity \"a\" to \"a\""), std::string::npos);
    EXPECT_NE(log.find("Failed to attach entity \"a\" to \"a.b.c\""), std::string::npos);
}

TEST_F(EntityTest, HidingAParentTakesItsSubtreeOutOfTheRenderList)
{
    CEntity parent, child, grandchild;
    child.AttachTo(&parent);
    grandchild.AttachTo(&child);
    parent.UpdateRenderState();
    // UpdateRenderState on the root adds the whole subtree, down to the grandchild.
    ASSERT_TRUE(InRenderList(*manager, &grandchild));

    // Hide removes the entity and all its descendants, which then report IsHidden.
    parent.Hide();
    EXPECT_FALSE(InRenderList(*manager, &parent));
    EXPECT_FALSE(InRenderList(*manager, &child));
    EXPECT_FALSE(InRenderList(*manager, &grandchild));
    EXPECT_TRUE(grandchild.IsHidden());

    // SetVisible affects only this entity: Show re-adds the parent and the grandchild but not the
    // child.
    child.SetVisible(false);
    parent.Show();
    EXPECT_TRUE(InRenderList(*manager, &parent));
    EXPECT_FALSE(InRenderList(*manager, &child));
    EXPECT_TRUE(InRenderList(*manager, &grandchild)) << "an invisible parent leaves its children drawn";
}

TEST_F(EntityTest, DetachFromAHiddenParentKeepsTheEntityOutUntilRefreshed)
{
    CEntity parent, child;
    child.AttachTo(&parent);
    parent.Hide();
    // Detaching does not re-add the entity; it stays out of the list until its own
    // UpdateRenderState.
    child.Detach();
    EXPECT_FALSE(InRenderList(*manager, &child));
    child.UpdateRenderState();
    EXPECT_TRUE(InRenderList(*manager, &child));
}

TEST_F(EntityTest, DestroyFlagsTheSubtreeAndTakesItOffTheRenderList)
{
    auto* parent = AddJoined("parent");
    auto* child = AddJoined("child");
    child->AttachTo(parent);
    ASSERT_TRUE(InRenderList(*manager, child));

    // Destroy only flags the subtree and clears it from the render list. The following Render and
    // Update delete the entities, parent first.
    parent->Destroy();
    EXPECT_FALSE(parent->IsAlive());
    EXPECT_FALSE(child->IsAlive());
    EXPECT_FALSE(child->IsVisible());
    EXPECT_FALSE(child->IsActive());
    EXPECT_TRUE(manager->GetRenderList().empty());
    manager->Render();
    manager->Update(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent deleted", "child deleted"}));
}

TEST_F(EntityTest, DestroyChildrenAndDestroyEffectors)
{
    CEntity* parent = AddJoined("parent");
    CEntity* plain = AddJoined("plain");
    auto* effector = new TarnFramework::CAnimationEffector();
    manager->Add(effector);
    // Update joins the added effector to the manager before it is attached.
    manager->Update(0.0f);
    plain->AttachTo(parent);
    effector->AttachTo(parent);

    // Only effector children are destroyed, and they are also detached; the plain child stays.
    parent->DestroyEffectors();
    EXPECT_FALSE(effector->IsAlive());
    EXPECT_EQ(effector->GetParent(), nullptr);
    EXPECT_TRUE(plain->IsAlive());
    ASSERT_EQ(parent->GetChildren().size(), 1u);

    // DestroyChildren empties the child list but leaves the parent alive.
    parent->DestroyChildren();
    EXPECT_FALSE(plain->IsAlive());
    EXPECT_TRUE(parent->GetChildren().empty());
    EXPECT_TRUE(parent->IsAlive());
}

TEST_F(EntityTest, DeletingAParentFirstLeavesTheChildrenAsRoots)
{
    CEntity child;
    {
        CEntity parent;
        child.AttachTo(&parent);
    }
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(child.GetFullName(), "");
}

TEST_F(EntityTest, StoppedAncestorPausesAndFlagsAreNotInheritedOtherwise)
{
    CEntity parent, child;
    child.AttachTo(&parent);
    parent.SetActive(false);
    parent.SetVisible(false);
    // The inactive and invisible flags stay on the parent alone.
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(child.IsVisible());
    // Stop does reach down: the child reports paused and not active until Go.
    parent.Stop();
    EXPECT_TRUE(child.IsPaused());
    EXPECT_FALSE(child.IsActive());
    parent.Go();
    EXPECT_FALSE(child.IsPaused());
}

} // namespace
