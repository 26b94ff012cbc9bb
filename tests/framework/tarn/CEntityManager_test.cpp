/*
 * Tests the entity manager using CProbe entities from the EntityTest fixture; each probe writes
 * what happens to it into a shared journal, which the tests compare with an expected list. Add
 * queues an entity, and Update moves the queue into the registered list at the end of its pass.
 * Entities flagged by Destroy are deleted in a sweep that the following Update runs before its
 * updates. Further tests cover render order by layer and Z, a focus stack with gained and lost
 * notices, lookup by dotted full name, entities deleted from outside the manager, and the deletion
 * order when the manager is reset.
 */
#include "framework/tarn/CEntityManager.h"

#include "tests/framework/tarn/EntityTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using entity_test::CProbe;
using entity_test::EntityTest;
using Journal = std::vector<std::string>;

// Add reports the entity at once but only queues it. An entity added during a pass joins after the
// rest of that pass, so it is first updated in the next Update.
TEST_F(EntityTest, UpdatesInCreationOrderAndJoinsNewEntitiesAtTheEndOfTheFrame)
{
    auto* a = new CProbe(&journal, "a");
    auto* b = new CProbe(&journal, "b");
    manager->Add(a);
    manager->Add(b);
    EXPECT_EQ(journal, (Journal{"a added", "b added"}));
    EXPECT_EQ(manager->FindEntity("a"), nullptr) << "queued entities are not found";
    journal.clear();

    // Nothing is registered yet, so this pass updates no one and then joins a and b.
    manager->Update(0.1f);
    EXPECT_TRUE(journal.empty()) << "joined at the end of the frame, not updated in it";
    EXPECT_EQ(manager->FindEntity("a"), a);
    manager->Render();
    EXPECT_EQ(journal, (Journal{"a render", "b render"}));
    journal.clear();

    a->onUpdate = [&] { manager->Add(new CProbe(&journal, "c")); };
    manager->Update(0.1f);
    EXPECT_EQ(journal, (Journal{"a update", "c added", "b update"}));
    a->onUpdate = nullptr;
    journal.clear();
    manager->Update(0.1f);
    EXPECT_EQ(journal, (Journal{"a update", "b update", "c update"}));
}

// A second Add while a is queued and a third after it is registered both do nothing, so a is added
// once and updated once.
TEST_F(EntityTest, AddIgnoresNullAndEntitiesAlreadyQueuedOrRegistered)
{
    auto* a = new CProbe(&journal, "a");
    manager->Add(nullptr);
    manager->Add(a);
    manager->Add(a);
    manager->Update(0.0f);
    manager->Add(a);
    manager->Update(0.0f);
    EXPECT_EQ(journal, (Journal{"a added", "a update"}));
    EXPECT_EQ(manager->GetEntities().size(), 1u);
}

// A flagged entity is skipped by the rest of the current pass and deleted when the next Update
// begins, before any updates run.
TEST_F(EntityTest, DestroyedEntitiesAreDeletedByTheNextSweepWithoutAnotherUpdate)
{
    CProbe* a = AddJoined("a");
    CProbe* b = AddJoined("b");
    AddJoined("c");
    // b is destroyed by a during the pass, so it is skipped at once.
    a->onUpdate = [&] { b->Destroy(); };
    manager->Update(0.1f);
    EXPECT_EQ(journal, (Journal{"a update", "c update"}));
    a->onUpdate = nullptr;
    journal.clear();
    manager->Update(0.1f);
    EXPECT_EQ(journal, (Journal{"b deleted", "a update", "c update"}));
}

//! A probe that notes the entity manager's notice before deletion and may act on it.
class CDeletionProbe : public CProbe
{
public:
    CDeletionProbe(Journal* journal, const std::string& name) : CProbe(journal, name), m_journal(journal) {}
    // Records IsAlive at notice time; the test expects 0 because the entity has already been
    // flagged.
    void OnBeforeDelete() override
    {
        m_journal->push_back(m_name + " before delete, alive " + std::to_string(IsAlive()));
        if (onBeforeDelete)
            onBeforeDelete();
    }
    std::function<void()> onBeforeDelete;

private:
    Journal* m_journal; //!< not owned
};

// During a sweep, each flagged entity gets OnBeforeDelete and is then deleted. An entity destroyed
// from within that notice is swept in the same pass, and one freed by its owner is not deleted a
// second time. Resetting the manager deletes entities without sending the notice.
TEST_F(EntityTest, AnEntityHearsOnceThatItIsAboutToBeDeletedButNotAtShutdown)
{
    auto* a = new CDeletionProbe(&journal, "a");
    auto* b = new CDeletionProbe(&journal, "b");
    auto* c = new CDeletionProbe(&journal, "c");
    for (CProbe* probe : {static_cast<CProbe*>(a), static_cast<CProbe*>(b), static_cast<CProbe*>(c)})
        manager->Add(probe);
    manager->Update(0.0f);
    journal.clear();

    // a's notice destroys c and frees b, which its owner may do while scripts run: c is deleted in the same sweep,
    // b only once.
    a->onBeforeDelete = [&]
    {
        c->Destroy();
        delete b;
    };
    // Expected order: a's notice, b freed by the callback, a deleted, then c's notice and deletion
    // in the same sweep.
    a->Destroy();
    manager->Update(0.0f);
    EXPECT_EQ(journal,
              (Journal{"a before delete, alive 0", "b deleted", "a deleted", "c before delete, alive 0", "c deleted"}));
    journal.clear();
    manager->Add(new CDeletionProbe(&journal, "d"));
    // d is still queued, and reset deletes it without OnBeforeDelete.
    manager.reset();
    EXPECT_EQ(journal, (Journal{"d added", "d deleted"}));
}

TEST_F(EntityTest, AnEntityAddedAndDestroyedInOneFrameIsNeverUpdated)
{
    auto* a = new CProbe(&journal, "a");
    manager->Add(a);
    a->Destroy();
    manager->Update(0.1f);
    manager->Update(0.1f);
    EXPECT_EQ(journal, (Journal{"a added", "a deleted"}));
}

// SetActive(false) skips the parent's update but still updates its child, while Stop on the parent
// skips both of them.
TEST_F(EntityTest, StoppedParentStopsTheSubtreeButAnInactiveOneDoesNot)
{
    CProbe* parent = AddJoined("parent");
    CProbe* child = AddJoined("child");
    child->AttachTo(parent);
    parent->SetActive(false);
    manager->Update(0.1f);
    EXPECT_EQ(journal, (Journal{"child update"}));
    journal.clear();
    parent->SetActive(true);
    parent->Stop();
    manager->Update(0.1f);
    EXPECT_TRUE(journal.empty());
}

// Rendering runs from the lowest layer up, and by Z within a layer. The child takes its parent's
// layer 5, and its Z of -1 puts it ahead of the parent.
TEST_F(EntityTest, RendersByEffectiveLayerThenScreenZ)
{
    CProbe* late = AddJoined("z0.5");
    CProbe* early = AddJoined("z0.1");
    CProbe* low = AddJoined("layer1");
    CProbe* parent = AddJoined("layer5");
    CProbe* child = AddJoined("child-of-5");
    late->SetLayer(2.0f);
    late->SetZ(0.5f);
    early->SetLayer(2.0f);
    early->SetZ(0.1f);
    low->SetLayer(1.0f);
    parent->SetLayer(5.0f);
    child->AttachTo(parent);
    child->SetZ(-1.0f);
    manager->Render();
    EXPECT_EQ(journal, (Journal{"layer1 render", "z0.1 render", "z0.5 render", "child-of-5 render", "layer5 render"}));
}

TEST_F(EntityTest, NaNAndInfiniteKeysKeepTheSortWellFormedAndStable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Many equal keys and NaNs: a sort with a broken ordering would scramble or overrun here.
    std::vector<CProbe*> probes;
    // For each index i, the layer is NaN when i is a multiple of 5 and 1 otherwise, and Z is NaN
    // when i is a multiple of 3 and 0 otherwise.
    for (int i = 0; i < 40; ++i)
    {
        CProbe* p = AddJoined(std::to_string(i));
        p->SetZ(i % 3 == 0 ? nan : 0.0f);
        p->SetLayer(i % 5 == 0 ? nan : 1.0f);
        probes.push_back(p);
    }
    probes[7]->SetZ(inf);
    probes[8]->SetZ(-inf);
    manager->Render();
    ASSERT_EQ(journal.size(), 40u);
    // NaN counts as 0: the layer-0 entities (every fifth) first in their old order, then layer 1 by Z.
    Journal expected;
    for (int i = 0; i < 40; i += 5)
        expected.push_back(std::to_string(i) + " render");
    // Z of -inf puts 8 first among the layer-1 entities.
    expected.push_back("8 render");
    // The rest all have Z 0 or NaN counted as 0, so a stable sort keeps them in index order.
    for (int i = 0; i < 40; ++i)
        if (i % 5 != 0 && i != 7 && i != 8)
            expected.push_back(std::to_string(i) + " render");
    // Z of +inf puts 7 last.
    expected.push_back("7 render");
    EXPECT_EQ(journal, expected);
}

// SetFocusTo pushes the entity and tells the old top that it lost focus. Releasing an entity that
// is not on the stack still sends it a lost notice. Releasing the top gives focus back to the
// entry below, and SetFocusTo(nullptr) does nothing.
TEST_F(EntityTest, FocusStackTellsWhoGainsAndLosesTheFocus)
{
    CProbe* first = AddJoined("first");
    CProbe* second = AddJoined("second");
    CProbe* outsider = AddJoined("outsider");
    manager->SetFocusTo(first);
    manager->SetFocusTo(second);
    EXPECT_EQ(journal, (Journal{"first gained", "first lost", "second gained"}));
    journal.clear();
    manager->ReleaseFocus(outsider);
    EXPECT_EQ(journal, (Journal{"outsider lost"}));
    journal.clear();
    manager->ReleaseFocus(second);
    EXPECT_EQ(journal, (Journal{"second lost", "first gained"}));
    journal.clear();
    manager->SetFocusTo(nullptr);
    EXPECT_TRUE(journal.empty());
}

// Destroying a lower entry removes it without any notice. Destroying the top gives focus to the
// entry below before the top is deleted.
TEST_F(EntityTest, DestroyingTheFocusTopGivesTheFocusToTheEntityBelow)
{
    CProbe* bottom = AddJoined("bottom");
    CProbe* middle = AddJoined("middle");
    CProbe* top = AddJoined("top");
    manager->SetFocusTo(bottom);
    manager->SetFocusTo(middle);
    manager->SetFocusTo(top);
    journal.clear();
    middle->Destroy();
    manager->Update(0.0f);
    EXPECT_EQ(journal, (Journal{"middle deleted", "bottom update", "top update"}));
    journal.clear();
    top->Destroy();
    manager->Update(0.0f);
    EXPECT_EQ(journal, (Journal{"bottom gained", "top deleted", "bottom update"}));
}

// Deleting entities directly takes them out of the registered list, the queue and the focus stack;
// focus passes to a just as if the top had been released.
TEST_F(EntityTest, AnEntityFreedByItsOwnerLeavesEveryList)
{
    CProbe* a = AddJoined("a");
    CProbe* owned = AddJoined("owned");
    CProbe* queued = new CProbe(&journal, "queued");
    manager->Add(queued);
    manager->SetFocusTo(a);
    manager->SetFocusTo(owned);
    journal.clear();

    delete owned; // as a script value that owns its entity does when it is collected
    delete queued;
    EXPECT_EQ(journal, (Journal{"owned deleted", "a gained", "queued deleted"}));
    journal.clear();
    manager->Render();
    manager->Update(0.0f);
    EXPECT_EQ(journal, (Journal{"a render", "a update"}));
    EXPECT_EQ(manager->GetEntities().size(), 1u);
}

// An entity deleted during the update pass or the render pass is skipped for the rest of that pass
// and by later passes.
TEST_F(EntityTest, AnEntityFreedDuringTheUpdatePassOrTheDrawIsNotTouchedAgain)
{
    CProbe* a = AddJoined("a");
    CProbe* b = AddJoined("b");
    CProbe* c = AddJoined("c");
    a->onUpdate = [&] { delete b; };
    manager->Update(0.0f);
    EXPECT_EQ(journal, (Journal{"a update", "b deleted", "c update"}));
    a->onUpdate = nullptr;
    journal.clear();

    struct CKiller : TarnFramework::CEntity
    {
        TarnFramework::CEntity* victim = nullptr;
        void Render() override
        {
            delete victim;
            victim = nullptr;
        }
    };
    auto* killer = new CKiller();
    killer->victim = c;
    // Z of -1 makes the killer render before a and c, so c is deleted before its turn comes in the
    // same render.
    killer->SetZ(-1.0f);
    manager->Add(killer);
    manager->Update(0.0f);
    journal.clear();
    manager->Render();
    EXPECT_EQ(journal, (Journal{"c deleted", "a render"}));
    journal.clear();
    manager->Render();
    EXPECT_EQ(journal, (Journal{"a render"}));
}

// A full name joins the parent and child names with a dot, matching is case-sensitive, and an
// empty name finds nothing.
TEST_F(EntityTest, FindAndDestroyByFullName)
{
    CProbe* parent = AddJoined("screen");
    CProbe* child = AddJoined("button");
    child->AttachTo(parent);
    EXPECT_EQ(manager->FindEntity(""), nullptr);
    EXPECT_EQ(manager->FindEntity("screen.button"), child);
    EXPECT_EQ(manager->FindEntity("Screen.Button"), nullptr);
    manager->DestroyEntityByName("screen.button");
    EXPECT_FALSE(child->IsAlive());

    // DestroyEntity leaves alone an entity the manager does not hold; this one lives on the stack
    // and stays alive.
    CProbe stranger(nullptr, "stranger");
    manager->DestroyEntity(&stranger);
    EXPECT_TRUE(stranger.IsAlive());
    manager->DestroyEntity(parent);
    EXPECT_FALSE(parent->IsAlive());
}

// Reset deletes the registered entities first, then the queued ones.
TEST_F(EntityTest, ShutdownDeletesRegisteredThenQueuedEntities)
{
    AddJoined("registered");
    manager->Add(new CProbe(&journal, "queued"));
    journal.clear();
    manager.reset();
    EXPECT_EQ(journal, (Journal{"registered deleted", "queued deleted"}));
}

} // namespace
