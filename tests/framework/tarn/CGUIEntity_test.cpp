/*
 * Tests CGUIEntity's hit rectangle and its mouse tracking. HitTest cases use bare entities. The
 * rest use GuiEntityTest, where Move, Press, Release and Frame feed mouse input and run the entity
 * manager. CProbeGui turns each OnMouseOver, OnLeftButton and OnRightButton call into a journal
 * line. The cases show that only the topmost live entity under the mouse sees it, by layer and
 * then z. They also show how entering, leaving and button releases are reported when an entity is
 * covered or uncovered.
 */
#include "framework/tarn/CGUIEntity.h"

#include "tests/framework/tarn/GuiEntityTestFixture.h"

#include <string>
#include <vector>

namespace
{

using gui_entity_test::GuiEntityTest;
using TarnFramework::CGUIEntity;

//! Writes every report into a shared journal as "<name> over|left|right <0|1>".
class CProbeGui : public CGUIEntity
{
public:
    CProbeGui(std::vector<std::string>* journal, const std::string& name, float x, float y, float w, float h)
        : m_journal(journal)
    {
        SetName(name);
        SetRect(x, y, w, h);
    }

    void OnMouseOver(bool over) override { Note("over", over); }
    void OnLeftButton(bool pressed) override { Note("left", pressed); }
    void OnRightButton(bool pressed) override { Note("right", pressed); }

private:
    // Uses the name given by SetName, so journal lines tell the probes apart.
    void Note(const char* what, bool on) { m_journal->push_back(m_name + " " + what + " " + (on ? "1" : "0")); }

    std::vector<std::string>* m_journal; //!< not owned
};

class GUIEntityTest : public GuiEntityTest
{
protected:
    void SetUp() override
    {
        GuiEntityTest::SetUp();
        // Parks the mouse away from every probe, so the first move into one is an enter.
        Move(500, 500);
    }

    //! A probe joined to the entity manager by one frame.
    CProbeGui* Probe(const std::string& name, float x, float y, float w, float h)
    {
        // Add and one Frame join the probe to the manager before it can track the mouse.
        CProbeGui* probe = Add(new CProbeGui(&journal, name, x, y, w, h));
        Frame();
        return probe;
    }

    std::vector<std::string> journal;
};

using Strings = std::vector<std::string>;

TEST(GUIEntityHitTest, TheRectangleHoldsItsLeftAndTopEdgesOnly)
{
    CGUIEntity entity;
    // SetRect takes left, top, width and height, and the right and bottom edges are excluded. This
    // rectangle therefore covers x 10 to under 110 and y 10 to under 30.
    EXPECT_FALSE(entity.HitTest(0.0f, 0.0f)) << "a new entity has an empty rectangle";
    entity.SetRect(10.0f, 10.0f, 100.0f, 20.0f);
    const struct
    {
        float x, y;
        bool inside;
    } cases[] = {{10, 10, true}, {109.5f, 29.5f, true}, {110, 15, false}, {50, 30, false}, {9.9f, 15, false}};
    for (const auto& c : cases)
        EXPECT_EQ(entity.HitTest(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST(GUIEntityHitTest, MovingTheEntityKeepsTheRectangleCentredOnIt)
{
    CGUIEntity entity;
    entity.SetRect(0.0f, 0.0f, 100.0f, 20.0f);
    // SetXY re-centres the rectangle: 200 - 100 / 2 = 150 on x and 50 - 20 / 2 = 40 on y.
    entity.SetXY(200.0f, 50.0f);
    EXPECT_EQ(entity.GetRect().x1, 150.0f);
    EXPECT_EQ(entity.GetRect().y1, 40.0f);
    EXPECT_EQ(entity.GetRect().x2, 250.0f);
    EXPECT_EQ(entity.GetRect().y2, 60.0f);
}

TEST(GUIEntityHitTest, EveryEntityIsListedWhileItLives)
{
    const std::size_t before = CGUIEntity::GetEntities().size();
    {
        CGUIEntity a;
        CGUIEntity b;
        // Each entity joins the static list on construction, newest last, and leaves it on
        // destruction.
        EXPECT_EQ(CGUIEntity::GetEntities().size(), before + 2);
        EXPECT_EQ(CGUIEntity::GetEntities().back(), &b);
    }
    EXPECT_EQ(CGUIEntity::GetEntities().size(), before);
}

TEST_F(GUIEntityTest, OnlyTheTopmostEntityUnderTheMouseSeesIt)
{
    const struct
    {
        float layerA, zA, layerB, zB;
        Strings expected;
    } cases[] = {
        {1, 0, 2, 0, {"b over 1"}},
        {2, 0, 1, 0, {"a over 1"}},
        {1, 1, 1, 2, {"b over 1"}},
        {1, 0, 1, 0, {"a over 1", "b over 1"}},
    };
    // A higher layer wins first, then a higher z; with both equal neither covers the other, and
    // both report over.
    for (const auto& c : cases)
    {
        CProbeGui* a = Probe("a", 0, 0, 100, 100);
        CProbeGui* b = Probe("b", 50, 50, 100, 100);
        a->SetLayer(c.layerA);
        a->SetZ(c.zA);
        b->SetLayer(c.layerB);
        b->SetZ(c.zB);
        journal.clear();
        Move(75, 75);
        EXPECT_EQ(journal, c.expected) << "layers " << c.layerA << ", " << c.layerB << " z " << c.zA << ", " << c.zB;
        // Both are destroyed and the mouse parked again, so the next case starts clean.
        a->Destroy();
        b->Destroy();
        Move(500, 500);
        journal.clear();
    }
}

TEST_F(GUIEntityTest, StoppedInvisibleHiddenOrDestroyedEntitiesNeverCover)
{
    const std::vector<std::pair<const char*, void (*)(CGUIEntity&)>> states = {
        {"stopped", [](CGUIEntity& e) { e.Stop(); }},
        {"invisible", [](CGUIEntity& e) { e.SetVisible(false); }},
        {"hidden", [](CGUIEntity& e) { e.Hide(); }},
    };
    for (const auto& [state, apply] : states)
    {
        CProbeGui* below = Probe("below", 0, 0, 100, 100);
        CProbeGui* above = Probe("above", 0, 0, 100, 100);
        // Layer 5 would put this probe above the other one, if the state applied next did not take
        // it out.
        above->SetLayer(5);
        apply(*above);
        journal.clear();
        Move(50, 50);
        // An entity's own flags do not stop it tracking: only the stopped one is not updated at all.
        const Strings expected =
            std::string(state) == "stopped" ? Strings{"below over 1"} : Strings{"below over 1", "above over 1"};
        EXPECT_EQ(journal, expected) << state;
        below->Destroy();
        above->Destroy();
        Move(500, 500);
        journal.clear();
    }

    // Destroyed: flagged but not yet deleted while the other one tracks in the same update.
    CProbeGui* above = Probe("above", 0, 0, 100, 100);
    CProbeGui* below = Probe("below", 0, 0, 100, 100);
    above->SetLayer(5);
    // Destroyed in the same frame as the move: it no longer covers and reports nothing.
    above->Destroy();
    journal.clear();
    Move(50, 50);
    EXPECT_EQ(journal, Strings{"below over 1"}) << "destroyed";
    below->Destroy();
}

TEST_F(GUIEntityTest, AnEntityThatBecomesCoveredIsLeft)
{
    Probe("below", 0, 0, 100, 100);
    CProbeGui* above = Probe("above", 0, 0, 100, 100);
    above->SetLayer(5);
    above->Hide();
    // Moves while the upper probe is hidden. Showing it then makes it cover the lower one at the
    // next frame, and the lower one is told it was left.
    Move(50, 50);
    above->Show();
    journal.clear();
    Frame();
    EXPECT_EQ(journal, Strings{"below over 0"}) << "the hidden one tracked the mouse all along";
}

TEST_F(GUIEntityTest, AReleaseIsReportedAfterTheMouseLeftButNotWhileCovered)
{
    Probe("e", 0, 0, 100, 100);
    Move(50, 50);
    Press(1, 50, 50);
    Move(300, 300);
    // The release reaches the pressed entity even after the mouse has left it.
    Release(1, 300, 300);
    EXPECT_EQ(journal, (Strings{"e over 1", "e left 1", "e over 0", "e left 0"}));

    CProbeGui* cover = Probe("cover", 0, 0, 40, 40);
    cover->SetLayer(5);
    Move(60, 60);
    journal.clear();
    // Button 2 gives right-button reports.
    Press(2, 60, 60);
    Move(20, 20);
    // The release comes over the cover, so the pressed entity is only told that the mouse left it.
    Release(2, 20, 20);
    EXPECT_EQ(journal, (Strings{"e right 1", "e over 0", "cover over 1"})) << "covered: no release";
    journal.clear();
    Move(60, 60);
    Press(2, 60, 60);
    Release(2, 60, 60);
    // Back over e: the enter and leave come first, then the press and release in order.
    EXPECT_EQ(journal, (Strings{"e over 1", "cover over 0", "e right 1", "e right 0"}));
}

TEST_F(GUIEntityTest, APressAndReleaseInOneFrameAreBothReportedInOrder)
{
    Probe("e", 0, 0, 100, 100);
    Move(50, 50);
    journal.clear();
    fake.PushButton(platform::MessageType::ButtonDown, 1, 50, 50);
    fake.PushButton(platform::MessageType::ButtonUp, 1, 50, 50);
    // Both button messages fall in one frame and are reported in the order they were queued.
    Frame();
    EXPECT_EQ(journal, (Strings{"e left 1", "e left 0"}));
}

} // namespace
