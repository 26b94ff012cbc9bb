/*
 * Stores and reports the engine's settings through one setter and one getter per value type, each
 * a switch over its state enum. Several settings are fixed once graphics is ready (m_gfxReady, set
 * by System_Initiate and cleared by System_Shutdown), so screen size, depth and z-buffer must be
 * set before start-up. Others also push their change to the live window, graphics, sound or
 * cursor. Paths for the ini and log files go through Resource_MakePath and ResolvePath, so
 * relative names start at the executable folder.
 */
#include "engine/OAK_Impl.h"

#include "platform/Platform.h"
#include "platform/Paths.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

// ---- States ----

void OAK_Impl::System_SetState(oakBoolState state, bool value)
{
    switch (state)
    {
    case OAK_WINDOWED:
        // The mode cannot change while a scene is open or under a parent window; the call is then
        // ignored.
        if ((m_gfxReady && GfxSceneOpen()) || m_hwndParent)
            return;
        // With graphics running only a real change reaches SetWindowMode; before that the value is
        // stored for window creation.
        if (m_gfxReady && value != m_windowed)
            SetWindowMode(value);
        else
            m_windowed = value;
        break;
    case OAK_ZBUFFER:
        // The z-buffer is chosen when graphics starts; later calls are ignored.
        if (!m_gfxReady)
            m_zBuffer = value;
        break;
    case OAK_TEXTUREFILTER:
        m_textureFilter = value;
        // Filtering is reapplied at once when graphics is running.
        if (m_gfxReady)
            GfxApplyTextureStates();
        break;
    case OAK_USESOUND:
        if (value != m_useSound)
        {
            m_useSound = value;
            // Sound is started or stopped only when a window exists; before that the value waits
            // for System_Initiate.
            if (m_hwnd && value)
                SoundInit();
            else if (m_hwnd)
                SoundDone();
        }
        break;
    case OAK_DONTSUSPEND:
        m_dontSuspend = value;
        break;
    case OAK_HIDEMOUSE:
        m_hideMouse = value;
        UpdateCursor();
        break;
    case OAK_SHOWSPLASH:
        // Accepted and ignored.
        break;
    case OAK_TEXTURECLAMP:
        if (value != m_textureClamp)
        {
            m_textureClamp = value;
            if (m_gfxReady)
                GfxApplyTextureStates();
        }
        break;
    case OAK_FRAMEPACING:
        m_framePacing = value;
        // Turning pacing off drops any extra wait left from the last frame, so System_Start stops
        // adding it.
        if (!value)
            m_pacerExtraWait = 0;
        break;
    }
}

void OAK_Impl::System_SetState(oakFuncState state, oakCallback value)
{
    switch (state)
    {
    case OAK_FRAMEFUNC:
        m_frameFunc = value;
        break;
    case OAK_RENDERFUNC:
        m_renderFunc = value;
        break;
    case OAK_FOCUSLOSTFUNC:
        m_focusLostFunc = value;
        break;
    case OAK_FOCUSGAINFUNC:
        m_focusGainFunc = value;
        break;
    case OAK_GFXRESTOREFUNC:
        m_gfxRestoreFunc = value;
        break;
    case OAK_EXITFUNC:
        m_exitFunc = value;
        break;
    case OAK_AFTERTOGGLEFUNC:
        m_afterToggleFunc = value;
        break;
    case OAK_BEFORETOGGLEFUNC:
        m_beforeToggleFunc = value;
        break;
    }
}

void OAK_Impl::System_SetState(oakHwndState state, HWND value)
{
    // The parent can only be set before the window is created.
    if (state == OAK_HWNDPARENT && !m_hwnd)
        m_hwndParent = value;
}

void OAK_Impl::System_SetState(oakIntState state, int value)
{
    switch (state)
    {
    case OAK_SCREENWIDTH:
        // Screen size and depth apply only at graphics start-up.
        if (!m_gfxReady)
            m_screenWidth = value;
        break;
    case OAK_SCREENHEIGHT:
        if (!m_gfxReady)
            m_screenHeight = value;
        break;
    case OAK_SCREENBPP:
        if (!m_gfxReady)
            m_screenBPP = value;
        break;
    case OAK_SAMPLERATE:
        m_sampleRate = value; // the sound library is never loaded here
        break;
    case OAK_FXVOLUME:
        m_fxVolume = value;
        break;
    case OAK_MUSVOLUME:
        m_musVolume = value;
        break;
    case OAK_STREAMVOLUME:
        m_streamVolume = value;
        break;
    case OAK_FPS:
        // SetFrameRate turns the number into frame timing; the getter reports m_fpsSetting.
        SetFrameRate(value);
        break;
    case OAK_POWERSTATUS:
        // Power status cannot be set; the frame loop refreshes it.
        break;
    }
}

void OAK_Impl::System_SetState(oakStringState state, const char* value)
{
    switch (state)
    {
    case OAK_ICON:
        m_icon = value; // the window keeps the desktop's icon on this platform
        break;
    case OAK_TITLE:
        // Null sets an empty title; a live window is renamed at once.
        m_winTitle = value ? value : "";
        if (m_hwnd)
            platform::GetPlatform().SetWindowTitle(m_winTitle);
        break;
    case OAK_INIFILE:
    {
        std::error_code error;
        m_iniFile = value ? platform::ResolvePath(Resource_MakePath(value)) : std::string();
        // A missing ini file is still kept as the setting and only noted in the log, which is
        // written only when a log file is set.
        if (!m_iniFile.empty() && !std::filesystem::exists(m_iniFile, error))
            System_Log("Ini file %s not found: its values take their defaults until written", m_iniFile.c_str());
        break;
    }
    case OAK_LOGFILE:
        // Clearing first leaves logging off when Start fails.
        m_logFile.clear();
        if (value)
        {
            // A new empty log takes the place of the file there; a device or a FIFO (a log to /dev/null) is
            // written as it stands, never replaced and never waited on.
            const std::string path = platform::ResolvePath(Resource_MakePath(value));
            if (m_log.Start(path, std::string()) != platform::LogWriter::Result::Failed)
                m_logFile = path;
        }
        break;
    }
}

bool OAK_Impl::System_GetState(oakBoolState state)
{
    switch (state)
    {
    case OAK_WINDOWED:
        return m_windowed;
    case OAK_ZBUFFER:
        return m_zBuffer;
    case OAK_TEXTUREFILTER:
        return m_textureFilter;
    case OAK_USESOUND:
        return m_useSound;
    case OAK_DONTSUSPEND:
        return m_dontSuspend;
    case OAK_HIDEMOUSE:
        return m_hideMouse;
    case OAK_TEXTURECLAMP:
        return m_textureClamp;
    case OAK_SHOWSPLASH:
    case OAK_FRAMEPACING:
        return false;
    }
    return false;
}

oakCallback OAK_Impl::System_GetState(oakFuncState state)
{
    switch (state)
    {
    case OAK_FRAMEFUNC:
        return m_frameFunc;
    case OAK_RENDERFUNC:
        return m_renderFunc;
    case OAK_FOCUSLOSTFUNC:
        return m_focusLostFunc;
    case OAK_FOCUSGAINFUNC:
        return m_focusGainFunc;
    case OAK_EXITFUNC:
        return m_exitFunc;
    case OAK_GFXRESTOREFUNC:
    case OAK_AFTERTOGGLEFUNC:
    case OAK_BEFORETOGGLEFUNC:
        return nullptr;
    }
    return nullptr;
}

HWND OAK_Impl::System_GetState(oakHwndState state)
{
    switch (state)
    {
    case OAK_HWND:
        return m_hwnd;
    case OAK_HWNDPARENT:
        return m_hwndParent;
    }
    return nullptr;
}

int OAK_Impl::System_GetState(oakIntState state)
{
    switch (state)
    {
    case OAK_SCREENWIDTH:
        return m_screenWidth;
    case OAK_SCREENHEIGHT:
        return m_screenHeight;
    case OAK_SCREENBPP:
        return m_screenBPP;
    case OAK_SAMPLERATE:
        return m_sampleRate;
    case OAK_FXVOLUME:
        return m_fxVolume;
    case OAK_MUSVOLUME:
        return m_musVolume;
    case OAK_STREAMVOLUME:
        return m_streamVolume;
    case OAK_FPS:
        return m_fpsSetting;
    case OAK_POWERSTATUS:
        return m_powerStatus;
    }
    return 0;
}

const char* OAK_Impl::System_GetState(oakStringState state)
{
    switch (state)
    {
    case OAK_ICON:
        return m_icon;
    case OAK_TITLE:
        return m_winTitle.c_str();
    case OAK_INIFILE:
        // Empty paths are reported as null.
        return m_iniFile.empty() ? nullptr : m_iniFile.c_str();
    case OAK_LOGFILE:
        return m_logFile.empty() ? nullptr : m_logFile.c_str();
    }
    return nullptr;
}
