#pragma once

#include "platform/Platform.h"
#include "platform/sdl/EventTranslator.h"
#include "platform/sdl/SdlHandles.h"

#include <array>
#include <memory>

// The Platform over SDL2: one window with an OpenGL context, its events as window messages, and the desktop
// services. Headless (SDL's "offscreen" or "dummy" video driver) the window counts as focused with the mouse
// inside, and the desktop is a fixed mode that tests may change.

namespace platform
{

class SdlPlatform : public Platform
{
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Window* CreateMainWindow(const WindowDesc& desc) override;
    void DestroyMainWindow() override;
    Window* MainWindow() const override { return m_window.get(); }
    void SetWindowTitle(const std::string& title) override;
    bool SetFullscreen(bool fullscreen) override;
    void MinimizeWindow() override;
    void SwapBuffers() override;
    void SetVSync(bool on) override;
    void DrawableSize(int& width, int& height) const override;
    void BackBufferViewport(int& x, int& y, int& width, int& height) const override;
    std::string LastError() const override { return m_lastError; }

    bool PollMessage(Message& message) override;
    bool HasPendingClose() override;
    void GetKeyboardState(std::uint8_t keys[256]) const override;
    std::uint8_t KeyState(int key) const override;

    void GetMousePosition(int& x, int& y) const override;
    void SetMousePosition(int x, int y) override;
    void CaptureMouse(bool capture) override;
    bool IsMouseInsideWindow() const override;

    const Cursor* GetSystemCursor(SystemCursor which) override;
    void SetCursor(const Cursor* cursor) override;

    std::uint32_t TimeMs() const override;
    void SleepMs(std::uint32_t ms) override;

    DisplayMode DesktopMode() const override;
    std::vector<DisplayMode> DisplayModes() const override;
    int PowerStatus() const override;

    void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxIcon icon,
                        MessageBoxOwner owner) override;
    std::string GetClipboardText() const override;
    void SetClipboardText(const std::string& text) override;
    bool OpenUrl(const std::string& url) override;

    //! The desktop reported while headless (1024 x 768 x 32 unless set).
    void SetHeadlessDesktop(const DisplayMode& mode) { m_headlessDesktop = mode; }
    //! True under a video driver without a real display ("offscreen", "dummy").
    bool IsHeadless() const;

private:
    bool StartVideo() const; //!< SDL's video subsystem, started once and kept until destruction
    bool MakeWindow(const WindowDesc& desc, int major, int minor, bool core);
    void ShowCurrentCursor();
    void FreeCursors();
    void StartEvents();
    void FollowWindowSize(); //!< mouse mapping after the size the window really has
    //! The desktop's pointer in window points; false headless, where the pointer is only what the events say.
    bool DesktopPointer(int& x, int& y) const;
    //! The window changed its place and size under a pointer that did not move: where it lies is read again.
    void FollowPointer();

    mutable bool m_videoStarted = false;
    mutable std::string m_lastError;
    std::unique_ptr<Window> m_window;
    WindowDesc m_desc;
    bool m_fullscreen = false;
    DisplayMode m_headlessDesktop{1024, 768, 32};
    EventTranslator m_events;
    bool m_polling = false; //!< between the first message of a round and the answer that none is left
    std::array<Cursor, kSystemCursorCount> m_cursors;
    const Cursor* m_cursor = nullptr; //!< the one shown; null hides the cursor; points into m_cursors
    bool m_cursorChosen = false;
};

} // namespace platform
