/*
 * Tests the process-wide queue of script bindings. AddScriptBinding queues a function with an
 * optional order, and RegisterPending runs what is queued, sorted by order with ties kept in queue
 * order. Each test first calls RegisterPending to run whatever earlier code queued.
 */
#include "framework/services/CScriptBindingRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Bellwright::AddScriptBinding;
using Bellwright::CScriptBindingRegistry;
using Bellwright::EScriptBindingOrder;

TEST(CScriptBindingRegistryTest, RunsPendingRegistrationsInBindingOrderThenQueueOrder)
{
    CScriptBindingRegistry* registry = CScriptBindingRegistry::Instance();
    registry->RegisterPending();
    std::string ran;
    AddScriptBinding([&] { ran += "button "; }, EScriptBindingOrder::ButtonEntity);
    // Bindings with no order run after every ordered one, in the order they were queued.
    AddScriptBinding([&] { ran += "late1 "; });
    AddScriptBinding([&] { ran += "control "; }, EScriptBindingOrder::GUIControl);
    AddScriptBinding([&] { ran += "entity "; }, EScriptBindingOrder::Entity);
    AddScriptBinding([&] { ran += "late2 "; });

    registry->RegisterPending();
    EXPECT_EQ(ran, "entity control button late1 late2 ");
    // A second run adds nothing, so each binding ran only once.
    registry->RegisterPending();
    EXPECT_EQ(ran, "entity control button late1 late2 ");
}

TEST(CScriptBindingRegistryTest, RegistrationQueuedWhileRunningWaitsForTheNextRun)
{
    CScriptBindingRegistry* registry = CScriptBindingRegistry::Instance();
    registry->RegisterPending();
    int inner = 0;
    AddScriptBinding(
        [&]
        {
            registry->RegisterPending(); // what every registration does through GetState: finds nothing
            // This binding is queued during a run, and that run does not take it up.
            AddScriptBinding([&] { ++inner; });
        });
    registry->RegisterPending();
    // The first run finished without the binding queued inside it; only the next run calls it.
    EXPECT_EQ(inner, 0);
    registry->RegisterPending();
    EXPECT_EQ(inner, 1);
}

} // namespace
