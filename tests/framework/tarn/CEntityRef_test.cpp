/*
 * Tests CEntityRef, a handle that reads null once its entity is deleted, whether by the manager's
 * sweep or by anyone else. HasCleared tells such a clearing apart from a reference that was empty
 * or reset by hand.
 */
#include "framework/tarn/CEntityRef.h"
#include "framework/tarn/CEntityManager.h"

#include "tests/framework/tarn/EntityTestFixture.h"

#include <gtest/gtest.h>

namespace
{

using entity_test::CProbe;
using entity_test::EntityTest;
using TarnFramework::CEntityRef;

TEST_F(EntityTest, AReferenceClearsWhenTheManagerDeletesItsEntityNotWhenItIsFlagged)
{
    CProbe* probe = AddJoined("a");
    CEntityRef<CProbe> ref(probe);
    // The copy tracks the same entity and clears together with the original.
    CEntityRef<CProbe> copy = ref;
    ASSERT_EQ(ref.Get(), probe);

    probe->Destroy();
    EXPECT_EQ(ref.Get(), probe) << "a flagged entity is still whole until the sweep";
    manager->Update(0.0f);

    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_TRUE(ref.HasCleared());
    EXPECT_FALSE(ref);
}

TEST_F(EntityTest, AReferenceClearsWhenAnyoneElseDeletesItsEntity)
{
    auto* loose = new CProbe(&journal, "loose");
    CEntityRef<CProbe> ref(loose);
    delete loose;
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(ref.HasCleared());
}

TEST_F(EntityTest, AnEmptyOrResetReferenceHasNotCleared)
{
    CEntityRef<CProbe> empty;
    CEntityRef<CProbe> reset(AddJoined("a"));
    // Reset empties the reference without the entity being deleted, so HasCleared stays false.
    reset.Reset();
    for (const CEntityRef<CProbe>* ref : {&empty, &reset})
    {
        EXPECT_EQ(ref->Get(), nullptr);
        EXPECT_FALSE(ref->HasCleared()) << "nothing was deleted under it";
    }
}

} // namespace
