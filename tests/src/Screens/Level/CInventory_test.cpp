/*
 * Plays the inventory through GameDriver, which runs the game on its own thread. Tests click and
 * step the game and read or change inventory state only inside game.OnGameThread. SetUp fetches
 * the level's CInventory once. SlotOnScreen and ToolOnScreen turn a slot's offset and a tool's
 * position into screen coordinates, so tests compare where a tool stands with where its slot lies.
 * Lua run through RunLua and EvalLua reaches the same inventory as CurrentInventory().
 */
#include "tests/src/Screens/Level/LevelTestSupport.h"

#include "framework/tarn/CAnimationEffector.h"

#include <cmath>

// The attic's tool puzzle played headless through the real program and its data: tools fly into the ring of
// slots, are taken with the mouse and applied to the music box, and the tools behind a used one close up.

namespace
{

using namespace level_test;

class InventoryTest : public AtticTest
{
protected:
    void SetUp() override
    {
        // A fatal failure while loading the attic stops SetUp here, before the level is used.
        ASSERT_NO_FATAL_FAILURE(AtticTest::SetUp());
        game.OnGameThread([this] { inventory = level->GetInventory(); });
        ASSERT_NE(inventory, nullptr);
    }

    //! Where slot i of the first ring lies on the screen, computed from the anchor as the ring is laid out: the
    //! first slot points from the anchor at (45, 473) of the anchor's parent, each next one 0.3354959785938263
    //! radians further round.
    oakVector SlotOnScreen(int i)
    {
        oakVector slot;
        game.OnGameThread(
            [&]
            {
                const CGameObject* anchor = inventory->GetToolsAnchor();
                oakVector base(45.0f - anchor->GetX(), 473.0f - anchor->GetY());
                // Rotating the offset turns it around the anchor, so every slot lies as far from
                // the anchor as slot 0; adding the anchor's screen position then gives pixels.
                base.Rotate(i * 0.3354959785938263f);
                slot = oakVector(anchor->GetScrX() + base.x, anchor->GetScrY() + base.y);
            });
        return slot;
    }

    oakVector ToolOnScreen(const std::string& name)
    {
        oakVector position;
        game.OnGameThread(
            [&]
            {
                // The name must be a tool the inventory holds; its screen position is read on the
                // game thread.
                const CGameObject* tool = inventory->GetToolInfo(name).m_tool.Get();
                position = oakVector(tool->GetScrX(), tool->GetScrY());
            });
        return position;
    }

    CInventory* inventory = nullptr;
};

TEST_F(InventoryTest, ToolsFlyIntoTheRingAreTakenAppliedAndTheRestCloseUp)
{
    // The ring: twelve slots laid out from the anchor.
    game.OnGameThread(
        [&]
        {
            ASSERT_EQ(inventory->GetSlots().size(), 12u);
            EXPECT_TRUE(inventory->HasTools()) << "true while the inventory is empty";
            const CGameObject* anchor = inventory->GetToolsAnchor();
            for (int i = 0; i < 12; ++i)
            {
                oakVector expected(45.0f - anchor->GetX(), 473.0f - anchor->GetY());
                expected.Rotate(i * 0.3354959785938263f);
                EXPECT_NEAR(inventory->GetSlots()[i].m_position.x, expected.x, 1e-3f) << i;
                EXPECT_NEAR(inventory->GetSlots()[i].m_position.y, expected.y, 1e-3f) << i;
            }
        });
    const oakVector slot0 = SlotOnScreen(0);
    const oakVector slot1 = SlotOnScreen(1);
    // A 20 by 20 square of pixels centred on the empty slot 0, kept to show later that the crank
    // is drawn there.
    const std::vector<DWORD> emptySlot = game.Pixels(int(slot0.x) - 10, int(slot0.y) - 10, 20, 20);

    // Picked up, the crank flies to the first slot; it is locked and moving on the way.
    int x = 0;
    int y = 0;
    ASSERT_TRUE(FieldPoint(game, "crank", x, y));
    const oakVector start = oakVector(float(x), float(y));
    game.Click(x, y);
    // Ten steps in, the crank is still flying: it is locked, HasTools is false, and the play field
    // no longer finds it at its old place.
    ASSERT_TRUE(game.Step(10));
    game.OnGameThread(
        [&]
        {
            EXPECT_TRUE(inventory->IsToolMoving("crank"));
            EXPECT_TRUE(inventory->IsToolLocked(inventory->GetToolInfo("crank").m_tool.Get()));
            EXPECT_FALSE(inventory->HasTools());
            EXPECT_EQ(level->GetPlayField()->FindObjectByPos(start), nullptr) << "the play field ignores it now";
        });
    const oakVector midway = ToolOnScreen("crank");
    EXPECT_GT(std::hypot(midway.x - slot0.x, midway.y - slot0.y), 20.0f) << "still on its way";
    // Thirty more steps, forty in all, let the flight end: the crank is unlocked and sits in slot
    // 0.
    ASSERT_TRUE(game.Step(30));
    game.OnGameThread(
        [&]
        {
            EXPECT_FALSE(inventory->IsToolMoving("crank"));
            EXPECT_FALSE(inventory->IsToolLocked(inventory->GetToolInfo("crank").m_tool.Get()));
            EXPECT_EQ(inventory->GetSlots()[0].m_toolName, "crank");
        });
    EXPECT_NEAR(ToolOnScreen("crank").x, slot0.x, 0.01f);
    EXPECT_NEAR(ToolOnScreen("crank").y, slot0.y, 0.01f);
    EXPECT_NE(game.Pixels(int(slot0.x) - 10, int(slot0.y) - 10, 20, 20), emptySlot) << "the crank is drawn";

    PickUpTool(game, "oil_can");
    // Slot 0 is taken, so the second tool lands in slot 1.
    EXPECT_NEAR(ToolOnScreen("oil_can").x, slot1.x, 0.01f);
    EXPECT_NEAR(ToolOnScreen("oil_can").y, slot1.y, 0.01f);

    // Taken with the mouse: the play field holds the crank.
    ASSERT_TRUE(InventoryPoint(game, "crank", x, y));
    // Clicking the crank in the ring makes it the play field's current tool.
    game.Click(x, y);
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(game.EvalLua("play_field:GetTool()"), "crank");

    // Applied to the music box: the crank is used up and the oil can closes up into the first slot at once.
    ASSERT_TRUE(FieldPoint(game, "music_box", x, y));
    // The mouse is moved and a step runs before the click, so the music box is under the cursor
    // when the click lands.
    game.MoveMouse(x, y);
    ASSERT_TRUE(game.Step());
    game.Click(x, y);
    ASSERT_TRUE(game.Step());
    game.OnGameThread(
        [&]
        {
            EXPECT_FALSE(inventory->IsTool("crank"));
            EXPECT_EQ(inventory->GetNTools(), 1u);
            EXPECT_EQ(inventory->GetSlots()[0].m_toolName, "oil_can");
            EXPECT_EQ(inventory->GetSlots()[1].m_toolName, "");
        });
    EXPECT_EQ(game.EvalLua("play_field:GetTool()"), "");
    // One more step and the oil can stands at slot 0's position.
    ASSERT_TRUE(game.Step());
    EXPECT_NEAR(ToolOnScreen("oil_can").x, slot0.x, 0.01f);
    EXPECT_NEAR(ToolOnScreen("oil_can").y, slot0.y, 0.01f);

    // The second tool opens the box, which shows the ring to find.
    ApplyToolToMusicBox(game, "oil_can");
    game.OnGameThread([&] { EXPECT_TRUE(inventory->HasTools()); });
    ASSERT_TRUE(FieldPoint(game, "ring", x, y)) << "the ring can be found now";
    // No Lua error was logged anywhere in the whole play-through.
    EXPECT_EQ(Log().find("Lua error"), std::string::npos) << Log();
}

TEST_F(InventoryTest, AToolRemovedDuringItsFlightLeavesNothingBehind)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(FieldPoint(game, "crank", x, y));
    game.Click(x, y);
    ASSERT_TRUE(game.Step(10));
    CGameObject* crank = nullptr;
    game.OnGameThread([&] { crank = inventory->GetToolInfo("crank").m_tool.Get(); });
    // The tool is removed by script while still in flight, ten steps after its pickup.
    ASSERT_EQ(game.RunLua("CurrentInventory():RemoveTool('crank')"), "");
    float left = 0.0f;
    // The x read right after removal is compared after forty more steps to show the flight did not
    // go on.
    game.OnGameThread([&] { left = crank->GetScrX(); });
    ASSERT_TRUE(game.Step(40));
    game.OnGameThread(
        [&]
        {
            EXPECT_FALSE(inventory->IsTool("crank"));
            EXPECT_FALSE(inventory->IsToolMoving("crank"));
            EXPECT_FALSE(inventory->IsToolLocked(crank));
            EXPECT_EQ(inventory->GetSlots()[0].m_toolName, "") << "the slot is free again";
            for (const CGameObject* object : inventory->GetObjectList())
                EXPECT_NE(object, crank) << "out of the inventory's hit test";
            EXPECT_FALSE(level->GetPlayField()->HasObject("crank")) << "and out of the play field";
            EXPECT_EQ(crank->GetParent(), nullptr);
            EXPECT_EQ(crank->GetScrX(), left) << "its flight ended where it was removed";
        });
    EXPECT_EQ(Log().find("info.m_tool->GetScrPosY()"), std::string::npos) << "the flight never finished";
    // Anything else is still harmless.
    ASSERT_EQ(game.RunLua("play_field:SetTool('')"), "");
    game.ExpectTrouble("Failed to remove tool \"crank\": the inventory holds no such tool");
    ASSERT_EQ(game.RunLua("CurrentInventory():RemoveTool('crank')"), "");
    ASSERT_TRUE(game.Step(2));
}

} // namespace

namespace
{

TEST_F(InventoryTest, HiddenToolsFadeOutOnceAndAToolFoundMeanwhileArrivesUnseen)
{
    const auto opacity = [&](const std::string& name)
    {
        // Stays -1 if the lambda did not run, so a missed read cannot pass as an opacity.
        float value = -1.0f;
        game.OnGameThread([&] { value = inventory->GetToolInfo(name).m_tool->GetOpacity(); });
        return value;
    };
    const auto fades = [&](const std::string& name)
    {
        int count = 0;
        game.OnGameThread(
            [&]
            {
                for (TarnFramework::CEntity* child : inventory->GetToolInfo(name).m_tool->GetChildren())
                    count += dynamic_cast<TarnFramework::CAnimationEffector*>(child) && child->IsAlive() ? 1 : 0;
            });
        return count;
    };
    PickUpTool(game, "crank");
    EXPECT_FLOAT_EQ(opacity("crank"), 1.0f);

    ASSERT_EQ(game.RunLua("CurrentInventory():SetToolsVisible(false, 0.5)"), "");
    const int hiding = fades("crank");
    EXPECT_GE(hiding, 1);
    // Hiding already hidden tools must not add another fade effector.
    ASSERT_EQ(game.RunLua("CurrentInventory():SetToolsVisible(false, 0.5)"), "");
    EXPECT_EQ(fades("crank"), hiding) << "hiding hidden tools starts no second fade";
    ASSERT_TRUE(game.Step(30));
    EXPECT_FLOAT_EQ(opacity("crank"), 0.0f);
    EXPECT_EQ(game.EvalLua("CurrentInventory():IsToolsVisible()"), "false");

    PickUpTool(game, "oil_can");
    // A tool found while the tools are hidden arrives at opacity 0 rather than showing.
    EXPECT_FLOAT_EQ(opacity("oil_can"), 0.0f) << "found while the tools are hidden";

    ASSERT_EQ(game.RunLua("CurrentInventory():SetToolsVisible(true, 0.5)"), "");
    ASSERT_TRUE(game.Step(30));
    EXPECT_FLOAT_EQ(opacity("crank"), 1.0f);
    EXPECT_FLOAT_EQ(opacity("oil_can"), 1.0f);
}

TEST_F(InventoryTest, AToolFoundByTheScriptLandsInItsSlotAtOnceAndTheLevelHearsOfIt)
{
    ASSERT_EQ(game.RunLua(JournalCallbacks() + "CurrentLevel.OnToolFound = function(self, tool)\n"
                                               "    table.insert(journal, 'OnToolFound:' .. tool:GetName())\n"
                                               "end\n"),
              "");
    // Calling OnToolFound directly with nil as the third argument puts the crank in its slot
    // without a flight.
    ASSERT_EQ(game.RunLua("play_field:OnToolFound('crank', play_field:GetObject('crank'), nil)"), "");
    EXPECT_EQ(TakeJournal(game), "OnToolFound:crank");
    bool held = false;
    // Starts true so a lambda that never ran fails the unlocked check.
    bool locked = true;
    game.OnGameThread(
        [&]
        {
            held = inventory->IsTool("crank");
            locked = inventory->IsToolLocked(inventory->GetToolInfo("crank").m_tool.Get());
        });
    EXPECT_TRUE(held);
    EXPECT_FALSE(locked) << "no flight: the tool can be taken at once";
    const oakVector slot = SlotOnScreen(0);
    const oakVector tool = ToolOnScreen("crank");
    EXPECT_NEAR(tool.x, slot.x, 0.5f);
    EXPECT_NEAR(tool.y, slot.y, 0.5f);
}

} // namespace
