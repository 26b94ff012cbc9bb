/*
 * Runs the engine's life cycle: one shared instance handed out by oakCreate and counted down by
 * Release, start-up in System_Initiate, the frame loop in System_Start and tear-down in
 * System_Shutdown. System_Initiate creates the window, graphics and sound in that order and shuts
 * down again if graphics or sound fail. System_Start then pumps platform messages and calls the
 * frame and render callbacks at the pace set by m_fixedDelta and the frame pacer. Logging, the
 * last error text, URL launching and screenshots work through the platform layer.
 */
#include "engine/OAK_Impl.h"

#include "engine/FramePacer.h"
#include "platform/LogWriter.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace
{
OAK_Impl* g_impl = nullptr; //!< the shared instance, owned through the reference count
int g_refCount = 0;

platform::Platform& System()
{
    return platform::GetPlatform();
}
} // namespace

OAK* oakCreate(int version)
{
    // A mismatched version gives null; every other call returns the same instance and adds one
    // reference.
    if (version != OAK_VERSION)
        return nullptr;
    if (!g_impl)
        g_impl = new OAK_Impl();
    ++g_refCount;
    return g_impl;
}

OAK_Impl* OAK_Impl::Interface()
{
    return g_impl;
}

namespace
{
//! What a log that is a FIFO says once its reader takes lines again.
std::string DroppedLinesNote(std::size_t count)
{
    // Example: 1 gives "1 line of the log went nowhere...", 3 gives "3 lines of the log went
    // nowhere...".
    return std::to_string(count) + (count == 1 ? " line" : " lines") +
           " of the log went nowhere: its reader did not take them in time, and the engine does not wait for it\n";
}
} // namespace

OAK_Impl::OAK_Impl() : m_log(&DroppedLinesNote) {}

OAK_Impl::~OAK_Impl() = default;

void OAK_Impl::Release()
{
    // Only the last reference tears down: shutdown if a window exists, then the packs, then the
    // instance itself.
    if (--g_refCount > 0)
        return;
    if (m_hwnd)
        System_Shutdown();
    Resource_RemoveAllPacks();
    g_impl = nullptr;
    delete this;
}

// ---- Start-up and shut-down ----

bool OAK_Impl::System_Initiate()
{
    m_quitRequested = false;
    LogStartBanner();
    if (!CreateEngineWindow())
        return false;
    Random_Seed(0);
    UpdatePowerStatus();
    UpdateMouse();
    if (!GfxInit())
    {
        System_Shutdown();
        return false;
    }
    // Set only after GfxInit succeeds; from here screen and z-buffer settings are frozen.
    m_gfxReady = true;
    // SoundInit fails only when sound is wanted; start-up then undoes the window and graphics.
    if (!SoundInit())
    {
        System_Shutdown();
        return false;
    }
    System_Log("Init done.\n");
    // Timing starts here so the first frame measures from the end of start-up.
    ResetTiming();
    m_startDepth = 0;
    return true;
}

void OAK_Impl::LogStartBanner()
{
    System_Log("OAK Started..\n");
    // Example: a version of 0x181 logs "1.81".
    System_Log("OAK version: %X.%X", OAK_VERSION >> 8, OAK_VERSION & 0xFF);
    const std::time_t now = std::time(nullptr);
    // localtime returns a shared static, so it is copied at once.
    const std::tm local = *std::localtime(&now);
    System_Log("Date: %02d.%02d.%d, %02d:%02d:%02d\n", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
               local.tm_hour, local.tm_min, local.tm_sec);
    System_Log("Application: %s", m_winTitle.c_str());
    const platform::OsVersion os = platform::GetOsVersion();
    System_Log("OS: Windows %ld.%ld.%ld", static_cast<long>(os.major), static_cast<long>(os.minor),
               static_cast<long>(os.build));
    const platform::MemoryStatus memory = platform::GetMemoryStatus();
    System_Log("Memory: %ldK total, %ldK free\n", static_cast<long>(memory.totalBytes / 1024),
               static_cast<long>(memory.availableBytes / 1024));
}

bool OAK_Impl::CreateEngineWindow()
{
    // A parent window has no counterpart here; it still forces windowed mode and one frame per System_Start.
    if (m_hwndParent)
        m_windowed = true;
    platform::WindowDesc desc;
    desc.title = m_winTitle;
    desc.width = m_screenWidth;
    desc.height = m_screenHeight;
    desc.windowed = m_windowed;
    desc.depthBuffer = m_zBuffer;
    m_hwnd = System().CreateMainWindow(desc);
    if (!m_hwnd)
    {
        System_Log("Failed to create the window: %s", System().LastError().c_str());
        PostError("Can't create window");
        return false;
    }
    // A cursor already set is kept; the arrow is only the default.
    if (!m_cursor)
        m_cursor = System().GetSystemCursor(platform::SystemCursor::Arrow);
    UpdateCursor();
    return true;
}

void OAK_Impl::System_Shutdown()
{
    System_Log("\nFinishing..");
    m_searchEntries.clear();
    m_searchNext = 0;
    ClearQueue();
    m_consumedKeys.reset();
    SoundDone();
    // Graphics and window exist only with a window; clearing m_gfxReady lets pre-start settings
    // change again.
    if (m_hwnd)
    {
        GfxDone();
        m_gfxReady = false;
        System().DestroyMainWindow();
        m_hwnd = nullptr;
    }
    // Cursors belong to the platform that made them, which may be another one when the engine starts again.
    m_cursor = nullptr;
    System_Log("The End.");
}

void OAK_Impl::ResetTiming()
{
    m_time = 0.0f;
    m_t0 = m_t0fps = System().TimeMs();
    m_dt = 0;
    m_cfps = 0;
    m_fps = 0;
}

void OAK_Impl::UpdatePowerStatus()
{
    m_powerStatus = System().PowerStatus();
}

// ---- The message and frame loop ----

bool OAK_Impl::System_Start()
{
    if (!m_hwnd)
    {
        PostError("System_Start: System_Initiate wasn't called");
        return false;
    }
    if (!m_frameFunc)
    {
        PostError("System_Start: No frame function defined");
        return false;
    }
    // m_startDepth counts nested System_Start calls so only the outermost one marks the engine
    // inactive.
    ++m_startDepth;
    m_active = true;
    UpdateCursor();
    for (;;)
    {
        // With a parent window no messages are pumped here, and the loop runs a single frame per
        // call.
        if (m_quitRequested || (!m_hwndParent && !PumpMessages()))
            break;
        UpdateMouseOver();
        // An inactive engine sleeps instead of running frames unless OAK_DONTSUSPEND is set.
        if (!m_active && !m_dontSuspend)
        {
            System().SleepMs(1);
            continue;
        }
        std::uint32_t interval = 0;
        // Spin until at least 1 ms has passed since the last frame, so interval is never 0.
        do
            interval = System().TimeMs() - m_t0;
        while (interval < 1);

        // Example: with m_fixedDelta 16 and no pacer wait, 10 ms sleeps 1 ms, 14 ms spins (14 + 3
        // is not below 16), 16 ms runs a frame; with m_fixedDelta 0 a frame runs every
        // millisecond.
        if (interval >= m_fixedDelta + m_pacerExtraWait)
        {
            if (RunFrame(interval) || m_hwndParent)
                break;
            // The queue is cleared after each frame that ran, so the next frame starts with an
            // empty one.
            ClearQueue();
        }
        else if (m_fixedDelta && interval + 3 < m_fixedDelta)
        {
            System().SleepMs(1);
        }
    }
    ClearQueue();
    if (--m_startDepth == 0)
    {
        m_active = false;
        UpdateCursor();
    }
    return true;
}

bool OAK_Impl::PumpMessages()
{
    platform::Message message;
    while (System().PollMessage(message))
    {
        HandleMessage(message);
        // A quit seen mid-pump returns at once, leaving later messages unhandled.
        if (m_quitRequested)
            return false;
    }
    // Read here, not at the switch: a switch made during a frame would lose its move with the frame's queue.
    if (m_pointerToFollow)
    {
        m_pointerToFollow = false;
        FollowPointer();
    }
    return true;
}

bool OAK_Impl::RunFrame(std::uint32_t interval)
{
    m_dt = interval;
    m_deltaTime = static_cast<float>(interval) / 1000.0f;
    // A long stall is not passed on: 500 ms becomes 0.016 s with m_fixedDelta 16, or 0.01 s with
    // no fixed step.
    if (m_deltaTime > 0.2f)
        m_deltaTime = m_fixedDelta ? static_cast<float>(m_fixedDelta) / 1000.0f : 0.01f;
    m_time += m_deltaTime;

    m_t0 = System().TimeMs();
    // Frames are counted in windows of about a second; the first frame after one closes publishes
    // the count to m_fps and refreshes the power status.
    if (m_t0 - m_t0fps <= 1000)
    {
        ++m_cfps;
    }
    else
    {
        m_fps = m_cfps;
        m_cfps = 0;
        m_t0fps = m_t0;
        UpdatePowerStatus();
    }

    // The frame function may have been removed by a nested loop; without one there is nothing to run.
    if (!m_frameFunc || m_frameFunc())
        return true;
    // Rendering happens only when the frame function asks to continue.
    if (m_renderFunc)
        m_renderFunc();

    if (m_framePacing)
    {
        if (!m_framePacer)
            m_framePacer = std::make_unique<FramePacer>();
        // The pacer gets how long this frame's work took since m_t0 and returns the extra wait
        // System_Start adds to the next interval.
        m_pacerExtraWait = m_framePacer->ExtraDelay(System().TimeMs() - m_t0, m_fixedDelta);
    }
    return false;
}

// ---- Log, errors, shell ----

char* OAK_Impl::System_GetErrorMessage()
{
    return m_error.data();
}

void OAK_Impl::System_Log(const char* format, ...)
{
    if (m_logFile.empty() || !format)
        return;
    std::va_list args;
    va_start(args, format);
    std::va_list copy;
    va_copy(copy, args);
    // The first vsnprintf only measures; it consumes a copy so args is still fresh for the second,
    // which writes into the string including its terminator slot.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // A negative length from a failed format logs an empty line.
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);

    text += '\n';
    m_log.Append(m_logFile, text);
}

void OAK_Impl::PostError(const std::string& message)
{
    System_Log("%s", message.c_str());
    // The text stays in m_error until the next error; System_GetErrorMessage returns a pointer
    // into it.
    m_error = message;
}

bool OAK_Impl::System_Launch(const char* url)
{
    return url && System().OpenUrl(url);
}

void OAK_Impl::System_Snapshot(const char* filename)
{
    std::string path;
    if (filename)
    {
        // A given name is resolved as it stands, without Resource_MakePath.
        path = platform::ResolvePath(filename);
    }
    else
    {
        // The first free number: an existing shot is never overwritten.
        for (int number = 0;; ++number)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "shot%03d.bmp", number);
            path = platform::ResolvePath(Resource_MakePath(name));
            std::error_code error;
            if (!std::filesystem::exists(path, error))
                break;
        }
    }
    // No snapshot is taken before graphics is running, though a free name is still searched for.
    if (m_gfxReady)
        SaveSnapshot(path);
}

bool OAK_Impl::System_IsActive()
{
    return m_active;
}
