/*
 * Turns platform input into engine events and keeps the key and mouse state. BuildEvent drops keys
 * consumed by Input_Consume and marks presses and releases in m_keyTable. It also captures the
 * mouse while a button is held, clamps positions to the screen and appends the event to a queue
 * read by Input_GetEvent. UpdateMouse clears the key table and rereads the pointer. DropEvents
 * empties the queue and the last key, character and wheel values. Key codes are valid from 0 to
 * 255; other codes are ignored or read as unset.
 */
#include "engine/OAK_Impl.h"

#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

namespace
{

//! Farther than any window reaches from its corner, and well inside the int range of the platform's call.
constexpr float kMaxMouseOffset = 1.0e6f;

bool IsKeyCode(int key)
{
    return key >= 0 && key < 256;
}

// Names digits from 48, letters from 65, numpad digits from 96 and F1 to F12 from 112, plus the
// listed keys. Every other code is "?".
std::array<const char*, 256> MakeKeyNames()
{
    std::array<const char*, 256> names;
    names.fill("?");
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const numPad[] = {"NumPad 0", "NumPad 1", "NumPad 2", "NumPad 3", "NumPad 4",
                                         "NumPad 5", "NumPad 6", "NumPad 7", "NumPad 8", "NumPad 9"};
    static const char* const functionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                               "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 10; ++i)
    {
        names[48 + i] = digits[i];
        names[96 + i] = numPad[i];
    }
    for (int i = 0; i < 26; ++i)
        names[65 + i] = letters[i];
    for (int i = 0; i < 12; ++i)
        names[112 + i] = functionKeys[i];
    const std::pair<int, const char*> named[] = {{1, "Left Mouse Button"},
                                                 {2, "Right Mouse Button"},
                                                 {4, "Middle Mouse Button"},
                                                 {8, "Backspace"},
                                                 {9, "Tab"},
                                                 {13, "Enter"},
                                                 {16, "Shift"},
                                                 {17, "Ctrl"},
                                                 {18, "Alt"},
                                                 {19, "Pause"},
                                                 {20, "Caps Lock"},
                                                 {27, "Escape"},
                                                 {32, "Space"},
                                                 {33, "Page Up"},
                                                 {34, "Page Down"},
                                                 {35, "End"},
                                                 {36, "Home"},
                                                 {37, "Left Arrow"},
                                                 {38, "Up Arrow"},
                                                 {39, "Right Arrow"},
                                                 {40, "Down Arrow"},
                                                 {45, "Insert"},
                                                 {46, "Delete"},
                                                 {91, "Left Win"},
                                                 {92, "Right Win"},
                                                 {93, "Application"},
                                                 {106, "Multiply"},
                                                 {107, "Add"},
                                                 {109, "Subtract"},
                                                 {110, "Decimal"},
                                                 {111, "Divide"},
                                                 {144, "Num Lock"},
                                                 {145, "Scroll Lock"},
                                                 {186, "Semicolon"},
                                                 {187, "Equals"},
                                                 {188, "Comma"},
                                                 {189, "Minus"},
                                                 {190, "Period"},
                                                 {191, "Slash"},
                                                 {192, "Grave"},
                                                 {219, "Left bracket"},
                                                 {220, "Backslash"},
                                                 {221, "Right bracket"},
                                                 {222, "Apostrophe"}};
    for (const auto& entry : named)
        names[entry.first] = entry.second;
    return names;
}

const std::array<const char*, 256> g_keyNames = MakeKeyNames();

// The high bit 0x80 means Shift, Ctrl or Alt is held. The low bit 0x01 means a lock key is toggled
// on.
int ModifierFlags(const std::uint8_t keys[256])
{
    int flags = 0;
    if (keys[OAKK_SHIFT] & 0x80)
        flags |= OAKINP_SHIFT;
    if (keys[OAKK_CTRL] & 0x80)
        flags |= OAKINP_CTRL;
    if (keys[OAKK_ALT] & 0x80)
        flags |= OAKINP_ALT;
    if (keys[OAKK_CAPSLOCK] & 0x01)
        flags |= OAKINP_CAPSLOCK;
    if (keys[OAKK_SCROLLLOCK] & 0x01)
        flags |= OAKINP_SCROLLLOCK;
    if (keys[OAKK_NUMLOCK] & 0x01)
        flags |= OAKINP_NUMLOCK;
    return flags;
}

} // namespace

void OAK_Impl::BuildEvent(int type, int key, int chr, int flags, int x, int y)
{
    // A swallowed button release still ends the mouse capture taken on its press.
    if (SkipsConsumedKey(type, key, flags))
    {
        if (type == INPUT_MBUTTONUP)
            ReleaseMouse();
        return;
    }
    platform::Platform& system = platform::GetPlatform();
    std::uint8_t keys[256];
    system.GetKeyboardState(keys);

    oakInputEvent event{};
    event.type = type;
    event.key = key;
    const bool known = IsKeyCode(key);
    switch (type)
    {
    case INPUT_KEYDOWN:
        // Bit 1 marks a press and bit 2 a release since the table was last cleared, and both can
        // be set together. Auto-repeat key-downs do not set the press bit.
        if (known && !(flags & OAKINP_REPEAT))
            m_keyTable[key] |= 1;
        event.chr = chr;
        break;
    case INPUT_KEYUP:
        if (known)
            m_keyTable[key] |= 2;
        event.chr = chr;
        break;
    case INPUT_MOUSEWHEEL:
        // The wheel delta arrives in key and moves to wheel, so the event's key is 0.
        event.key = 0;
        event.wheel = key;
        break;
    case INPUT_MBUTTONDOWN:
        if (known)
            m_keyTable[key] |= 1;
        system.CaptureMouse(true);
        m_captured = true;
        break;
    case INPUT_MBUTTONUP:
        if (known)
            m_keyTable[key] |= 2;
        ReleaseMouse();
        // The release reports where the engine last saw the mouse, not where the button came up.
        Input_SetMousePos(m_xPos, m_yPos);
        x = static_cast<int>(m_xPos);
        y = static_cast<int>(m_yPos);
        break;
    default:
        event.key = 0;
        break;
    }
    event.flags = flags | ModifierFlags(keys);

    // An x of -1 means no position was given, so the last known position is used. Otherwise
    // coordinates are clamped to the screen; for example, x 900 on a screen 800 wide gives 799.
    if (x == -1)
    {
        event.x = m_xPos;
        event.y = m_yPos;
    }
    else
    {
        event.x = static_cast<float>(std::clamp(x, 0, std::max(m_screenWidth - 1, 0)));
        event.y = static_cast<float>(std::clamp(y, 0, std::max(m_screenHeight - 1, 0)));
    }

    // Once every queued event has been read the storage is reset, so the queue grows only while
    // events wait unread.
    if (m_queueHead == m_queue.size())
    {
        m_queue.clear();
        m_queueHead = 0;
    }
    m_queue.push_back(event);

    // Only presses update the last key and character, and only moves update the stored position,
    // using the clamped values.
    if (type == INPUT_KEYDOWN || type == INPUT_MBUTTONDOWN)
    {
        m_vKey = event.key;
        m_char = event.chr;
    }
    else if (type == INPUT_MOUSEMOVE)
    {
        m_xPos = event.x;
        m_yPos = event.y;
    }
    else if (type == INPUT_MOUSEWHEEL)
    {
        m_zPos += event.wheel;
    }
}

// A fresh press of a consumed key counts again; a mouse button's second click of a series is a fresh press too.
bool OAK_Impl::SkipsConsumedKey(int type, int key, int flags)
{
    // A consumed key swallows its auto-repeats and its release. The first message that is not a
    // repeat clears the mark: a key-down or button-down then passes, while a release is still
    // swallowed.
    const bool keyMessage =
        type == INPUT_KEYDOWN || type == INPUT_KEYUP || type == INPUT_MBUTTONDOWN || type == INPUT_MBUTTONUP;
    if (!keyMessage || !IsKeyCode(key) || !m_consumedKeys.test(static_cast<std::size_t>(key)))
        return false;
    const bool repeat = type == INPUT_KEYDOWN && (flags & OAKINP_REPEAT) != 0;
    if (!repeat)
        m_consumedKeys.reset(static_cast<std::size_t>(key));
    return repeat || type == INPUT_KEYUP || type == INPUT_MBUTTONUP;
}

void OAK_Impl::ReleaseMouse()
{
    platform::GetPlatform().CaptureMouse(false);
    m_captured = false;
}

void OAK_Impl::FollowPointer()
{
    int x = 0;
    int y = 0;
    platform::GetPlatform().GetMousePosition(x, y);
    BuildEvent(INPUT_MOUSEMOVE, 0, 0, 0, x, y);
}

// Reads the pointer position straight from the platform and clears every key's press and release
// bits.
void OAK_Impl::UpdateMouse()
{
    int x = 0;
    int y = 0;
    platform::GetPlatform().GetMousePosition(x, y);
    m_xPos = static_cast<float>(x);
    m_yPos = static_cast<float>(y);
    std::fill(std::begin(m_keyTable), std::end(m_keyTable), 0);
}

void OAK_Impl::UpdateMouseOver()
{
    // While the mouse is captured it counts as over the window even when the pointer is outside.
    m_mouseOver = m_captured || platform::GetPlatform().IsMouseInsideWindow();
}

void OAK_Impl::ClearQueue()
{
    // Unlike DropEvents, this also clears the press and release bits.
    std::fill(std::begin(m_keyTable), std::end(m_keyTable), 0);
    DropEvents();
}

void OAK_Impl::DropEvents()
{
    m_queue.clear();
    m_queueHead = 0;
    m_vKey = 0;
    m_char = 0;
    m_zPos = 0;
}

void OAK_Impl::Input_GetMousePos(float* x, float* y)
{
    if (x)
        *x = m_xPos;
    if (y)
        *y = m_yPos;
}

void OAK_Impl::Input_SetMousePos(float x, float y)
{
    // A position far off the window (or not a number) moves the mouse nowhere rather than overflowing the cast.
    if (!(std::fabs(x) <= kMaxMouseOffset && std::fabs(y) <= kMaxMouseOffset))
        return;
    // The cast truncates toward zero.
    platform::GetPlatform().SetMousePosition(static_cast<int>(x), static_cast<int>(y));
}

int OAK_Impl::Input_GetMouseWheel()
{
    return m_zPos;
}

bool OAK_Impl::Input_IsMouseOver()
{
    return m_mouseOver;
}

bool OAK_Impl::Input_KeyDown(int key)
{
    return IsKeyCode(key) && (m_keyTable[key] & 1) != 0;
}

bool OAK_Impl::Input_KeyUp(int key)
{
    return IsKeyCode(key) && (m_keyTable[key] & 2) != 0;
}

bool OAK_Impl::Input_GetKeyState(int key)
{
    // Reads the live platform state, where the high bit means held. Input_KeyDown and Input_KeyUp
    // instead report events since the table was last cleared.
    return IsKeyCode(key) && (platform::GetPlatform().KeyState(key) & 0x80) != 0;
}

const char* OAK_Impl::Input_GetKeyName(int key)
{
    return IsKeyCode(key) ? g_keyNames[key] : "?";
}

int OAK_Impl::Input_GetKey()
{
    return m_vKey;
}

int OAK_Impl::Input_GetChar()
{
    return m_char;
}

bool OAK_Impl::Input_GetEvent(oakInputEvent* event)
{
    // Events come out in arrival order. Read events stay stored until BuildEvent resets the
    // emptied queue or DropEvents clears it.
    if (!event || m_queueHead >= m_queue.size())
        return false;
    *event = m_queue[m_queueHead++];
    return true;
}

// Marks every key held right now as consumed, so its repeats and its release are not reported,
// then drops all queued events.
void OAK_Impl::Input_Consume()
{
    const platform::Platform& system = platform::GetPlatform();
    for (int key = 0; key < 256; ++key)
    {
        if (system.KeyState(key) & 0x80)
            m_consumedKeys.set(static_cast<std::size_t>(key));
    }
    DropEvents();
}
