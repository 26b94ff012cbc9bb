/*
 * Tests entities that add themselves to the entity manager found through the engine services. A
 * new entity joins at the end of the next manager update and is updated from the update after
 * that. SetOwner both attaches and records the owner. A missing manager is logged, and entities
 * made by scripts belong to the manager rather than to the script.
 */
#include "game/entities/CAutoRegisterEntity.h"

#include "framework/services/ScriptBinding.h"
#include "tests/framework/tarn/EntityTestFixture.h"

#include <gtest/gtest.h>

namespace
{

using Bellwright::CScriptManager;
using entity_test::EntityTest;

TEST_F(EntityTest, AutoRegisterEntityJoinsTheManagerOnItsOwn)
{
    // The entity is created with new and never handed to the manager by hand.
    auto* e = new CAutoRegisterEntity();
    EXPECT_EQ(e->GetOwner(), nullptr);
    e->SetName("auto");
    EXPECT_EQ(manager->FindEntity("auto"), nullptr);
    manager->Update(0.0f);
    EXPECT_EQ(manager->FindEntity("auto"), e);
    manager->Add(e); // already registered: ignored, so it is not deleted twice
}

//! A kind derived from the self-registering entity, as the game objects are.
class CDerivedAuto : public CAutoRegisterEntity
{
public:
    // Counts how many manager updates reached this entity.
    void Update(float) override { ++updates; }
    int updates = 0;
};

TEST_F(EntityTest, DerivedKindsAreUpdatedFromTheFrameAfterTheirConstruction)
{
    auto* e = new CDerivedAuto();
    manager->Update(0.0f);
    EXPECT_EQ(e->updates, 0) << "joined at the end of the update that followed its construction";
    manager->Update(0.0f);
    EXPECT_EQ(e->updates, 1);
}

TEST_F(EntityTest, SetOwnerAttachesAndANullOwnerKeepsTheParent)
{
    auto* owner = new CAutoRegisterEntity();
    auto* e = new CAutoRegisterEntity();
    e->SetOwner(owner);
    EXPECT_EQ(e->GetOwner(), owner);
    EXPECT_EQ(e->GetParent(), owner);
    // A null owner clears the owner but leaves the parent link that SetOwner made.
    e->SetOwner(nullptr);
    EXPECT_EQ(e->GetOwner(), nullptr);
    EXPECT_EQ(e->GetParent(), owner);
}

TEST_F(EntityTest, AnOwnerDeletedFirstLeavesNoOwnerBehind)
{
    auto* owner = new CAutoRegisterEntity();
    auto* e = new CAutoRegisterEntity();
    e->SetOwner(owner);
    // After the owner is destroyed and the manager updates, the entity's owner pointer is null.
    e->Detach(); // outlives the owner's subtree
    manager->Update(0.0f);
    owner->Destroy();
    manager->Update(0.0f);
    EXPECT_EQ(e->GetOwner(), nullptr);
}

TEST_F(EntityTest, WithoutAnEntityManagerTheFailureIsLogged)
{
    // With no manager available, the constructor cannot register the entity, so it logs the
    // failure under the entity's empty name.
    TarnFramework::EngineServices()->entityManager = nullptr;
    {
        CAutoRegisterEntity orphan;
    }
    // The manager is put back before the assertion so that a failing check cannot leave later
    // tests without one.
    TarnFramework::EngineServices()->entityManager = manager.get();
    EXPECT_NE(Log().find("Failed to add entity \"\": no entity manager"), std::string::npos);
}

TEST_F(EntityTest, ScriptsCreateAutoRegisterEntitiesThatAreEntities)
{
    CScriptManager* scripts = CScriptManager::Instance();
    scripts->RunString("made = CreateAutoRegisterEntity()\n"
                       "made:SetName('made')\n"
                       "made:SetXY(3, 4)\n");
    manager->Update(0.0f);
    TarnFramework::CEntity* made = manager->FindEntity("made");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CAutoRegisterEntity*>(made), nullptr);
    EXPECT_EQ(made->GetY(), 4.0f);
    scripts->RunString("made = nil collectgarbage()");
    // Dropping the script's reference and collecting garbage does not destroy the entity.
    EXPECT_EQ(manager->FindEntity("made"), made) << "the entity manager owns it, not the script";
}

} // namespace
