/*
 * Runs the application's life cycle. Initialize starts the engine owner, creates the render
 * context and installs static window-mode callbacks, which find the instance through
 * GetApplication. Run hands control to the run loop, whose per-frame delegate call runs OnFrame
 * and stops the loop once m_quit is set. Window-mode handling shares the measured desktop size,
 * m_windowedUnsupported and m_checkRunning, so MeasureDesktop has to run before
 * CheckWindowedModeSupport; both Initialize and FocusGain call them in that order.
 */
#include "framework/bellwright/CApplication.h"

#include "framework/bellwright/CRenderContext.h"
#include "framework/services/CLocalization.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <fstream>

namespace Bellwright
{

CApplication::CApplication() : m_runLoop(new CRunLoop())
{
    // The loop reports frames and events back through this delegate, so it has to be set before
    // Run.
    m_runLoop->SetDelegate(this);
    m_iniFileName = "app.ini";
}

CApplication::~CApplication()
{
    // The context was created with a bare new in Initialize and is reached only through
    // GetInstance, so it is deleted through that here.
    delete CRenderContext::GetInstance();
    m_trackingEndAction = nullptr;
    m_trackingMoveAction = nullptr;
    m_hoveredElement = nullptr;
    m_customCursor.reset();
    m_runLoop = nullptr;
}

CApplication* CApplication::GetApplication()
{
    return dynamic_cast<CApplication*>(TarnFramework::CEngine::GetInstance());
}

TarnFramework::CEngine* GetEngine()
{
    return TarnFramework::CEngine::GetInstance();
}

// ---- Start-up and loop ----

bool CApplication::Initialize()
{
    // Measured before the engine starts, so that CheckWindowedModeSupport below compares the
    // screen size with a real desktop size rather than 0 x 0.
    MeasureDesktop();
    if (!CEngine::Initialize())
        return false;
    // The pointer is not kept; later code reaches the context through CRenderContext::GetInstance.
    new CRenderContext();
    CheckWindowedModeSupport();
    m_oak->System_SetState(OAK_FPS, OAKFPS_UNLIMITED);
    m_oak->System_SetState(OAK_AFTERTOGGLEFUNC, &CApplication::WindowModeChangedCallback);
    m_oak->System_SetState(OAK_BEFORETOGGLEFUNC, &CApplication::CanToggleWindowModeCallback);
    return true;
}

void CApplication::Run()
{
    if (!m_oak)
        return;
    m_oak->Random_Seed(0);
    m_runLoop->Run();
}

void CApplication::Exit()
{
    OnExit();
}

void CApplication::RunLoopFrame(CRunLoop* loop, float /*dt*/)
{
    OnFrame();
    if (m_quit)
        loop->RequestStop();
}

bool CApplication::Update(float dt)
{
    ForEachChild(
        [dt](const CPointer<CElement>& child)
        {
            if (!child->IsPaused())
                child->Update(dt);
        });
    UpdateCustomCursorAnimation(dt);
    if (m_watchCursorOutside)
        WatchCursorOutside();
    return false;
}

bool CApplication::Render()
{
    CRenderContext* context = CRenderContext::GetInstance();
    if (context)
        context->AdvanceFrame();
    // Every child receives the same frame number in one pass; without a context it is 0.
    const std::uint64_t frame = context ? context->GetFrame() : 0;
    // Order changes made since the last frame take effect before any child is drawn.
    SortChildrenIfDirty();
    ForEachChild(
        [frame](const CPointer<CElement>& child)
        {
            if (child->IsVisible())
                child->Render(frame);
        });
    // Drawn after the tree, so the cursor lies above every element.
    if (m_customCursor && m_cursorActive)
        DrawCustomCursor();
    return false;
}

bool CApplication::FocusLost()
{
    m_cursorActive = false;
    return false;
}

bool CApplication::FocusGain()
{
    m_cursorActive = true;
    // Measured again on each focus gain because the desktop size may differ from the last
    // measurement.
    MeasureDesktop();
    CheckWindowedModeSupport();
    return false;
}

// ---- Window mode ----

void CApplication::ShowMessage(const std::string& caption, const std::string& text)
{
    platform::GetPlatform().ShowMessageBox(caption, text, platform::MessageBoxIcon::Warning,
                                           platform::MessageBoxOwner::MainWindow);
}

void CApplication::OnFullScreenChanged() {}

bool CApplication::IsWindowed() const
{
    return m_oak && m_oak->System_GetState(OAK_WINDOWED);
}

bool CApplication::IsFullScreen() const
{
    return !IsWindowed();
}

void CApplication::SetFullScreen(bool fullScreen, bool silent)
{
    // A request for the current mode returns at once: SetFullScreen(true, ...) while already in
    // full screen changes nothing.
    if (!m_oak || fullScreen == IsFullScreen())
        return;
    if (!fullScreen && m_windowedUnsupported)
    {
        if (!silent)
            ShowMessage(CLocalization::Instance()->GetString("WARNING"),
                        CLocalization::Instance()->GetString("CANNOT_SWITCH_WINDOWED"));
        return;
    }
    // OAK_WINDOWED holds the inverse of full screen.
    m_oak->System_SetState(OAK_WINDOWED, !fullScreen);
}

void CApplication::MeasureDesktop()
{
    const platform::DisplayMode desktop = platform::GetPlatform().DesktopMode();
    m_desktopWidth = desktop.width;
    m_desktopHeight = desktop.height;
}

void CApplication::CheckWindowedModeSupport()
{
    if (m_checkRunning)
        return;
    // Strictly larger in both directions: a 1920 x 1080 desktop with an 800 x 600 screen allows
    // windowed mode, while a 1024 x 768 desktop with a 1024 x 768 screen does not.
    m_windowedUnsupported =
        !(static_cast<float>(m_desktopWidth) > m_screenWidth && static_cast<float>(m_desktopHeight) > m_screenHeight);
    if (m_windowedUnsupported && IsWindowed())
        ShowForcingFullScreen();
}

void CApplication::ShowForcingFullScreen()
{
    // Shown directly, not through ShowMessage: no subclass may reroute it. The guard keeps a focus change caused
    // by the box from opening a second one.
    m_checkRunning = true;
    platform::GetPlatform().ShowMessageBox(CLocalization::Instance()->GetString("WARNING"),
                                           CLocalization::Instance()->GetString("FORCING_FULLSCREEN"),
                                           platform::MessageBoxIcon::Warning, platform::MessageBoxOwner::MainWindow);
    // Checked again once the box has closed, and switched only if the window is still windowed.
    if (IsWindowed())
        m_oak->System_SetState(OAK_WINDOWED, false);
    m_checkRunning = false;
}

bool CApplication::CanToggleWindowMode()
{
    // Leaving windowed mode is always allowed; entering it is allowed only while windowed mode
    // fits the desktop.
    if (IsWindowed() || !m_windowedUnsupported)
        return true;
    ShowMessage(CLocalization::Instance()->GetString("WARNING"),
                CLocalization::Instance()->GetString("CANNOT_SWITCH_WINDOWED"));
    return false;
}

bool CApplication::CanToggleWindowModeCallback()
{
    CApplication* application = GetApplication();
    // Without an application instance the switch is allowed.
    return application ? application->CanToggleWindowMode() : true;
}

bool CApplication::WindowModeChangedCallback()
{
    if (CApplication* application = GetApplication())
        application->OnFullScreenChanged();
    return false;
}

// ---- Desktop services ----

void CApplication::Minimize()
{
    platform::GetPlatform().MinimizeWindow();
}

void CApplication::OpenUrlFromFile(const std::string& path)
{
    std::ifstream file(platform::ResolvePath(path));
    if (!file)
        return;
    std::string url;
    std::getline(file, url);
    file.close();
    // A line ending in CR LF leaves a carriage return after getline; it is removed before the
    // address is passed on.
    if (!url.empty() && url.back() == '\r')
        url.pop_back();
    // The platform opens http and https addresses only; anything else in the file is refused there.
    platform::GetPlatform().OpenUrl(url);
}

bool CApplication::IsDontSuspend() const
{
    return m_oak && m_oak->System_GetState(OAK_DONTSUSPEND);
}

void CApplication::SetDontSuspend(bool dontSuspend)
{
    // Without an engine the setting is dropped rather than stored for later.
    if (m_oak)
        m_oak->System_SetState(OAK_DONTSUSPEND, dontSuspend);
}

} // namespace Bellwright
