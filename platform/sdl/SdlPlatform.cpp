/*
 * Implements the platform over SDL2: video starts on first need, one window with an OpenGL context
 * is made (3.3 core, else 2.1 compatibility), and its events pass through m_events, which keeps
 * the key table, mouse position and window size that the queries read. Letterbox maps the game's
 * back-buffer size, kept in m_desc, onto the drawable for the viewport and for warping the mouse.
 * Cursors are made when first shown and freed with the window. Window calls do nothing until
 * CreateMainWindow succeeds; headless drivers skip the desktop pointer and message boxes and
 * report a fixed desktop mode.
 */
#include "platform/sdl/SdlPlatform.h"

#include "platform/CodePage.h"
#include "platform/ExitWatchdog.h"
#include "platform/sdl/GrantedSize.h"
#include "platform/sdl/CloseSignals.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/MessageBoxChild.h"
#include "platform/sdl/UrlOpener.h"
#include "platform/sdl/XConnectionWatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform
{
namespace
{

// getenv returns null when the variable is unset, hence the null check.
bool IsHeadlessDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

Uint32 SdlMessageBoxFlags(MessageBoxIcon icon)
{
    // None, and any value not listed, gives no flags.
    switch (icon)
    {
    case MessageBoxIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::None:
        break;
    }
    return 0;
}

//! "[error] title: text", without the brackets for a box without icon.
void WriteMessageBoxToStderr(const std::string& title, const std::string& text, MessageBoxIcon icon)
{
    const std::string name = MessageBoxIconName(icon);
    const std::string tag = name.empty() ? std::string() : "[" + name + "] ";
    // Title and text are converted from the code page to UTF-8 before printing.
    std::fprintf(stderr, "%s%s: %s\n", tag.c_str(), CodePageToUtf8(title).c_str(), CodePageToUtf8(text).c_str());
}

SDL_SystemCursor SdlCursorOf(SystemCursor which)
{
    switch (which)
    {
    case SystemCursor::Hand:
        return SDL_SYSTEM_CURSOR_HAND;
    case SystemCursor::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case SystemCursor::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::Crosshair:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case SystemCursor::SizeWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case SystemCursor::SizeNS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case SystemCursor::SizeNWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SystemCursor::SizeNESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case SystemCursor::Arrow:
        break;
    }
    // Arrow, and any value not listed, falls back to the arrow.
    return SDL_SYSTEM_CURSOR_ARROW;
}

bool IsWindowClose(const SDL_Event& event)
{
    // Reads the window member without checking the event type; callers must already know it is a
    // window event.
    return event.window.event == SDL_WINDOWEVENT_CLOSE;
}

// Runs on the thread that queues the event (the one pumping the window system's events, or another that pushes
// it), so a request reaches the exit watchdog even while the game's thread hangs.
int NoteCloseRequest(void*, SDL_Event* event)
{
    // SDL_QUIT or a window close both count; the return value does not drop the event.
    if (event->type == SDL_QUIT || (event->type == SDL_WINDOWEVENT && IsWindowClose(*event)))
        ExitWatchdog::NoteCloseRequest();
    return 0;
}

// Looks at SDL's queue without taking anything from it.
bool HasQueuedWindowClose()
{
    // The first call only counts the matching events; the second copies them. The queue can change
    // in between, so at most peeked events are examined, and none if it returned an error.
    const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    if (count <= 0)
        return false;
    std::vector<SDL_Event> events(static_cast<std::size_t>(count));
    const int peeked = SDL_PeepEvents(events.data(), count, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    return std::any_of(events.begin(), events.begin() + std::max(peeked, 0), &IsWindowClose);
}

// A desktop of 24 bits per pixel is the usual 32-bit one without its unused byte.
DisplayMode ModeOf(const SDL_DisplayMode& sdl)
{
    // For example, a 1920x1080 desktop reporting 24 bits becomes {1920, 1080, 32}.
    int bits = SDL_BITSPERPIXEL(sdl.format);
    if (bits == 24)
        bits = 32;
    return {sdl.w, sdl.h, bits};
}

bool IsInside(int x, int y, int width, int height)
{
    // Half-open: x equal to width is already outside.
    return x >= 0 && y >= 0 && x < width && y < height;
}

} // namespace

SdlPlatform::SdlPlatform()
{
    // Each entry's position is its cursor value, which ShowCurrentCursor relies on when it turns a
    // pointer back into an index.
    for (std::size_t i = 0; i < m_cursors.size(); ++i)
        m_cursors[i].which = static_cast<SystemCursor>(i);
}

SdlPlatform::~SdlPlatform()
{
    DestroyMainWindow();
    FreeCursors();
    // Quits only the subsystem this instance started, balancing the single SDL_InitSubSystem.
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlPlatform::StartVideo() const
{
    // The flag is mutable so const queries such as DesktopMode and the clipboard can start video
    // on demand.
    if (m_videoStarted)
        return true;
    // Closing the window asks the engine (which may refuse) instead of sending SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The hint is set before initialisation so it already applies.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        m_lastError = std::string("Failed to start SDL video: ") + SDL_GetError();
        return false;
    }
    m_videoStarted = true;
    WatchXConnection();
    CatchCloseSignals();
    // Removing first keeps a single registration if the same watch was added already.
    SDL_DelEventWatch(&NoteCloseRequest, nullptr);
    SDL_AddEventWatch(&NoteCloseRequest, nullptr);
    return true;
}

bool SdlPlatform::IsHeadless() const
{
    if (m_videoStarted)
        return IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    // Before video starts, the environment variable SDL reads to pick its driver is used instead.
    return IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"));
}

Window* SdlPlatform::CreateMainWindow(const WindowDesc& desc)
{
    // Only one window is allowed at a time.
    if (m_window)
    {
        m_lastError = "Failed to create window: a window already exists";
        return nullptr;
    }
    if (!StartVideo())
        return nullptr;
    // Prefer a 3.3 core context; older drivers get 2.1 with the compatibility profile.
    if (!MakeWindow(desc, 3, 3, true) && !MakeWindow(desc, 2, 1, false))
        return nullptr;

    // Stored only after success, so a failed attempt leaves the previous description.
    m_desc = desc;
    m_fullscreen = !desc.windowed;
    SDL_StartTextInput();
    StartEvents();
    // A cursor chosen before the window existed is applied now; until SetCursor is called, SDL's
    // own cursor stays.
    if (m_cursorChosen)
        ShowCurrentCursor();
    return m_window.get();
}

bool SdlPlatform::MakeWindow(const WindowDesc& desc, int major, int minor, bool core)
{
    // Clears what a failed first attempt set, so the fallback starts from defaults.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        core ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, desc.depthBuffer ? 24 : 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!desc.windowed)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const std::string title = CodePageToUtf8(desc.title);
    SDL_Window* sdl =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width, desc.height, flags);
    if (!sdl)
    {
        m_lastError = std::string("Failed to create window: ") + SDL_GetError();
        return false;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(sdl);
    if (!gl || SDL_GL_MakeCurrent(sdl, gl) != 0)
    {
        m_lastError = "Failed to create OpenGL " + std::to_string(major) + "." + std::to_string(minor) +
                      " context: " + SDL_GetError();
        // Both objects are released on failure and m_window is untouched, so the fallback attempt
        // starts clean.
        if (gl)
            SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(sdl);
        return false;
    }
    m_window = std::make_unique<Window>();
    m_window->sdl = sdl;
    m_window->gl = gl;
    return true;
}

// The messages start from the window as it is now. Windows activates a window it shows, and headless
// drivers never send focus events, so the engine is told at once that the window is active.
void SdlPlatform::StartEvents()
{
    int windowWidth = 0;
    int windowHeight = 0;
    DrawableSize(windowWidth, windowHeight);
    int mouseX = 0;
    int mouseY = 0;
    // Headless, where DesktopPointer fails, counts as inside; otherwise a pointer at (-5, 10)
    // relative to the window is outside.
    const bool inside = !DesktopPointer(mouseX, mouseY) || IsInside(mouseX, mouseY, windowWidth, windowHeight);
    m_events.Reset(m_desc.width, m_desc.height, windowWidth, windowHeight, SDL_GetModState(), mouseX, mouseY, inside);
    // The next PollMessage starts a new round and measures the size again.
    m_polling = false;
    Message activate;
    activate.type = MessageType::Activate;
    activate.active = true;
    m_events.Queue(activate);
}

bool SdlPlatform::DesktopPointer(int& x, int& y) const
{
    // Requires m_window; only called once a window exists.
    if (IsHeadless())
        return false;
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(m_window->sdl, &left, &top);
    // Global position minus the window's position gives window points.
    SDL_GetGlobalMouseState(&x, &y);
    x -= left;
    y -= top;
    return true;
}

void SdlPlatform::FollowPointer()
{
    // The size is refreshed first so the inside test uses the new size.
    FollowWindowSize();
    int x = 0;
    int y = 0;
    if (DesktopPointer(x, y))
        m_events.PlaceMouse(x, y, IsInside(x, y, m_events.WindowWidth(), m_events.WindowHeight()));
}

void SdlPlatform::DestroyMainWindow()
{
    if (!m_window)
        return;
    // Cursors belong with the window; the next ShowCurrentCursor makes them again.
    FreeCursors();
    SDL_StopTextInput();
    // The context is released from the thread before being deleted.
    SDL_GL_MakeCurrent(m_window->sdl, nullptr);
    SDL_GL_DeleteContext(m_window->gl);
    SDL_DestroyWindow(m_window->sdl);
    m_window.reset();
    // What the old window left in the queue means nothing to the next one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void SdlPlatform::SetWindowTitle(const std::string& title)
{
    m_desc.title = title;
    if (m_window)
        SDL_SetWindowTitle(m_window->sdl, CodePageToUtf8(title).c_str());
}

bool SdlPlatform::SetFullscreen(bool fullscreen)
{
    // Returns false both without a window and when already in the requested state; only an SDL
    // failure sets LastError.
    if (!m_window || fullscreen == m_fullscreen)
        return false;
    if (SDL_SetWindowFullscreen(m_window->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    {
        m_lastError = std::string("Failed to switch full screen: ") + SDL_GetError();
        return false;
    }
    if (!fullscreen)
    {
        // Leaving full screen restores the requested size and centres the window.
        SDL_SetWindowSize(m_window->sdl, m_desc.width, m_desc.height);
        SDL_SetWindowPosition(m_window->sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    m_fullscreen = fullscreen;
    FollowPointer();
    return true;
}

void SdlPlatform::MinimizeWindow()
{
    if (m_window)
        SDL_MinimizeWindow(m_window->sdl);
}

void SdlPlatform::SwapBuffers()
{
    if (m_window)
        SDL_GL_SwapWindow(m_window->sdl);
}

void SdlPlatform::SetVSync(bool on)
{
    // Applies to the context current on this thread, which needs the window.
    if (m_window)
        SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void SdlPlatform::DrawableSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (m_window)
        GrantedDrawableSize(m_window->sdl, width, height);
}

void SdlPlatform::BackBufferViewport(int& x, int& y, int& width, int& height) const
{
    int drawableWidth = 0;
    int drawableHeight = 0;
    DrawableSize(drawableWidth, drawableHeight);
    // The back buffer is the size the window was asked for.
    const Letterbox box(m_desc.width, m_desc.height, drawableWidth, drawableHeight);
    x = box.X();
    // OpenGL counts viewport rows from the bottom, Letterbox from the top: 1920x800 in 1920x1081
    // has Y 140, so the viewport starts at 1081-140-800 = 141.
    y = drawableHeight - box.Y() - box.Height();
    width = box.Width();
    height = box.Height();
}

// The window manager may grant a size other than the one asked for, or change it later, without SDL noticing: the
// size is measured anew for each round of messages and whenever SDL reports a change.
bool SdlPlatform::PollMessage(Message& message)
{
    if (!m_window)
        return false;
    // A pending close signal is answered before anything queued.
    if (TakeCloseSignal())
    {
        message = Message();
        message.type = MessageType::Close;
        return true;
    }
    // The size is measured only at the start of a round, not for every message.
    if (!m_polling)
        FollowWindowSize();
    // m_polling stays true until Next reports nothing left, which ends the round.
    m_polling = m_events.Next(message);
    if (m_polling && message.type == MessageType::Size)
    {
        // A size message carries the measured drawable size, not what the event said.
        FollowWindowSize();
        message.width = m_events.WindowWidth();
        message.height = m_events.WindowHeight();
    }
    return m_polling;
}

// Pumping brings in what the system sent since the last round: the window's close, and on X11 the news of a lost
// display (XConnectionWatch). Nothing is taken, so the next round still gets it.
bool SdlPlatform::HasPendingClose()
{
    if (!m_window)
        return false;
    // Pumping fills SDL's queue so the checks below see events the system already sent.
    SDL_PumpEvents();
    return HasCloseSignal() || SDL_HasEvent(SDL_QUIT) || HasQueuedWindowClose();
}

// The window is made without high-DPI support, so its points are its pixels.
void SdlPlatform::FollowWindowSize()
{
    int width = 0;
    int height = 0;
    DrawableSize(width, height);
    m_events.SetWindowSize(width, height);
}

void SdlPlatform::GetKeyboardState(std::uint8_t keys[256]) const
{
    // Copies all 256 bytes; the caller's array must hold that many.
    std::memcpy(keys, m_events.Keys().Data(), 256);
}

std::uint8_t SdlPlatform::KeyState(int key) const
{
    // Codes outside 0..255 give 0.
    return m_events.Keys().State(key);
}

void SdlPlatform::GetMousePosition(int& x, int& y) const
{
    x = m_events.MouseX();
    y = m_events.MouseY();
}

// The move SDL makes of this comes back as a mouse-move message, and the stored position follows it then.
void SdlPlatform::SetMousePosition(int x, int y)
{
    if (!m_window)
        return;
    int windowX = 0;
    int windowY = 0;
    // The back-buffer point becomes the centre of the window pixels showing it: 640x480 in
    // 1920x1080 maps (0, 0) to (241, 1).
    Letterbox(m_desc.width, m_desc.height, m_events.WindowWidth(), m_events.WindowHeight())
        .ToOuter(x, y, windowX, windowY);
    SDL_WarpMouseInWindow(m_window->sdl, windowX, windowY);
}

void SdlPlatform::CaptureMouse(bool capture)
{
    // Capture is skipped headless.
    if (m_window && !IsHeadless())
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

bool SdlPlatform::IsMouseInsideWindow() const
{
    // Headless, the mouse always counts as inside once a window exists.
    return m_window && (IsHeadless() || m_events.MouseInside());
}

const Cursor* SdlPlatform::GetSystemCursor(SystemCursor which)
{
    for (const Cursor& cursor : m_cursors)
    {
        if (cursor.which == which)
            return &cursor;
    }
    // An unknown value falls back to the first entry, the cursor whose value is 0.
    return &m_cursors[0];
}

void SdlPlatform::SetCursor(const Cursor* cursor)
{
    // Null hides the cursor. Before the window exists the choice is only remembered.
    m_cursor = cursor;
    m_cursorChosen = true;
    if (m_window)
        ShowCurrentCursor();
}

void SdlPlatform::ShowCurrentCursor()
{
    if (!m_cursor)
    {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // The pointer must come from GetSystemCursor of this instance; its offset in m_cursors is the
    // index.
    Cursor& cursor = m_cursors[static_cast<std::size_t>(m_cursor - m_cursors.data())];
    if (!cursor.sdl)
        cursor.sdl = SDL_CreateSystemCursor(SdlCursorOf(cursor.which));
    // A driver without system cursors keeps its default one.
    SDL_SetCursor(cursor.sdl ? cursor.sdl : SDL_GetDefaultCursor());
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlPlatform::FreeCursors()
{
    for (Cursor& cursor : m_cursors)
    {
        if (cursor.sdl)
            SDL_FreeCursor(cursor.sdl);
        cursor.sdl = nullptr;
    }
}

std::uint32_t SdlPlatform::TimeMs() const
{
    return SDL_GetTicks();
}

void SdlPlatform::SleepMs(std::uint32_t ms)
{
    SDL_Delay(ms);
}

DisplayMode SdlPlatform::DesktopMode() const
{
    SDL_DisplayMode mode;
    // Headless, or when video or the query fails, the fixed headless desktop is reported.
    if (!StartVideo() || IsHeadless() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return m_headlessDesktop;
    return ModeOf(mode);
}

std::vector<DisplayMode> SdlPlatform::DisplayModes() const
{
    if (!StartVideo() || IsHeadless())
        return {m_headlessDesktop};
    std::vector<DisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode sdl;
        if (SDL_GetDisplayMode(0, i, &sdl) != 0)
            continue;
        // SDL lists each refresh rate apart; the engine asks only for size and depth.
        const DisplayMode mode = ModeOf(sdl);
        // Modes differing only in refresh rate collapse: 1920x1080 at 60 and at 144 Hz give one
        // entry.
        bool known = false;
        for (const DisplayMode& listed : modes)
            known = known || (listed.width == mode.width && listed.height == mode.height &&
                              listed.bitsPerPixel == mode.bitsPerPixel);
        if (!known)
            modes.push_back(mode);
    }
    return modes;
}

int SdlPlatform::PowerStatus() const
{
    // -1 means no battery or on mains power; -2 means on battery with an unknown percentage, or an
    // unknown state. At 45% on battery the result is 45.
    int percent = -1;
    switch (SDL_GetPowerInfo(nullptr, &percent))
    {
    case SDL_POWERSTATE_NO_BATTERY:
    case SDL_POWERSTATE_CHARGING:
    case SDL_POWERSTATE_CHARGED:
        return -1;
    case SDL_POWERSTATE_ON_BATTERY:
        return percent >= 0 ? percent : -2;
    default:
        return -2;
    }
}

void SdlPlatform::ShowMessageBox(const std::string& title, const std::string& text, MessageBoxIcon icon,
                                 MessageBoxOwner owner)
{
    // Without a display variable the message goes to stderr.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (display && !IsHeadless())
    {
        SDL_Window* parent = owner == MessageBoxOwner::MainWindow && m_window ? m_window->sdl : nullptr;
        // Lives for exactly as long as SDL shows the box, so only the child forked for it gets the
        // special handling.
        const MessageBoxChild boxGoesWithTheGame;
        // A nonzero result, SDL's failure, falls through to stderr.
        if (SDL_ShowSimpleMessageBox(SdlMessageBoxFlags(icon), CodePageToUtf8(title).c_str(),
                                     CodePageToUtf8(text).c_str(), parent) == 0)
            return;
    }
    WriteMessageBoxToStderr(title, text, icon);
}

std::string SdlPlatform::GetClipboardText() const
{
    if (!StartVideo())
        return std::string();
    // SDL allocates the text; it is freed with SDL_free once converted.
    char* utf8 = SDL_GetClipboardText();
    if (!utf8)
        return std::string();
    const std::string text = Utf8ToCodePage(utf8);
    SDL_free(utf8);
    return text;
}

void SdlPlatform::SetClipboardText(const std::string& text)
{
    // Without video the text is silently dropped.
    if (StartVideo())
        SDL_SetClipboardText(CodePageToUtf8(text).c_str());
}

bool SdlPlatform::OpenUrl(const std::string& url)
{
    // Converted to UTF-8 first; OpenWebAddress refuses anything but http or https addresses.
    return OpenWebAddress(CodePageToUtf8(url));
}

} // namespace platform
