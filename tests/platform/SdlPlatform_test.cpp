/*
 * Tests SdlPlatform by pushing made-up SDL events into SDL's own queue and then reading, through
 * PollMessage, the Windows-style messages the platform turns them into. Keys become virtual-key
 * codes with characters in the active code page, and the platform also tracks a 256-entry key
 * table. Mouse events become button, double-click, wheel and move messages, and window events
 * become activate, paint and close messages. Other tests cover full-screen letterboxing, the
 * headless desktop, message boxes, the clipboard, cursors, the clock and URL opening. The fixture
 * opens an 800 x 600 window and drains its startup messages, so every test starts with an empty
 * queue; events pushed before a Drain come back in the order they were pushed.
 */
#include "platform/sdl/SdlPlatform.h"

#include "platform/CodePage.h"
#include "platform/gl/GLDevice.h"
#include "platform/gl/GLHeaders.h"
#include "platform/sdl/KeyMap.h"
#include "tests/platform/GLTestDrawing.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using platform::Message;
using platform::MessageType;

class SdlPlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the window opens so that text translation in every test starts from
        // Windows-1252; the one test that switches code page switches back before its assertions.
        platform::SetActiveCodePage(platform::CodePage::Windows1252);
        Open(800, 600);
    }

    void Open(int width, int height, bool windowed = true)
    {
        platform::WindowDesc desc;
        desc.title = "Test";
        desc.width = width;
        desc.height = height;
        desc.windowed = windowed;
        // LastError is streamed so that a failed creation reports its cause.
        ASSERT_NE(m_platform.CreateMainWindow(desc), nullptr) << m_platform.LastError();
        // Throws away what the new window posts on its own (activation, size, exposure), so a test
        // sees only the messages it causes.
        Drain();
    }

    std::vector<Message> Drain()
    {
        std::vector<Message> messages;
        Message message;
        // PollMessage fills message and returns false once the queue is empty, so this loop takes
        // everything queued, in order.
        while (m_platform.PollMessage(message))
            messages.push_back(message);
        return messages;
    }

    // Only the messages of the given kinds, so that window-manager chatter does not matter.
    std::vector<Message> DrainOnly(std::initializer_list<MessageType> types)
    {
        std::vector<Message> kept;
        // Keeps the order in which messages arrive and filters by type only.
        for (const Message& message : Drain())
        {
            for (MessageType type : types)
            {
                if (message.type == type)
                    kept.push_back(message);
            }
        }
        return kept;
    }

    // SDL delivers typed text as a separate SDL_TEXTINPUT event after the key-down event, so the
    // helper pushes both; the platform joins them into one KeyDown.
    static void PushKey(SDL_Scancode scancode, bool down, const char* text = nullptr, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = scancode;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
        if (text)
        {
            SDL_Event input{};
            input.type = SDL_TEXTINPUT;
            // strncpy copies at most size - 1 bytes, and the zeroed event keeps the last byte
            // zero, so the text is always terminated.
            std::strncpy(input.text.text, text, sizeof(input.text.text) - 1);
            SDL_PushEvent(&input);
        }
    }

    static void PushButton(Uint8 button, bool down, int x, int y, Uint8 clicks = 1)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        // SDL's click count: 2 is expected to become a ButtonDoubleClick, while 3 comes back as a
        // plain ButtonDown.
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    static void PushMotion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }

    static void PushWindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }

    platform::SdlPlatform m_platform;
};

TEST_F(SdlPlatformTest, WindowHasACurrentGlContextAndStartsActive)
{
    // Drops the window made by SetUp, because only one main window can exist at a time.
    m_platform.DestroyMainWindow();
    EXPECT_EQ(m_platform.MainWindow(), nullptr);
    // Only the size is set, so the other fields of WindowDesc keep their defaults.
    platform::WindowDesc desc;
    desc.width = 640;
    desc.height = 480;
    platform::Window* window = m_platform.CreateMainWindow(desc);
    ASSERT_NE(window, nullptr) << m_platform.LastError();
    EXPECT_EQ(m_platform.MainWindow(), window);
    EXPECT_EQ(m_platform.CreateMainWindow(desc), nullptr); // one window at a time
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    // The GL context is made current on creation and is the one stored in the window.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), window->gl);

    int width = 0;
    int height = 0;
    m_platform.DrawableSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    const std::vector<Message> messages = Drain();
    ASSERT_FALSE(messages.empty());
    // The new window posts its own activation first, and the mouse counts as inside it.
    EXPECT_EQ(messages.front().type, MessageType::Activate);
    EXPECT_TRUE(messages.front().active);
    EXPECT_TRUE(m_platform.IsMouseInsideWindow());
}

TEST_F(SdlPlatformTest, KeyDownJoinsItsTextAndKeyUpRepeatsTheCharacter)
{
    // The second press carries SDL's repeat flag, which comes through as Message::repeat.
    PushKey(SDL_SCANCODE_A, true, "a");
    PushKey(SDL_SCANCODE_A, true, "a", true);
    std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, MessageType::KeyDown);
    EXPECT_EQ(messages[0].key, 'A');
    EXPECT_EQ(messages[0].scanCode, 0x1E);
    EXPECT_EQ(messages[0].character, 'a');
    EXPECT_FALSE(messages[0].repeat);
    EXPECT_TRUE(messages[1].repeat);
    // A held key reads 0x80 in the key table and a released one reads 0.
    EXPECT_EQ(m_platform.KeyState('A'), 0x80);

    PushKey(SDL_SCANCODE_A, false);
    messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, MessageType::KeyUp);
    EXPECT_EQ(messages[0].key, 'A');
    // The KeyUp came with no text event, yet it carries 'a': the platform remembers the character
    // of the key that went down.
    EXPECT_EQ(messages[0].character, 'a');
    EXPECT_EQ(m_platform.KeyState('A'), 0);
}

TEST_F(SdlPlatformTest, KeysMapToWindowsCodes)
{
    // key is the expected virtual-key code; character is what the KeyDown carries. Escape, Return,
    // Backspace and Tab give their ASCII control codes without any text event, both Enter keys
    // give 0x0D, and keys with no text give 0.
    const struct
    {
        SDL_Scancode scancode;
        const char* text;
        int key;
        int character;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, nullptr, 0x1B, 27},
        {SDL_SCANCODE_GRAVE, "`", 0xC0, '`'},
        {SDL_SCANCODE_RETURN, nullptr, 0x0D, 13},
        {SDL_SCANCODE_KP_ENTER, nullptr, 0x0D, 13},
        {SDL_SCANCODE_BACKSPACE, nullptr, 0x08, 8},
        {SDL_SCANCODE_TAB, nullptr, 0x09, 9},
        {SDL_SCANCODE_SPACE, " ", 0x20, ' '},
        {SDL_SCANCODE_7, "7", '7', '7'},
        {SDL_SCANCODE_0, "0", '0', '0'},
        {SDL_SCANCODE_LEFT, nullptr, 0x25, 0},
        {SDL_SCANCODE_F1, nullptr, 0x70, 0},
        {SDL_SCANCODE_F12, nullptr, 0x7B, 0},
        {SDL_SCANCODE_SEMICOLON, ";", 0xBA, ';'},
        {SDL_SCANCODE_SLASH, "/", 0xBF, '/'},
        {SDL_SCANCODE_LSHIFT, nullptr, 0x10, 0},
        {SDL_SCANCODE_RCTRL, nullptr, 0x11, 0},
    };
    for (const auto& c : cases)
    {
        PushKey(c.scancode, true, c.text);
        PushKey(c.scancode, false);
        const std::vector<Message> messages = Drain();
        // Each case releases its key before the next one, so exactly one down and one up message
        // are queued.
        ASSERT_EQ(messages.size(), 2u) << c.key;
        EXPECT_EQ(messages[0].type, MessageType::KeyDown) << c.key;
        EXPECT_EQ(messages[0].key, c.key);
        EXPECT_EQ(messages[0].character, c.character) << c.key;
        EXPECT_EQ(messages[1].key, c.key);
    }
}

TEST_F(SdlPlatformTest, KeyTableFollowsModifiersAndLocks)
{
    // The host's Caps Lock state is read first, because the test can only expect the low bit of
    // KeyState(0x14) to flip, not to take a set value.
    const bool capsWasOn = (m_platform.KeyState(0x14) & 0x01) != 0;
    PushKey(SDL_SCANCODE_LSHIFT, true);
    PushKey(SDL_SCANCODE_RSHIFT, true);
    PushKey(SDL_SCANCODE_LSHIFT, false);
    Drain();
    // 0x10 stays down while either Shift is held; 0xA0 and 0xA1 follow the left and right keys on
    // their own.
    EXPECT_EQ(m_platform.KeyState(0x10), 0x80); // the right one is still down
    EXPECT_EQ(m_platform.KeyState(0xA0), 0);
    EXPECT_EQ(m_platform.KeyState(0xA1), 0x80);
    PushKey(SDL_SCANCODE_RSHIFT, false);
    PushKey(SDL_SCANCODE_CAPSLOCK, true);
    PushKey(SDL_SCANCODE_CAPSLOCK, false);
    Drain();
    EXPECT_EQ(m_platform.KeyState(0x10), 0);
    // A full press and release of Caps Lock toggles the low bit of the table entry.
    EXPECT_EQ((m_platform.KeyState(0x14) & 0x01) != 0, !capsWasOn);

    PushKey(SDL_SCANCODE_LCTRL, true);
    PushKey(SDL_SCANCODE_C, true);
    std::uint8_t keys[256];
    const std::vector<Message> messages = Drain();
    // GetKeyboardState copies the whole 256-byte table, with the same values that KeyState
    // returns.
    m_platform.GetKeyboardState(keys);
    EXPECT_EQ(keys[0x11], 0x80);
    EXPECT_EQ(keys[0xA2], 0x80);
    EXPECT_EQ(keys['C'], 0x80);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].character, 3); // Ctrl+C
    // Indexes outside 0 to 255 read as 0.
    EXPECT_EQ(m_platform.KeyState(-1), 0);
    EXPECT_EQ(m_platform.KeyState(256), 0);
}

TEST_F(SdlPlatformTest, AltAndF10GiveSystemKeys)
{
    PushKey(SDL_SCANCODE_LALT, true);
    PushKey(SDL_SCANCODE_RETURN, true);
    PushKey(SDL_SCANCODE_RETURN, false);
    PushKey(SDL_SCANCODE_LALT, false);
    PushKey(SDL_SCANCODE_F10, true);
    PushKey(SDL_SCANCODE_F10, false);
    PushKey(SDL_SCANCODE_LCTRL, true);
    PushKey(SDL_SCANCODE_RALT, true); // Ctrl+Alt is AltGr: plain keys
    PushKey(SDL_SCANCODE_E, true, "\xE2\x82\xAC");
    const std::vector<Message> messages = Drain();
    // Alt down, Return with Alt, Return up and Alt up are the first four; F10 pressed alone is
    // also a system key, which gives the next two. Ctrl, right Alt and E then come as plain
    // KeyDowns.
    const MessageType expected[] = {MessageType::SysKeyDown, MessageType::SysKeyDown, MessageType::SysKeyUp,
                                    MessageType::SysKeyUp,   MessageType::SysKeyDown, MessageType::SysKeyUp,
                                    MessageType::KeyDown,    MessageType::KeyDown,    MessageType::KeyDown};
    ASSERT_EQ(messages.size(), std::size(expected));
    for (std::size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(messages[i].type, expected[i]) << i;
    EXPECT_EQ(messages[0].key, 0x12);
    EXPECT_EQ(messages[4].key, 0x79);
    // The E key's UTF-8 text has been converted into the active Windows-1252 code page.
    EXPECT_EQ(messages[8].character, 0x80); // the euro sign in Windows-1252
}

TEST_F(SdlPlatformTest, TypedTextArrivesInTheGameCodePage)
{
    platform::SetActiveCodePage(platform::CodePage::Windows1251);
    PushKey(SDL_SCANCODE_SEMICOLON, true, "\xD0\xB6"); // Cyrillic small zhe
    const std::vector<Message> messages = Drain();
    // Restored before the ASSERT, so a failure here cannot leave Windows-1251 active for later
    // tests.
    platform::SetActiveCodePage(platform::CodePage::Windows1252);
    ASSERT_EQ(messages.size(), 1u);
    // The UTF-8 text is converted when it is polled, into whichever code page is active at that
    // moment.
    EXPECT_EQ(messages[0].character, 0xE6);
}

TEST_F(SdlPlatformTest, MouseButtonsDoubleClicksAndWheel)
{
    PushMotion(100, 50);
    PushButton(SDL_BUTTON_LEFT, true, 110, 60);
    PushButton(SDL_BUTTON_LEFT, false, 110, 60);
    PushButton(SDL_BUTTON_LEFT, true, 110, 60, 2);
    PushButton(SDL_BUTTON_RIGHT, true, 120, 70);
    PushButton(SDL_BUTTON_MIDDLE, true, 120, 70, 3);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -2.0f;
    SDL_PushEvent(&wheel);

    const std::vector<Message> messages = Drain();
    // Seven events give seven messages, so no event is merged or dropped.
    ASSERT_EQ(messages.size(), 7u);
    EXPECT_EQ(messages[0].type, MessageType::MouseMove);
    EXPECT_EQ(messages[0].x, 100);
    EXPECT_EQ(messages[0].y, 50);
    EXPECT_EQ(messages[1].type, MessageType::ButtonDown);
    // Buttons are reported as bit masks: left 1, right 2, middle 4.
    EXPECT_EQ(messages[1].key, 1);
    EXPECT_EQ(messages[1].x, 110);
    EXPECT_EQ(messages[2].type, MessageType::ButtonUp);
    EXPECT_EQ(messages[3].type, MessageType::ButtonDoubleClick);
    EXPECT_EQ(messages[4].type, MessageType::ButtonDown);
    EXPECT_EQ(messages[4].key, 2);
    EXPECT_EQ(messages[5].type, MessageType::ButtonDown); // a third click starts over
    EXPECT_EQ(messages[5].key, 4);
    EXPECT_EQ(messages[6].type, MessageType::Wheel);
    // Each SDL wheel step is 120 units, so -2 steps give -2 * 120 = -240.
    EXPECT_EQ(messages[6].wheelDelta, -240);
    // The wheel event has no position, so it takes the last pointer position, 120, 70 from the
    // middle button.
    EXPECT_EQ(messages[6].x, 120);
    EXPECT_EQ(messages[6].y, 70);

    int x = 0;
    int y = 0;
    m_platform.GetMousePosition(x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 70);
    EXPECT_EQ(m_platform.KeyState(1), 0x80);
    // Left and right are still held, because the double click was a press and the right button was
    // never released.
    EXPECT_EQ(m_platform.KeyState(2), 0x80);
}

TEST_F(SdlPlatformTest, SetMousePositionComesBackAsAMove)
{
    // The warp comes back as MouseMove messages; only the last one is checked, because the window
    // manager may queue others first.
    m_platform.SetMousePosition(321, 123);
    const std::vector<Message> moves = DrainOnly({MessageType::MouseMove});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().x, 321);
    EXPECT_EQ(moves.back().y, 123);
}

TEST_F(SdlPlatformTest, WindowEventsBecomeMessages)
{
    // Focus lost and minimised give Activate with false; focus gained and restored give Activate
    // with true.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 6u);
    const bool active[] = {false, true, false, true};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(messages[i].type, MessageType::Activate);
        EXPECT_EQ(messages[i].active, active[i]) << i;
    }
    EXPECT_EQ(messages[4].type, MessageType::Paint);
    EXPECT_EQ(messages[5].type, MessageType::Close);
}

TEST_F(SdlPlatformTest, FullScreenLetterboxesTheMouse)
{
    m_platform.DestroyMainWindow();
    // windowed = false opens the window full screen, so asking for full screen again changes
    // nothing and returns false.
    Open(800, 400, false);
    EXPECT_FALSE(m_platform.SetFullscreen(true)); // already full screen
    // The headless 1024 x 768 desktop shows the 800 x 400 back buffer 1024 x 512 with 128-pixel bars above and
    // below.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    m_platform.BackBufferViewport(x, y, width, height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 128);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 512);

    // Window pixels map back to the back buffer as (x - 0) / 1.28 and (y - 128) / 1.28, so 512,
    // 384 gives 400, 200.
    PushMotion(512, 128 + 256);
    PushMotion(0, 0);
    const std::vector<Message> messages = DrainOnly({MessageType::MouseMove});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].x, 400);
    EXPECT_EQ(messages[0].y, 200);
    EXPECT_EQ(messages[1].x, 0);
    // The point 0, 0 lies in the top bar: (0 - 128) / 1.28 = -100, and the result is not clamped
    // to the back buffer.
    EXPECT_EQ(messages[1].y, -100);

    // SetFullscreen returns true only when the mode actually changes.
    ASSERT_TRUE(m_platform.SetFullscreen(false));
    EXPECT_FALSE(m_platform.SetFullscreen(false));
}

// A full-screen request that is not honoured (no window manager on a bare X server; here the headless driver,
// whose surface keeps the size it was made with): SDL reports the desktop's size, while the window keeps its own.
// The picture and the mouse follow the size the window has.
TEST_F(SdlPlatformTest, AnUnhonouredFullScreenRequestKeepsPictureAndMouseOnTheWindowItHas)
{
    m_platform.DestroyMainWindow();
    Open(800, 400);
    ASSERT_TRUE(m_platform.SetFullscreen(true));
    int sdlWidth = 0;
    int sdlHeight = 0;
    SDL_GetWindowSize(m_platform.MainWindow()->sdl, &sdlWidth, &sdlHeight);
    ASSERT_EQ(sdlWidth, 1024) << "SDL believes the request granted";
    ASSERT_EQ(sdlHeight, 768);

    // Every Size message reports the window's real 800 x 400, not the desktop size that SDL
    // reports.
    const std::vector<Message> sizes = DrainOnly({MessageType::Size});
    ASSERT_FALSE(sizes.empty());
    for (const Message& size : sizes)
    {
        EXPECT_EQ(size.width, 800);
        EXPECT_EQ(size.height, 400);
    }
    int width = 0;
    int height = 0;
    m_platform.DrawableSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 400);
    int x = -1;
    int y = -1;
    // With no scaling, the viewport sits at the origin and matches the window size.
    m_platform.BackBufferViewport(x, y, width, height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 400);

    PushMotion(400, 200);
    // The mouse passes through unscaled, right up to the last column.
    PushMotion(799, 0);
    const std::vector<Message> moves = DrainOnly({MessageType::MouseMove});
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].x, 400);
    EXPECT_EQ(moves[0].y, 200);
    EXPECT_EQ(moves[1].x, 799);
    EXPECT_EQ(moves[1].y, 0);

    // The frame fills the window unscaled: a marker in the top-right corner shows there, and nothing is cut off.
    {
        platform::GLDevice device;
        ASSERT_TRUE(device.Create(800, 400, false, 4000)) << device.LastError();
        device.SetProjection(testing_support::ScreenProjection(800, 400));
        m_platform.DrawableSize(width, height);
        // The device is given the size the window really has, which the frame must fill.
        device.SetWindowSize(width, height);
        device.Clear(0xFFFFFFFF, false);
        testing_support::DrawQuad(device, 790, 0, 800, 10, 0xFFFF0000);
        device.Present();
        std::vector<std::uint32_t> window(800 * 400);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV packs each pixel as 0xAARRGGBB in one 32-bit
        // word on any byte order, which matches the colour constants.
        glReadPixels(0, 0, 800, 400, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, window.data());
        // glReadPixels stores rows from the bottom up, so row r from the top is row 399 - r in the
        // buffer.
        const auto at = [&window](int column, int rowFromTop) { return window[(399 - rowFromTop) * 800 + column]; };
        EXPECT_EQ(at(795, 5), 0xFFFF0000u);
        EXPECT_EQ(at(785, 5), 0xFFFFFFFFu);
        EXPECT_EQ(at(795, 15), 0xFFFFFFFFu);
        EXPECT_EQ(at(0, 399), 0xFFFFFFFFu);
    }
    // Goes back to windowed so the fixture's window ends in its usual state.
    ASSERT_TRUE(m_platform.SetFullscreen(false));
}

TEST_F(SdlPlatformTest, HeadlessDesktopIsSettable)
{
    ASSERT_TRUE(m_platform.IsHeadless());
    const platform::DisplayMode desktop = m_platform.DesktopMode();
    // The headless driver starts with a 1024 x 768, 32-bit desktop.
    EXPECT_EQ(desktop.width, 1024);
    EXPECT_EQ(desktop.height, 768);
    EXPECT_EQ(desktop.bitsPerPixel, 32);
    m_platform.SetHeadlessDesktop({768, 1024, 32});
    EXPECT_EQ(m_platform.DesktopMode().height, 1024);
    // After SetHeadlessDesktop the mode list holds only the new desktop.
    ASSERT_EQ(m_platform.DisplayModes().size(), 1u);
    EXPECT_EQ(m_platform.DisplayModes()[0].width, 768);
}

// Without a display a message box is a line on stderr that names its icon; owned by the window or not, it returns
// at once.
TEST_F(SdlPlatformTest, HeadlessMessageBoxesGoToStderrWithTheirIcon)
{
    ASSERT_TRUE(m_platform.IsHeadless());
    using platform::MessageBoxIcon;
    using platform::MessageBoxOwner;
    const struct
    {
        MessageBoxIcon icon;
        MessageBoxOwner owner;
        const char* line;
    } cases[] = {
        {MessageBoxIcon::Error, MessageBoxOwner::None, "[error] Caption: caf\xC3\xA9\n"},
        {MessageBoxIcon::Warning, MessageBoxOwner::MainWindow, "[warning] Caption: caf\xC3\xA9\n"},
        {MessageBoxIcon::None, MessageBoxOwner::None, "Caption: caf\xC3\xA9\n"},
    };
    for (const auto& c : cases)
    {
        ::testing::internal::CaptureStderr();
        m_platform.ShowMessageBox("Caption", "caf\xE9", c.icon, c.owner);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    }
}

TEST_F(SdlPlatformTest, ClipboardConvertsTheCodePage)
{
    m_platform.SetClipboardText("caf\xE9");
    // Text goes out of the active code page and comes back into it, so the round trip returns the
    // same bytes.
    EXPECT_EQ(m_platform.GetClipboardText(), "caf\xE9");
}

TEST_F(SdlPlatformTest, CursorsAndClock)
{
    const platform::Cursor* hand = m_platform.GetSystemCursor(platform::SystemCursor::Hand);
    ASSERT_NE(hand, nullptr);
    // System cursors are cached: the same kind gives the same pointer, and a different kind gives
    // a different one.
    EXPECT_EQ(m_platform.GetSystemCursor(platform::SystemCursor::Hand), hand);
    EXPECT_NE(m_platform.GetSystemCursor(platform::SystemCursor::Arrow), hand);
    m_platform.SetCursor(hand);
    // A null cursor is accepted.
    m_platform.SetCursor(nullptr);

    const std::uint32_t start = m_platform.TimeMs();
    m_platform.SleepMs(5);
    // The subtraction is unsigned, so it still gives the elapsed time if the millisecond counter
    // wraps between the two reads.
    EXPECT_GE(m_platform.TimeMs() - start, 5u);
}

TEST(SdlPlatformUrl, OpensOnlyWebAddressesWithoutAShell)
{
    // A stand-in xdg-open, found first on PATH, that appends its argument to a file: a refused address that ran
    // anyway would show up there beside the accepted one.
    test_support::TempFolder temp;
    const std::string script =
        temp.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
    ::chmod(script.c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The temporary folder is put in front of the old PATH, so it is searched first.
    setenv("PATH", (temp.Path() + ":" + oldPath).c_str(), 1);

    platform::SdlPlatform platform;
    // The refused addresses are non-web schemes, schemes with no host, addresses with a space or a
    // newline, a plain path and an option-like argument.
    const char* refused[] = {"file:///etc/passwd",   "javascript:alert(1)", "http://",        "https://a b",
                             "http://x\n; rm -rf ~", "ftp://example.org",   "/usr/bin/xterm", "-h"};
    for (const char* url : refused)
        EXPECT_FALSE(platform.OpenUrl(url)) << url;
    // The scheme is in upper case and the address holds shell characters; the recorded line must
    // equal it byte for byte, which shows it reached the program as one argument without shell
    // expansion.
    const std::string accepted = "HTTPS://example.org/a?b=c&d='e'$(id)";
    EXPECT_TRUE(platform.OpenUrl(accepted));

    std::string opened;
    // The opener runs without the call waiting for it, so the file is polled for up to 500 * 10 ms
    // = 5 s.
    for (int i = 0; i < 500 && opened.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        opened = temp.Read("opened");
    }
    // PATH is restored before the final expectation, so the check does not depend on the process's
    // search path.
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(opened, accepted + "\n");
}
