/*
 * Drives the engine's input handling with messages pushed into the fixture's fake platform and
 * checks what one frame makes of them. Each test pushes key, button, wheel or move messages, then
 * Frame runs a single engine frame. Inside that frame a callback queries the per-frame state
 * (KeyDown, KeyUp, GetKey, GetChar, the wheel), and then the event queue is drained. Per-frame
 * state is cleared between frames, while held keys and the mouse position persist. The fake
 * records capture and cursor moves, so tests can see what the engine asked of the platform.
 */
#include "tests/engine/EngineTestFixture.h"

#include <algorithm>

namespace engine_test
{
namespace
{

using platform::MessageType;

class InputTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The fake pointer is placed before Initiate. Key events later report 100,50 without any
        // move message.
        fake.mouseX = 100;
        fake.mouseY = 50;
        Initiate();
    }

    //! Runs one frame over the messages pushed so far and hands back its queued events.
    std::vector<oakInputEvent> Frame(const std::function<void()>& during = nullptr)
    {
        std::vector<oakInputEvent> events;
        RunFrames(1,
                  [&](int)
                  {
                      // Queries run first, inside the frame callback, because the per-frame
                      // results only hold while the frame runs. The queue is drained right after.
                      if (during)
                          during();
                      oakInputEvent event;
                      // Takes every event queued so far. GetEvent returns false once the queue is
                      // empty.
                      while (oak->Input_GetEvent(&event))
                          events.push_back(event);
                  });
        return events;
    }
};

TEST_F(InputTest, KeyDownQueuesItsCharacterAndTheMousePosition)
{
    fake.PushKeyDown(OAKK_SHIFT);
    fake.PushKeyDown('A', 'A');
    const auto events = Frame(
        [&]
        {
            EXPECT_TRUE(oak->Input_KeyDown('A'));
            EXPECT_FALSE(oak->Input_KeyUp('A'));
            EXPECT_EQ(oak->Input_GetKey(), 'A');
            EXPECT_EQ(oak->Input_GetChar(), 'A');
            EXPECT_TRUE(oak->Input_GetKeyState('A'));
        });
    // Both presses queue an event. Shift comes first, so the A press sits at index 1 and carries
    // the Shift flag.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, INPUT_KEYDOWN);
    EXPECT_EQ(events[1].key, 'A');
    EXPECT_EQ(events[1].chr, 'A');
    EXPECT_EQ(events[1].flags, OAKINP_SHIFT);
    EXPECT_EQ(events[1].wheel, 0);
    EXPECT_FLOAT_EQ(events[1].x, 100.0f);
    EXPECT_FLOAT_EQ(events[1].y, 50.0f);

    const auto next = Frame(
        [&]
        {
            // KeyDown and GetKey reset each frame, while GetKeyState follows the key until it is
            // released.
            EXPECT_FALSE(oak->Input_KeyDown('A')) << "the key table is per frame";
            EXPECT_EQ(oak->Input_GetKey(), 0);
            EXPECT_TRUE(oak->Input_GetKeyState('A')) << "the key is still held";
        });
    EXPECT_TRUE(next.empty());
}

TEST_F(InputTest, RepeatQueuesWithoutPressingAgain)
{
    fake.PushKeyDown('W');
    Frame();
    // The third argument marks a repeat. It queues a KEYDOWN with the REPEAT flag but does not set
    // this frame's KeyDown bit.
    fake.PushKeyDown('W', 0, true);
    const auto events = Frame([&] { EXPECT_FALSE(oak->Input_KeyDown('W')); });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].flags & OAKINP_REPEAT, OAKINP_REPEAT);
}

TEST_F(InputTest, PressAndReleaseInOneFrameSetBothBits)
{
    fake.PushKeyDown(OAKK_SPACE, ' ');
    fake.PushKeyUp(OAKK_SPACE, ' ');
    const auto events = Frame(
        [&]
        {
            EXPECT_TRUE(oak->Input_KeyDown(OAKK_SPACE));
            EXPECT_TRUE(oak->Input_KeyUp(OAKK_SPACE));
            // The down and up bits both stay set for the frame, while the held state follows the
            // last message, the release.
            EXPECT_FALSE(oak->Input_GetKeyState(OAKK_SPACE));
        });
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, INPUT_KEYUP);
    EXPECT_EQ(events[1].chr, ' ');
}

TEST_F(InputTest, LockKeysAndModifiersBecomeFlags)
{
    fake.PushKeyDown(OAKK_CAPSLOCK);
    fake.PushKeyUp(OAKK_CAPSLOCK);
    fake.PushKeyDown(OAKK_CTRL);
    fake.PushKeyDown('C');
    const auto events = Frame();
    ASSERT_EQ(events.size(), 4u);
    // Four messages give four events. The C press carries CTRL from the held key plus CAPSLOCK,
    // which stays set after its press and release.
    EXPECT_EQ(events[3].flags, OAKINP_CTRL | OAKINP_CAPSLOCK);
}

TEST_F(InputTest, WindowsKeysGiveOnlyKeyUps)
{
    fake.PushKeyDown(OAKK_LWIN);
    fake.PushKeyUp(OAKK_LWIN);
    fake.PushKeyDown(OAKK_RWIN);
    const auto events = Frame();
    // The Windows keys queue no key-down events: only the LWIN release comes through, and the RWIN
    // press adds nothing.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, INPUT_KEYUP);
    EXPECT_EQ(events[0].key, OAKK_LWIN);
}

TEST_F(InputTest, MousePositionsAreClampedToTheScreen)
{
    struct Case
    {
        int x, y;
        float wantX, wantY;
    };
    // Each case is one move in its own frame. x clamps into 0..799 and y into 0..599, so -5
    // becomes 0, 900 becomes 799 and 700 becomes 599, while 799,0 stays as it is.
    const Case cases[] = {{-5, 10, 0.0f, 10.0f}, {900, 700, 799.0f, 599.0f}, {799, 0, 799.0f, 0.0f}};
    for (const Case& c : cases)
    {
        fake.PushMouseMove(c.x, c.y);
        const auto events = Frame();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, INPUT_MOUSEMOVE);
        EXPECT_FLOAT_EQ(events[0].x, c.wantX) << c.x;
        EXPECT_FLOAT_EQ(events[0].y, c.wantY) << c.y;
        float x = 0.0f;
        float y = 0.0f;
        oak->Input_GetMousePos(&x, &y);
        EXPECT_FLOAT_EQ(x, c.wantX) << "the stored position follows the move";
        EXPECT_FLOAT_EQ(y, c.wantY);
    }
}

TEST_F(InputTest, ButtonsCaptureAndReleaseAtTheLastMovePosition)
{
    // The move sets the position. The button messages carry their own coordinates, and the release
    // ignores its 35,45.
    fake.PushMouseMove(30, 40);
    fake.PushButton(MessageType::ButtonDown, OAKK_LBUTTON, 30, 40);
    fake.PushButton(MessageType::ButtonUp, OAKK_LBUTTON, 35, 45);
    bool releasedCapture = false;
    const auto events = Frame(
        [&]
        {
            EXPECT_TRUE(oak->Input_KeyDown(OAKK_LBUTTON));
            EXPECT_TRUE(oak->Input_KeyUp(OAKK_LBUTTON));
            EXPECT_EQ(oak->Input_GetKey(), OAKK_LBUTTON);
            // Sampled during the frame, after the release was handled, to see that the capture
            // taken on the press is gone.
            releasedCapture = !fake.captured;
        });
    // Three events in order: the move, the press and the release.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].type, INPUT_MBUTTONDOWN);
    EXPECT_EQ(events[2].type, INPUT_MBUTTONUP);
    EXPECT_FLOAT_EQ(events[2].x, 30.0f) << "the release reports the last move position";
    EXPECT_FLOAT_EQ(events[2].y, 40.0f);
    EXPECT_TRUE(releasedCapture);
    EXPECT_EQ(fake.mouseMoves.back(), std::make_pair(30, 40)) << "the system cursor is moved there";
}

TEST_F(InputTest, DoubleClickIsARepeatedPress)
{
    // A double click with no earlier press still sets KeyDown and queues a button-down marked as a
    // repeat.
    fake.PushButton(MessageType::ButtonDoubleClick, OAKK_RBUTTON, 10, 10);
    const auto events = Frame([&] { EXPECT_TRUE(oak->Input_KeyDown(OAKK_RBUTTON)); });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, INPUT_MBUTTONDOWN);
    EXPECT_EQ(events[0].flags & OAKINP_REPEAT, OAKINP_REPEAT);
}

TEST_F(InputTest, MouseOverFollowsCaptureAndThePointer)
{
    fake.mouseInside = false;
    Frame([&] { EXPECT_FALSE(oak->Input_IsMouseOver()); });
    fake.PushButton(MessageType::ButtonDown, OAKK_LBUTTON, 10, 10);
    Frame();
    // Checked in the frame after the press. The press captured the mouse, and a captured mouse
    // counts as over the window although the pointer is outside.
    Frame([&] { EXPECT_TRUE(oak->Input_IsMouseOver()) << "a captured mouse counts as over the window"; });
}

TEST_F(InputTest, WheelCountsWholeNotches)
{
    fake.PushWheel(120);
    fake.PushWheel(60);
    fake.PushWheel(-240);
    // Deltas count in whole notches of 120, and a partial notch counts as 0: 120 gives 1, 60 gives
    // 0 and -240 gives -2. The frame's wheel total is their sum, -1.
    const auto events = Frame([&] { EXPECT_EQ(oak->Input_GetMouseWheel(), -1); });
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, INPUT_MOUSEWHEEL);
    EXPECT_EQ(events[0].wheel, 1);
    EXPECT_EQ(events[0].key, 0);
    EXPECT_EQ(events[1].wheel, 0);
    EXPECT_EQ(events[2].wheel, -2);
    // The wheel total resets in the next frame.
    Frame([&] { EXPECT_EQ(oak->Input_GetMouseWheel(), 0); });
}

TEST_F(InputTest, EmptyQueueLeavesTheRecordAlone)
{
    oakInputEvent event{};
    event.key = 77;
    // A false return leaves the caller's record untouched. A null record is accepted and also
    // gives false.
    EXPECT_FALSE(oak->Input_GetEvent(&event));
    EXPECT_EQ(event.key, 77);
    EXPECT_FALSE(oak->Input_GetEvent(nullptr));
}

TEST_F(InputTest, KeyCodesOutsideTheTableAreRejected)
{
    platform::Message odd;
    odd.type = MessageType::KeyDown;
    // Valid codes run from 0 to 255. 300 is past them, yet the message still queues one event, as
    // the count below shows.
    odd.key = 300;
    fake.Push(odd);
    const auto events = Frame(
        [&]
        {
            for (int key : {-1, 256, 300, 100000})
            {
                EXPECT_FALSE(oak->Input_KeyDown(key)) << key;
                EXPECT_FALSE(oak->Input_KeyUp(key)) << key;
                EXPECT_FALSE(oak->Input_GetKeyState(key)) << key;
                EXPECT_STREQ(oak->Input_GetKeyName(key), "?") << key;
            }
        });
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(InputTest, KeyNamesCoverTheNamedCodes)
{
    const std::pair<int, const char*> names[] = {{1, "Left Mouse Button"},
                                                 {8, "Backspace"},
                                                 {13, "Enter"},
                                                 {27, "Escape"},
                                                 {40, "Down Arrow"},
                                                 {48, "0"},
                                                 {57, "9"},
                                                 {65, "A"},
                                                 {90, "Z"},
                                                 {91, "Left Win"},
                                                 {93, "Application"},
                                                 {96, "NumPad 0"},
                                                 {105, "NumPad 9"},
                                                 {107, "Add"},
                                                 {108, "?"},
                                                 {112, "F1"},
                                                 {123, "F12"},
                                                 {124, "?"},
                                                 {145, "Scroll Lock"},
                                                 {192, "Grave"},
                                                 {222, "Apostrophe"},
                                                 {3, "?"},
                                                 {255, "?"}};
    for (const auto& name : names)
        EXPECT_STREQ(oak->Input_GetKeyName(name.first), name.second) << name.first;
    // Every code from 0 to 255 is asked. Exactly 154 must answer "?", so adding or dropping a name
    // changes the count.
    int unnamed = 0;
    for (int key = 0; key < 256; ++key)
        unnamed += std::string(oak->Input_GetKeyName(key)) == "?";
    EXPECT_EQ(unnamed, 154);
}

// A key that ended a screen, say: the input taken so far reaches nothing more (the key table aside), and the keys
// held then give neither their repeats nor their release; a fresh press counts again.
TEST_F(InputTest, ConsumedInputReachesNothingMore)
{
    fake.PushKeyDown(OAKK_SPACE, ' ');
    fake.PushButton(MessageType::ButtonDown, OAKK_LBUTTON, 30, 40);
    fake.PushWheel(120);
    const auto events = Frame(
        [&]
        {
            // Consume, called mid-frame, discards the events queued so far and the frame's key,
            // char and wheel, but keeps the held state.
            oak->Input_Consume();
            EXPECT_EQ(oak->Input_GetKey(), 0);
            EXPECT_EQ(oak->Input_GetChar(), 0);
            EXPECT_EQ(oak->Input_GetMouseWheel(), 0);
            EXPECT_TRUE(oak->Input_GetKeyState(OAKK_SPACE)) << "the key is still held";
        });
    EXPECT_TRUE(events.empty());

    // The held Space repeats and is released, and the held button is released. None of this
    // reaches the queue or the KeyUp bits.
    fake.PushKeyDown(OAKK_SPACE, ' ', true);
    fake.PushKeyUp(OAKK_SPACE, ' ');
    fake.PushButton(MessageType::ButtonUp, OAKK_LBUTTON, 30, 40);
    const auto released = Frame(
        [&]
        {
            EXPECT_EQ(oak->Input_GetChar(), 0);
            EXPECT_FALSE(oak->Input_KeyUp(OAKK_SPACE));
            EXPECT_FALSE(oak->Input_KeyUp(OAKK_LBUTTON));
        });
    EXPECT_TRUE(released.empty());
    EXPECT_FALSE(fake.captured) << "the button's release still ends the capture";

    fake.PushKeyDown(OAKK_SPACE, ' ');
    fake.PushButton(MessageType::ButtonDown, OAKK_LBUTTON, 30, 40);
    // The consumed keys have been released, so fresh presses count again and queue two events.
    const auto again = Frame(
        [&]
        {
            EXPECT_TRUE(oak->Input_KeyDown(OAKK_SPACE));
            EXPECT_TRUE(oak->Input_KeyDown(OAKK_LBUTTON));
        });
    EXPECT_EQ(again.size(), 2u);
}

// A change of window mode moves the window under the pointer: the engine reads where it now lies and tells it as a
// move, both for Alt+Enter and for a switch a frame makes.
TEST_F(InputTest, AWindowModeSwitchFollowsThePointerUnmoved)
{
    struct Case
    {
        const char* how;
        std::function<void()> switchMode;
    };
    const Case cases[] = {{"Alt+Enter", [&] { fake.PushSysKeyDown(OAKK_ENTER); }},
                          {"during a frame", [&] {
                               Frame([&] { oak->System_SetState(OAK_WINDOWED, !oak->System_GetState(OAK_WINDOWED)); });
                           }}};
    // Each case starts the pointer 100 further right. The reported move must therefore come from
    // the pointer's new place, not from the position stored by the case before.
    int x = 300;
    for (const Case& c : cases)
    {
        fake.mouseX = x;
        fake.mouseY = 200;
        // Alt+Enter is pushed as a system key and handled in the checked frame. The frame-time
        // switch runs a whole frame of its own before the checked one.
        c.switchMode();
        const auto events = Frame(
            [&]
            {
                float mouseX = 0.0f;
                float mouseY = 0.0f;
                oak->Input_GetMousePos(&mouseX, &mouseY);
                EXPECT_FLOAT_EQ(mouseX, static_cast<float>(x)) << c.how;
                EXPECT_FLOAT_EQ(mouseY, 200.0f) << c.how;
            });
        // The switch yields exactly one event: a move to where the pointer now lies.
        ASSERT_EQ(events.size(), 1u) << c.how;
        EXPECT_EQ(events[0].type, INPUT_MOUSEMOVE) << c.how;
        EXPECT_FLOAT_EQ(events[0].x, static_cast<float>(x)) << c.how;
        x += 100;
    }
}

TEST_F(InputTest, SetMousePosMovesTheSystemCursor)
{
    // Fractional positions are truncated, so 12.7,99.2 moves the system cursor to 12,99.
    oak->Input_SetMousePos(12.7f, 99.2f);
    EXPECT_EQ(fake.mouseMoves.back(), std::make_pair(12, 99));
}

} // namespace
} // namespace engine_test
