#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testing_support
{

//! How the tests name the look of a message box: its icon ("error", "warning" or "no icon") and whether it stands
//! "alone" or "over the window", e.g. "error alone".
std::string DescribeMessageBox(platform::MessageBoxIcon icon, platform::MessageBoxOwner owner);

// A scriptable platform for deterministic engine tests: a clock that moves only when the test or SleepMs moves
// it, a queue of window messages the test fills, a Windows-style key table that follows the messages taken,
// and a record of what the engine asked for. Install it with platform::SetPlatform(&fake).
class FakePlatform final : public platform::Platform
{
public:
    FakePlatform();

    // ---- Script ----
    void Push(const platform::Message& message) { m_messages.push_back(message); }
    void PushKeyDown(int key, int character = 0, bool repeat = false);
    void PushKeyUp(int key, int character = 0);
    void PushSysKeyDown(int key);
    void PushMouseMove(int x, int y);
    void PushButton(platform::MessageType type, int button, int x, int y);
    void PushWheel(int delta, int x = 0, int y = 0);
    void PushActivate(bool active);
    void PushClose();
    void Advance(std::uint32_t ms) { m_now += ms; }
    std::size_t PendingMessages() const { return m_messages.size(); }
    //! Called whenever the queue runs dry in PollMessage (e.g. to feed the next frame).
    std::function<void()> onQueueEmpty;

    // ---- Knobs ----
    bool failCreateWindow = false;
    bool failSetFullscreen = false;
    bool mouseInside = true;
    int powerStatus = -2;
    platform::DisplayMode desktop{1024, 768, 32};

    // ---- Records ----
    int windowsCreated = 0;
    int windowsDestroyed = 0;
    platform::WindowDesc lastWindowDesc;
    std::string title;
    bool fullscreen = false;
    bool vsync = false;
    bool captured = false;
    int mouseX = 0;
    int mouseY = 0;
    std::vector<std::pair<int, int>> mouseMoves; //!< every SetMousePosition
    const platform::Cursor* cursor = nullptr;
    bool cursorSet = false;
    std::uint32_t slept = 0; //!< milliseconds of SleepMs in total
    std::vector<std::string> urlsOpened;
    std::vector<std::string> messageBoxes;    //!< "caption: text"
    std::vector<std::string> messageBoxLooks; //!< of each of messageBoxes, as DescribeMessageBox names it
    std::string clipboard;
    std::uint8_t keys[256] = {};

    // ---- platform::Platform ----
    platform::Window* CreateMainWindow(const platform::WindowDesc& desc) override;
    void DestroyMainWindow() override;
    platform::Window* MainWindow() const override;
    void SetWindowTitle(const std::string& text) override { title = text; }
    bool SetFullscreen(bool on) override;
    void MinimizeWindow() override {}
    void SwapBuffers() override { ++swaps; }
    void SetVSync(bool on) override { vsync = on; }
    void DrawableSize(int& width, int& height) const override;
    std::string LastError() const override { return m_lastError; }
    bool PollMessage(platform::Message& message) override;
    //! Counted in closeLooks.
    bool HasPendingClose() override;
    void GetKeyboardState(std::uint8_t table[256]) const override;
    std::uint8_t KeyState(int key) const override;
    void GetMousePosition(int& x, int& y) const override;
    void SetMousePosition(int x, int y) override;
    void CaptureMouse(bool capture) override { captured = capture; }
    bool IsMouseInsideWindow() const override { return mouseInside; }
    const platform::Cursor* GetSystemCursor(platform::SystemCursor which) override;
    void SetCursor(const platform::Cursor* shown) override;
    std::uint32_t TimeMs() const override;
    void SleepMs(std::uint32_t ms) override;
    platform::DisplayMode DesktopMode() const override { return desktop; }
    std::vector<platform::DisplayMode> DisplayModes() const override { return {desktop}; }
    int PowerStatus() const override { return powerStatus; }
    void ShowMessageBox(const std::string& caption, const std::string& text, platform::MessageBoxIcon icon,
                        platform::MessageBoxOwner owner) override;
    std::string GetClipboardText() const override { return clipboard; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    bool OpenUrl(const std::string& url) override;

    int swaps = 0;
    int closeLooks = 0;

private:
    void TrackKeys(const platform::Message& message);

    std::deque<platform::Message> m_messages;
    mutable std::uint32_t m_now = 1000;
    mutable std::uint32_t m_lastRead = 0;
    mutable int m_sameReads = 0;
    bool m_windowOpen = false;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    std::string m_lastError;
    char m_windowToken = 0;
    char m_cursorTokens[platform::kSystemCursorCount] = {};
};

} // namespace testing_support
