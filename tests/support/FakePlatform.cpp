/*
 * Stands in for the platform layer. Tests queue input messages that the engine polls. Window and
 * fullscreen calls record their arguments and can be told to fail. Time moves only through
 * SleepMs, or when a spinning caller keeps reading it. Each key message taken by PollMessage
 * updates a 256-entry table, with 0x80 for held and 0x01 toggled on each fresh press. Public
 * fields (counts, last descriptions, message boxes, opened links, mouse moves) let tests check
 * what the engine asked for.
 */
#include "tests/support/FakePlatform.h"

#include <algorithm>

namespace testing_support
{

using platform::Message;
using platform::MessageType;

std::string DescribeMessageBox(platform::MessageBoxIcon icon, platform::MessageBoxOwner owner)
{
    const std::string iconName = platform::MessageBoxIconName(icon);
    // An empty icon name reads as "no icon"; for example, a box without an owner window gives "no
    // icon alone".
    return (iconName.empty() ? "no icon" : iconName) +
           (owner == platform::MessageBoxOwner::MainWindow ? " over the window" : " alone");
}

FakePlatform::FakePlatform() = default;

void FakePlatform::PushKeyDown(int key, int character, bool repeat)
{
    Message message;
    message.type = MessageType::KeyDown;
    message.key = key;
    message.character = character;
    message.repeat = repeat;
    Push(message);
}

void FakePlatform::PushKeyUp(int key, int character)
{
    Message message;
    message.type = MessageType::KeyUp;
    message.key = key;
    message.character = character;
    Push(message);
}

void FakePlatform::PushSysKeyDown(int key)
{
    Message message;
    message.type = MessageType::SysKeyDown;
    message.key = key;
    Push(message);
}

void FakePlatform::PushMouseMove(int x, int y)
{
    Message message;
    message.type = MessageType::MouseMove;
    message.x = x;
    message.y = y;
    Push(message);
}

void FakePlatform::PushButton(MessageType type, int button, int x, int y)
{
    Message message;
    message.type = type;
    message.key = button;
    message.x = x;
    message.y = y;
    Push(message);
}

void FakePlatform::PushWheel(int delta, int x, int y)
{
    Message message;
    message.type = MessageType::Wheel;
    message.wheelDelta = delta;
    message.x = x;
    message.y = y;
    Push(message);
}

void FakePlatform::PushActivate(bool active)
{
    Message message;
    message.type = MessageType::Activate;
    message.active = active;
    Push(message);
}

void FakePlatform::PushClose()
{
    Message message;
    message.type = MessageType::Close;
    Push(message);
}

platform::Window* FakePlatform::CreateMainWindow(const platform::WindowDesc& desc)
{
    lastWindowDesc = desc;
    // The description is recorded even when creation is made to fail.
    if (failCreateWindow)
    {
        m_lastError = "the fake platform was told to fail";
        return nullptr;
    }
    ++windowsCreated;
    m_windowOpen = true;
    m_windowWidth = desc.width;
    m_windowHeight = desc.height;
    title = desc.title;
    fullscreen = !desc.windowed;
    return MainWindow();
}

void FakePlatform::DestroyMainWindow()
{
    if (m_windowOpen)
        ++windowsDestroyed;
    m_windowOpen = false;
}

platform::Window* FakePlatform::MainWindow() const
{
    // The engine only passes the window on; any unique address serves as its handle.
    return m_windowOpen ? reinterpret_cast<platform::Window*>(const_cast<char*>(&m_windowToken)) : nullptr;
}

bool FakePlatform::SetFullscreen(bool on)
{
    // Asking for the mode already in force also returns false, but with an empty error, which
    // tells it apart from a forced failure.
    if (failSetFullscreen || on == fullscreen)
    {
        m_lastError = failSetFullscreen ? "the fake platform was told to fail" : "";
        return false;
    }
    fullscreen = on;
    return true;
}

void FakePlatform::DrawableSize(int& width, int& height) const
{
    width = m_windowWidth;
    height = m_windowHeight;
}

bool FakePlatform::PollMessage(Message& message)
{
    // onQueueEmpty lets a test feed input at the moment the engine runs dry; the queue is checked
    // again after it.
    if (m_messages.empty() && onQueueEmpty)
        onQueueEmpty();
    if (m_messages.empty())
        return false;
    message = m_messages.front();
    m_messages.pop_front();
    TrackKeys(message);
    return true;
}

bool FakePlatform::HasPendingClose()
{
    // Only counts the look and scans the queue; no message is removed.
    ++closeLooks;
    return std::any_of(m_messages.begin(), m_messages.end(),
                       [](const Message& message) { return message.type == MessageType::Close; });
}

void FakePlatform::TrackKeys(const Message& message)
{
    if (message.key < 0 || message.key > 255)
        return;
    switch (message.type)
    {
    case MessageType::KeyDown:
    case MessageType::SysKeyDown:
    case MessageType::ButtonDown:
    case MessageType::ButtonDoubleClick:
        // Only a press of a key not already held flips the toggle bit, so repeated downs do not
        // toggle: down, down, up leaves 0x01 flipped once.
        if (!(keys[message.key] & 0x80))
            keys[message.key] ^= 0x01; // lock keys toggle on each press
        keys[message.key] |= 0x80;
        break;
    case MessageType::KeyUp:
    case MessageType::SysKeyUp:
    case MessageType::ButtonUp:
        keys[message.key] &= static_cast<std::uint8_t>(~0x80);
        break;
    default:
        break;
    }
}

void FakePlatform::GetKeyboardState(std::uint8_t table[256]) const
{
    for (int i = 0; i < 256; ++i)
        table[i] = keys[i];
}

std::uint8_t FakePlatform::KeyState(int key) const
{
    return (key >= 0 && key < 256) ? keys[key] : 0;
}

void FakePlatform::GetMousePosition(int& x, int& y) const
{
    x = mouseX;
    y = mouseY;
}

void FakePlatform::SetMousePosition(int x, int y)
{
    mouseX = x;
    mouseY = y;
    mouseMoves.emplace_back(x, y);
}

const platform::Cursor* FakePlatform::GetSystemCursor(platform::SystemCursor which)
{
    // Each cursor kind returns the address of its own token, so distinct kinds compare unequal.
    return reinterpret_cast<const platform::Cursor*>(&m_cursorTokens[static_cast<int>(which)]);
}

void FakePlatform::SetCursor(const platform::Cursor* shown)
{
    cursor = shown;
    cursorSet = true;
}

std::uint32_t FakePlatform::TimeMs() const
{
    // A caller that spins on the clock (a busy wait) sees it move by 1 ms every 100 reads, so it cannot hang
    // and the run stays deterministic.
    if (m_now == m_lastRead && ++m_sameReads >= 100)
    {
        ++m_now;
        m_sameReads = 0;
    }
    else if (m_now != m_lastRead)
    {
        m_sameReads = 0;
    }
    m_lastRead = m_now;
    return m_now;
}

void FakePlatform::SleepMs(std::uint32_t ms)
{
    // Advances the clock and also keeps a running total of all sleeps.
    m_now += ms;
    slept += ms;
}

void FakePlatform::ShowMessageBox(const std::string& caption, const std::string& text, platform::MessageBoxIcon icon,
                                  platform::MessageBoxOwner owner)
{
    messageBoxes.push_back(caption + ": " + text);
    messageBoxLooks.push_back(DescribeMessageBox(icon, owner));
}

bool FakePlatform::OpenUrl(const std::string& url)
{
    // rfind at position 0 tests for a prefix; other schemes are refused and not recorded.
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (web)
        urlsOpened.push_back(url);
    return web;
}

} // namespace testing_support
