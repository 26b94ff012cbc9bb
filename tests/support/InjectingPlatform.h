#pragma once

#include "platform/Platform.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

// A real platform (SDL's, headless) with scripted input: the window, its GL context, the clock and the desktop
// come from the real platform; the messages come in batches a test queues, one batch per pass of the engine's
// loop, and the key table and the mouse follow them. Message boxes, the clipboard and the shell stay inside the
// test.

namespace testing_support
{

class CInjectingPlatform : public platform::Platform
{
public:
    explicit CInjectingPlatform(platform::Platform& real) : m_real(real) {}

    //! One batch is taken per pass of the engine's loop.
    void Queue(std::vector<platform::Message> batch) { m_batches.push_back(std::move(batch)); }
    std::size_t QueuedBatches() const { return m_batches.size(); }
    std::string clipboard;

    platform::Platform& Real() const { return m_real; }
    //! At the next change of window mode the window moves and scales under the pointer, which then lies at (x, y) of
    //! the back buffer without a message telling it.
    void PlacePointerAtModeSwitch(int x, int y)
    {
        m_pointerAtModeSwitch = true;
        m_pointerAtModeSwitchX = x;
        m_pointerAtModeSwitchY = y;
    }

    platform::Window* CreateMainWindow(const platform::WindowDesc& desc) override
    {
        return m_real.CreateMainWindow(desc);
    }
    void DestroyMainWindow() override { m_real.DestroyMainWindow(); }
    platform::Window* MainWindow() const override { return m_real.MainWindow(); }
    void SetWindowTitle(const std::string& title) override { m_real.SetWindowTitle(title); }
    bool SetFullscreen(bool fullscreen) override;
    void MinimizeWindow() override {}
    void SwapBuffers() override { m_real.SwapBuffers(); }
    void SetVSync(bool on) override { m_real.SetVSync(on); }
    void DrawableSize(int& width, int& height) const override { m_real.DrawableSize(width, height); }
    void BackBufferViewport(int& x, int& y, int& width, int& height) const override
    {
        m_real.BackBufferViewport(x, y, width, height);
    }
    std::string LastError() const override { return m_real.LastError(); }
    bool PollMessage(platform::Message& message) override;
    bool HasPendingClose() override { return m_real.HasPendingClose(); }
    void GetKeyboardState(std::uint8_t keys[256]) const override
    {
        std::copy(std::begin(m_keys), std::end(m_keys), keys);
    }
    std::uint8_t KeyState(int key) const override { return key >= 0 && key < 256 ? m_keys[key] : 0; }
    void GetMousePosition(int& x, int& y) const override
    {
        x = m_mouseX;
        y = m_mouseY;
    }
    void SetMousePosition(int x, int y) override
    {
        m_mouseX = x;
        m_mouseY = y;
    }
    void CaptureMouse(bool) override {}
    bool IsMouseInsideWindow() const override { return true; }
    const platform::Cursor* GetSystemCursor(platform::SystemCursor which) override
    {
        return m_real.GetSystemCursor(which);
    }
    void SetCursor(const platform::Cursor* cursor) override { m_real.SetCursor(cursor); }
    std::uint32_t TimeMs() const override { return m_real.TimeMs(); }
    void SleepMs(std::uint32_t ms) override { m_real.SleepMs(ms); }
    platform::DisplayMode DesktopMode() const override { return m_real.DesktopMode(); }
    std::vector<platform::DisplayMode> DisplayModes() const override { return m_real.DisplayModes(); }
    int PowerStatus() const override { return -1; }
    void ShowMessageBox(const std::string&, const std::string&, platform::MessageBoxIcon,
                        platform::MessageBoxOwner) override
    {
    }
    std::string GetClipboardText() const override { return clipboard; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    bool OpenUrl(const std::string&) override { return false; }

private:
    void Take(const platform::Message& message);

    platform::Platform& m_real;
    std::deque<std::vector<platform::Message>> m_batches;
    std::size_t m_next = 0; //!< next message of the front batch
    std::uint8_t m_keys[256] = {};
    int m_mouseX = 0;
    int m_mouseY = 0;
    bool m_pointerAtModeSwitch = false;
    int m_pointerAtModeSwitchX = 0;
    int m_pointerAtModeSwitchY = 0;
};

// Messages as the SDL backend makes them.
inline platform::Message MakeMessage(platform::MessageType type, int key, int x, int y)
{
    platform::Message message;
    message.type = type;
    message.key = key;
    message.x = x;
    message.y = y;
    return message;
}

inline platform::Message MouseMove(int x, int y)
{
    return MakeMessage(platform::MessageType::MouseMove, 0, x, y);
}

inline platform::Message ButtonDown(int button, int x, int y)
{
    return MakeMessage(platform::MessageType::ButtonDown, button, x, y);
}

inline platform::Message ButtonUp(int button, int x, int y)
{
    return MakeMessage(platform::MessageType::ButtonUp, button, x, y);
}

inline platform::Message KeyDown(int key, int character = 0)
{
    platform::Message message = MakeMessage(platform::MessageType::KeyDown, key, 0, 0);
    message.character = character;
    return message;
}

//! A key pressed while Alt is held (Alt+Enter switches the window mode).
inline platform::Message SysKeyDown(int key)
{
    return MakeMessage(platform::MessageType::SysKeyDown, key, 0, 0);
}

inline platform::Message KeyUp(int key)
{
    return MakeMessage(platform::MessageType::KeyUp, key, 0, 0);
}

inline platform::Message CloseWindow()
{
    return MakeMessage(platform::MessageType::Close, 0, 0, 0);
}

inline bool CInjectingPlatform::SetFullscreen(bool fullscreen)
{
    if (!m_real.SetFullscreen(fullscreen))
        return false;
    if (m_pointerAtModeSwitch)
        SetMousePosition(m_pointerAtModeSwitchX, m_pointerAtModeSwitchY);
    m_pointerAtModeSwitch = false;
    return true;
}

inline bool CInjectingPlatform::PollMessage(platform::Message& message)
{
    // Whatever the real platform itself reports (the offscreen window's own events) is taken and dropped, but for
    // a close request from outside (a signal, the window's close sent to SDL), which the game takes first.
    platform::Message real;
    while (m_real.PollMessage(real))
    {
        if (real.type == platform::MessageType::Close)
        {
            message = real;
            return true;
        }
    }
    if (m_batches.empty())
        return false;
    std::vector<platform::Message>& batch = m_batches.front();
    if (m_next >= batch.size())
    {
        m_batches.pop_front();
        m_next = 0;
        return false;
    }
    message = batch[m_next++];
    Take(message);
    return true;
}

inline void CInjectingPlatform::Take(const platform::Message& message)
{
    using platform::MessageType;
    switch (message.type)
    {
    case MessageType::KeyDown:
    case MessageType::SysKeyDown:
        m_keys[message.key & 0xFF] = 0x80;
        break;
    case MessageType::KeyUp:
    case MessageType::SysKeyUp:
        m_keys[message.key & 0xFF] = 0;
        break;
    case MessageType::ButtonDown:
        m_keys[message.key & 0xFF] = 0x80;
        SetMousePosition(message.x, message.y);
        break;
    case MessageType::ButtonUp:
        m_keys[message.key & 0xFF] = 0;
        SetMousePosition(message.x, message.y);
        break;
    case MessageType::MouseMove:
        SetMousePosition(message.x, message.y);
        break;
    default:
        break;
    }
}

} // namespace testing_support
