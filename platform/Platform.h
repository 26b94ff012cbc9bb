#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The engine's one door to the operating system: the window and its events, the millisecond clock, the
// desktop, cursors, message boxes, the clipboard and the shell. The engine calls this interface only; the
// SDL backend (platform/sdl) implements it, and tests may install a backend of their own.

namespace platform
{

class Window; //!< opaque: the one main window of the backend
struct Cursor; //!< opaque: a cursor the backend made

struct DisplayMode
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

//! The icon of a message box, as Windows draws it.
enum class MessageBoxIcon
{
    None,    //!< the text alone
    Warning, //!< the exclamation mark: the game goes on
    Error,   //!< the stop sign: the game cannot go on
};

//! "warning", "error", or empty for no icon: how a message box without a display names its icon.
inline const char* MessageBoxIconName(MessageBoxIcon icon)
{
    switch (icon)
    {
    case MessageBoxIcon::Warning:
        return "warning";
    case MessageBoxIcon::Error:
        return "error";
    case MessageBoxIcon::None:
        break;
    }
    return "";
}

//! Whether a message box stands alone or is modal over the main window (while there is one).
enum class MessageBoxOwner
{
    None,
    MainWindow,
};

struct WindowDesc
{
    std::string title; //!< in the game's code page
    int width = 800;   //!< back-buffer size in pixels
    int height = 600;
    bool windowed = true; //!< false: desktop full screen, back buffer scaled and letterboxed
    bool depthBuffer = false;
};

//! What the window tells the engine; mirrors the window messages the engine handles.
enum class MessageType
{
    Activate,          //!< active: the window has focus and is not minimised
    Close,             //!< the user asked to close the window
    KeyDown,           //!< key with key, scanCode, character, repeat
    SysKeyDown,        //!< key pressed while Alt is held (and F10)
    KeyUp,
    SysKeyUp,
    MouseMove,         //!< x, y
    ButtonDown,        //!< key = 1 left, 2 right, 4 middle; x, y
    ButtonDoubleClick, //!< as ButtonDown
    ButtonUp,
    Wheel,             //!< wheelDelta in 1/120 notches, positive away from the user; x, y
    Size,              //!< width, height of the client area
    Paint,             //!< the window needs to be redrawn
};

struct Message
{
    MessageType type = MessageType::Paint;
    int key = 0;       //!< Windows virtual-key code, or mouse button
    int scanCode = 0;
    int character = 0; //!< byte in the game's code page the key produced, 0 when none
    bool repeat = false;
    bool active = false;
    int x = 0; //!< back-buffer pixels, may lie outside while the mouse is captured
    int y = 0;
    int wheelDelta = 0;
    int width = 0;
    int height = 0;
};

enum class SystemCursor
{
    Arrow,
    Hand,
    Wait,
    IBeam,
    Crosshair,
    SizeWE,   //!< arrows left and right
    SizeNS,   //!< arrows up and down
    SizeNWSE, //!< arrows to the upper left and lower right
    SizeNESW, //!< arrows to the upper right and lower left
};
constexpr int kSystemCursorCount = 9;

class Platform
{
public:
    virtual ~Platform() = default;

    // The window and its OpenGL context; one window at a time.
    virtual Window* CreateMainWindow(const WindowDesc& desc) = 0; //!< null on failure, logged in LastError
    virtual void DestroyMainWindow() = 0;
    virtual Window* MainWindow() const = 0; //!< null when there is none
    virtual void SetWindowTitle(const std::string& title) = 0;
    virtual bool SetFullscreen(bool fullscreen) = 0; //!< true when the mode changed
    virtual void MinimizeWindow() = 0;
    virtual void SwapBuffers() = 0;
    virtual void SetVSync(bool on) = 0;
    virtual void DrawableSize(int& width, int& height) const = 0; //!< the window's pixels
    //! Where the back buffer shows in the window, in drawable pixels with y from the bottom (as glViewport
    //! takes it): scaled and letterboxed in full screen.
    virtual void BackBufferViewport(int& x, int& y, int& width, int& height) const
    {
        x = 0;
        y = 0;
        DrawableSize(width, height);
    }
    virtual std::string LastError() const = 0;

    // Events: the next message for the main window, false when none is pending.
    virtual bool PollMessage(Message& message) = 0;
    //! Whether a Close waits among the messages not taken yet. Looks at the system's newest events without taking
    //! any (a lost display is noticed there as when taking them); for code that runs long between two rounds.
    virtual bool HasPendingClose() { return false; }
    //! Windows-style key table as of the last message taken: bit 0x80 down, bit 0x01 toggled (lock keys).
    virtual void GetKeyboardState(std::uint8_t keys[256]) const = 0;
    virtual std::uint8_t KeyState(int key) const = 0; //!< one entry of that table, 0 outside 0..255

    // Mouse, in back-buffer pixels.
    virtual void GetMousePosition(int& x, int& y) const = 0;
    virtual void SetMousePosition(int x, int y) = 0;
    virtual void CaptureMouse(bool capture) = 0;
    virtual bool IsMouseInsideWindow() const = 0;

    // Cursors shown over the window.
    virtual const Cursor* GetSystemCursor(SystemCursor which) = 0;
    virtual void SetCursor(const Cursor* cursor) = 0; //!< null hides the cursor

    // Clock.
    virtual std::uint32_t TimeMs() const = 0; //!< milliseconds since an arbitrary start, wraps
    virtual void SleepMs(std::uint32_t ms) = 0;

    // Desktop and display modes.
    virtual DisplayMode DesktopMode() const = 0;
    virtual std::vector<DisplayMode> DisplayModes() const = 0;
    virtual int PowerStatus() const = 0; //!< -1 mains, -2 unknown, else battery percent

    // Desktop services.
    //! Never blocks headless: the icon's name, the title and the text go to stderr.
    virtual void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxIcon icon,
                                MessageBoxOwner owner) = 0;
    virtual std::string GetClipboardText() const = 0;  //!< in the game's code page
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual bool OpenUrl(const std::string& url) = 0; //!< http and https only
};

//! The backend in use; the SDL one unless a test installed another.
Platform& GetPlatform();
//! Installs a backend (not owned); null returns to the SDL backend.
void SetPlatform(Platform* platform);

} // namespace platform
