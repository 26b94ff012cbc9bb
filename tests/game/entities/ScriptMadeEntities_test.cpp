/*
 * Checks that every entity a script makes is deleted exactly once, whoever owns it.
 * CCountBase::s_liveCount is read before each case and compared after it. Entities built with a
 * script class constructor are owned by the script value and are not registered, until they are
 * handed to the entity manager. Effectors and the Create factories belong to the manager from the
 * start, so when the script lets go nothing is deleted. Run executes script text, Get reads a
 * field of T, and Step advances the manager.
 */
#include "framework/tarn/CScriptMade.h"

#include "tests/game/entities/GameEntityTest.h"
#include "game/entities/CAutoRegisterAnimationEffector.h"
#include "framework/tarn/CEntity.h"

#include <gtest/gtest.h>

namespace
{

using namespace game_entity_test;
using TarnFramework::CCountBase;
using TarnFramework::CEntity;

using ScriptMadeTest = GameEntityTest;

//! Script class constructors of the game's entity kinds; each makes an entity that the script value owns.
const char* const kConstructors[] = {"Sprite()",         "AnimEntity()",       "CParticleSystemEntity()",
                                     "CRegionEntity()", "CTextEntity('text')", "CFlashEntity()"};

TEST_F(ScriptMadeTest, AnEntityTheScriptMadeIsDeletedWhenTheScriptLetsGo)
{
    for (const char* make : kConstructors)
    {
        SCOPED_TRACE(make);
        const int before = CCountBase::s_liveCount;
        Run(std::string("T.e = ") + make);
        Step(0.0f);
        // The count rises by one, so the script made a live object that no one has registered.
        EXPECT_FALSE(Get<CEntity*>("e")->IsManaged()) << "not registered with the entity manager";
        EXPECT_EQ(CCountBase::s_liveCount, before + 1);
        // Setting the value to nil and collecting garbage is the only release here, and it must
        // bring the count back.
        Run("T.e = nil collectgarbage()");
        EXPECT_EQ(CCountBase::s_liveCount, before);
    }
}

// A screen's AttachElement hands an entity to the entity manager; the manager then owns it alone.
TEST_F(ScriptMadeTest, HandedToTheEntityManagerItIsDeletedOnceWhoeverLetsGoFirst)
{
    for (const char* make : kConstructors)
    {
        for (const bool scriptFirst : {true, false})
        {
            SCOPED_TRACE(std::string(make) + (scriptFirst ? ", script first" : ", entity manager first"));
            const int before = CCountBase::s_liveCount;
            Run(std::string("T.e = ") + make);
            CEntity* entity = Get<CEntity*>("e");
            manager->Add(entity);
            // Adding the same entity twice must not make the manager delete it twice later.
            manager->Add(entity); // a second hand-over changes nothing
            Step(0.0f);
            if (scriptFirst)
            {
                Run("T.e = nil collectgarbage()");
                EXPECT_EQ(CCountBase::s_liveCount, before + 1) << "the entity manager keeps it";
                // Destroy only marks the entity; the Step that follows is where the manager
                // deletes it.
                entity->Destroy();
                Step(0.0f);
            }
            else
            {
                Run("T.e:Destroy()");
                Step(0.0f);
                EXPECT_EQ(CCountBase::s_liveCount, before) << "the entity manager deleted it";
                // The script's value still points at the deleted entity, and letting go of it now
                // must not delete it again: the count stays at before.
                Run("T.e = nil collectgarbage()");
            }
            EXPECT_EQ(CCountBase::s_liveCount, before);
        }
    }
}

TEST_F(ScriptMadeTest, AScriptMadeEffectorBelongsToTheEntityManagerAtOnce)
{
    const int before = CCountBase::s_liveCount;
    // Collecting garbage while T.e still holds the effector checks that the registration happens
    // as it is constructed.
    Run("T.e = AutoRegAnimationEffector() collectgarbage()");
    EXPECT_TRUE(Get<CAutoRegisterAnimationEffector*>("e")->IsManaged());
    Run("T.e = nil collectgarbage()");
    EXPECT_EQ(CCountBase::s_liveCount, before + 1) << "the entity manager keeps it";
    manager->Update(0.0f);
    ASSERT_FALSE(manager->GetEntities().empty());
    // The effector is the newest entity the manager holds; it is deleted on the next update.
    manager->GetEntities().back()->Destroy();
    manager->Update(0.0f);
    EXPECT_EQ(CCountBase::s_liveCount, before);

    // Without an entity manager nobody else can own it: the script value does.
    TarnFramework::EngineServices()->entityManager = nullptr;
    Run("T.e = AutoRegAnimationEffector()");
    TarnFramework::EngineServices()->entityManager = manager.get();
    EXPECT_EQ(CCountBase::s_liveCount, before + 1);
    Run("T.e = nil collectgarbage()");
    EXPECT_EQ(CCountBase::s_liveCount, before);
}

TEST_F(ScriptMadeTest, FactoryMadeEntitiesBelongToTheEntityManagerAlone)
{
    const std::string factories[] = {"CreateSprite()",
                                     "CreateAnimationEntity()",
                                     "CreateAutoRegisterEntity()",
                                     "CreateParticleSystemEntity('" + Path("rising.psi") + "', 'Spark')",
                                     "CreateAnimationEffector()",
                                     "CreateTextureEffector()"};
    for (const std::string& make : factories)
    {
        SCOPED_TRACE(make);
        const int before = CCountBase::s_liveCount;
        Run("T.e = " + make + " collectgarbage()");
        Run("T.e = nil collectgarbage()");
        Step(0.0f);
        // Collecting garbage after the value is set to nil leaves the entity alive, because the
        // manager holds it.
        EXPECT_EQ(CCountBase::s_liveCount, before + 1) << "a script letting go deletes nothing";
        // The factory's entity is the newest in the manager's list.
        manager->GetEntities().back()->Destroy();
        Step(0.0f);
        EXPECT_EQ(CCountBase::s_liveCount, before);
    }
}

TEST_F(ScriptMadeTest, EntitiesTheScriptStillHoldsAtShutdownAreDeletedOnce)
{
    // There are three owners in play: "mine" belongs to the script alone, "handed" is given to the
    // manager below, and "managers" comes from a factory.
    Run("T.mine = Sprite()\n"
        "T.handed = AnimEntity()\n"
        "T.managers = CreateSprite()\n");
    manager->Add(Get<CEntity*>("handed"));
    Step(0.0f);
    manager.reset(); // deletes "handed" and "managers"; the fixture's tear-down lets go of the script values
    // The pointer to the manager is cleared, so nothing reaches the manager that was just
    // destroyed.
    TarnFramework::EngineServices()->entityManager = nullptr;
    // Only "mine" is still alive; the fixture's tear-down deletes it when it releases the script
    // values.
    EXPECT_EQ(CCountBase::s_liveCount, 1);
}

} // namespace
