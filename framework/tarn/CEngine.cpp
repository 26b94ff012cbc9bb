/*
 * Drives the engine handle through its whole life and passes the engine's frame and drawing
 * callbacks to the one instance. Initialize runs in a fixed order: audio, game log, engine handle,
 * ini file, engine states, engine start, audio volumes, resource pack, resource manager, entity
 * manager. Each manager is published in EngineServices() as it is made, so entities reach it
 * through that shared record. The destructor deletes the entity manager, the audio manager and the
 * resource manager, then releases the engine last, so each earlier step can still write to the
 * engine's log.
 */
#include "framework/tarn/CEngine.h"

#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CCountBase.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/CTrack.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"
#include "framework/services/MachineDescription.h"
#include "engine/oakResourceManager.h"
#include "engine/oakSprite.h"
#include "platform/ExitWatchdog.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace TarnFramework
{

// Set by the constructor and read by every static callback; without it the callbacks fall back to
// fixed results.
CEngine* CEngine::s_instance = nullptr;

namespace
{

//! The engine makes relative paths relative to the executable's folder; the save folder may be the working folder
//! ("./"), so the engine gets absolute paths.
std::string EnginePath(const std::string& path)
{
    // A relative path such as "./Save/app.ini" is made absolute against the working folder; if
    // that fails, the path is passed on unchanged.
    if (platform::IsAbsolutePath(path))
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

//! The icon as an integer resource name, as the engine takes it.
const char* IntResourceName(int id)
{
    // Only the low 16 bits become the pointer's value: id 0x10065 gives 0x65.
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id & 0xFFFF));
}

} // namespace

CEngine::CEngine()
    : m_iconId(0), m_iniFileName("app.ini"), m_logFileName("app.log"), m_cursorSprite("Cursor"),
      m_title("Quillmoor Application"), m_quit(false), m_drawCursorSprite(true), m_oak(nullptr), m_fps(300.0f),
      m_screenWidth(800.0f), m_screenHeight(600.0f), m_mouseX(0.0f), m_mouseY(0.0f), m_timeScale(1.0f),
      m_clearColor(0xFF000000), m_resourceManager(nullptr), m_entityManager(nullptr), m_audioManager(nullptr)
{
    // The last constructed owner becomes the instance.
    s_instance = this;
}

CEngine::~CEngine()
{
    // Each part released is a step of the program's way out, which the exit watchdog waits for.
    for (void (CEngine::*release)() : {&CEngine::DestroyEntityManager, &CEngine::DestroyAudioManager,
                                       &CEngine::DestroyResourceManager, &CEngine::ReleaseEngine})
    {
        (this->*release)();
        // Reported after each of the four steps, so the watchdog sees four steps of progress.
        platform::ExitWatchdog::ReportProgress();
    }
    // A newer owner constructed meanwhile keeps its place as the instance.
    if (s_instance == this)
        s_instance = nullptr;
}

bool CEngine::Update(float /*dt*/)
{
    // The base frame hook does nothing; OnFrame ignores the result.
    return false;
}

bool CEngine::Render()
{
    return false;
}

bool CEngine::OnGfxRestore()
{
    return false;
}

bool CEngine::FocusLost()
{
    return false;
}

bool CEngine::FocusGain()
{
    return false;
}

bool CEngine::OnExit()
{
    // With no override, the program may always end.
    return true;
}

// ---- Start-up ----

bool CEngine::Initialize()
{
    // Audio comes first, before the log and the engine; a missing sound card only shows a message
    // and start-up goes on.
    OpenAudio();
    // The log file goes into m_saveDataPath, so the derived constructor must set that folder
    // before Initialize.
    StartGameLog();
    TakeEngine();
    // The audio manager already made is not deleted here; the destructor releases it.
    if (!m_oak)
        return false;
    // Must come before ConfigureEngine, whose Ini_GetInt reads go to the ini file named here.
    PrepareIniFile();

    const std::string production = "Production name: " + m_title + " ( version: " + m_version + " )";
    CGameLog::Instance()->Info(production);
    m_oak->System_Log("Production name: %s ( version: %s )", m_title.c_str(), m_version.c_str());

    ConfigureEngine();
    // A failed start returns false; the handle stays in m_oak for the destructor to release.
    if (!m_oak->System_Initiate())
    {
        LogError("Error OAK creating.");
        return false;
    }
    LogHint("OAK is created.");
    // The log started before the graphics device existed.
    CGameLog::Instance()->SetVideo(GetVideoString());
    // Runs after the engine start, because the volumes are read from the engine's ini file.
    LogAudioState();
    // The pack is attached before the resource manager, so the script's resources can come from
    // it.
    if (!AttachPack())
        return false;
    CreateResourceManager();
    CreateEntityManager();
    return true;
}

void CEngine::OpenAudio()
{
    m_audioManager = new CAudioManager();
    // Published even when no device opens; later code checks HasDevice rather than null.
    EngineServices()->audioManager = m_audioManager;
    if (!m_audioManager->OpenDevice())
        platform::GetPlatform().ShowMessageBox("Warning",
                                               "Sound Card not detected. The game will continue without audio.",
                                               platform::MessageBoxIcon::None, platform::MessageBoxOwner::None);
}

void CEngine::StartGameLog()
{
    CGameLog* log = CGameLog::Instance();
    log->SetFileName(m_saveDataPath + "Log.html");
    log->Start();
}

void CEngine::TakeEngine()
{
    // A null handle makes Initialize return false before any engine state is set.
    m_oak = oakCreate(OAK_VERSION);
    if (!m_oak)
        return;
    // Static functions are registered; each one forwards to s_instance, so the engine needs no
    // object pointer.
    m_oak->System_SetState(OAK_FRAMEFUNC, &CEngine::FrameCallback);
    m_oak->System_SetState(OAK_RENDERFUNC, &CEngine::RenderCallback);
    m_oak->System_SetState(OAK_GFXRESTOREFUNC, &CEngine::GfxRestoreCallback);
    m_oak->System_SetState(OAK_FOCUSLOSTFUNC, &CEngine::FocusLostCallback);
    m_oak->System_SetState(OAK_FOCUSGAINFUNC, &CEngine::FocusGainCallback);
    m_oak->System_SetState(OAK_EXITFUNC, &CEngine::ExitCallback);
}

void CEngine::PrepareIniFile()
{
    // An existing copy in the save folder is the player's: it is never replaced, least of all when it cannot be read.
    const std::string copy = m_saveDataPath + m_iniFileName;
    std::string text;
    // Missing: copy the game's file. Unreadable: log the error and leave the file as it is. Read:
    // use it as it is.
    const platform::FileState state = platform::ReadRegularFile(copy, text);
    if (state == platform::FileState::Missing)
        CopyIniFile(copy);
    else if (state == platform::FileState::Unreadable)
        CGameLog::Instance()->Error("The settings file " + copy +
                                    " cannot be read: the game runs on the default settings and leaves it as it is");

    // Both paths are made absolute, because the engine would resolve a relative path against the
    // executable's folder, not the save folder.
    m_oak->System_SetState(OAK_INIFILE, EnginePath(copy).c_str());
    m_oak->System_SetState(OAK_LOGFILE, EnginePath(m_saveDataPath + m_logFileName).c_str());
}

// The copy is written whole or not at all: a full disk never leaves a cut or empty settings file behind.
void CEngine::CopyIniFile(const std::string& copy) const
{
    std::string text;
    // m_iniFileName is read relative to the working folder.
    if (platform::ReadRegularFile(m_iniFileName, text) != platform::FileState::Read)
        CGameLog::Instance()->Warning("The game's settings file " + m_iniFileName + " cannot be read; none is copied");
    else if (!platform::WriteFileAtomically(copy, text))
        CGameLog::Instance()->Error("Failed to copy the settings file to " + copy);
}

void CEngine::ConfigureEngine()
{
    m_oak->System_SetState(OAK_ICON, IntResourceName(m_iconId));
    m_oak->System_SetState(OAK_TITLE, m_title.c_str());
    m_oak->System_SetState(OAK_SCREENWIDTH, static_cast<int>(m_screenWidth));
    m_oak->System_SetState(OAK_SCREENHEIGHT, static_cast<int>(m_screenHeight));
    // The "Windowed" key defaults to 0, which gives full screen; any non-zero value gives a
    // window.
    m_oak->System_SetState(OAK_WINDOWED, m_oak->Ini_GetInt("SYSTEM", "Windowed", 0) != 0);
    // "SysCursor" 0 (the default) hides the system cursor; DrawCursorSprite then draws the sprite
    // in its place.
    m_oak->System_SetState(OAK_HIDEMOUSE, m_oak->Ini_GetInt("SYSTEM", "SysCursor", 0) == 0);
    // The float cap is truncated: 300.0 gives 300.
    m_oak->System_SetState(OAK_FPS, static_cast<int>(m_fps));
    m_oak->System_SetState(OAK_SHOWSPLASH, false);
    // All audio goes through the audio manager; the engine's own sound layer stays off.
    m_oak->System_SetState(OAK_USESOUND, false);
}

void CEngine::LogAudioState()
{
    if (!m_audioManager)
        return;
    LogHint("AudioManager is created.");
    if (!m_audioManager->HasDevice())
    {
        LogWarning("Audio device is NOT created.");
        return;
    }
    // Without ini keys, sound plays at 1.0 and music at 0.8.
    m_audioManager->SetSoundVolume(m_oak->Ini_GetFloat("SYSTEM", "SoundVolume", 1.0f));
    m_audioManager->SetMusicVolume(m_oak->Ini_GetFloat("SYSTEM", "MusicVolume", 0.8f));
    LogHint("Audio device is created.");
}

bool CEngine::AttachPack()
{
    // No pack configured counts as success.
    if (m_packName.empty())
        return true;
    // An empty password is passed as null rather than as an empty string.
    if (m_oak->Resource_AttachPack(m_packName.c_str(), m_packPassword.empty() ? nullptr : m_packPassword.c_str()))
        return true;
    LogError("Error ResPack attaching.");
    return false;
}

void CEngine::CreateResourceManager()
{
    // Without a script, m_resourceManager stays null, so no cursor sprite is drawn and
    // DestroyResourceManager does nothing.
    if (m_resourceScript.empty())
    {
        LogWarning("Resource file is not used.");
        return;
    }
    m_resourceManager = new oakResourceManager(m_resourceScript.c_str());
    EngineServices()->resourceManager = m_resourceManager;
    LogHint("ResourceManager is created. Resource file: " + m_resourceScript);
    // A group that does not load completely is loaded on demand later.
    if (m_resourceManager->LoadGroup(1))
        LogHint("Init resource group is loaded.");
    else
        LogWarning("Init resource group is NOT loaded.");
}

void CEngine::CreateEntityManager()
{
    // Created last, after the resources it may draw from.
    m_entityManager = new CEntityManager();
    EngineServices()->entityManager = m_entityManager;
    LogHint("EntityManager is created.");
}

// ---- Shutdown ----

void CEngine::DestroyEntityManager()
{
    if (m_entityManager)
    {
        // Cleared before the delete, so each entity's destructor finds no manager and does not
        // call Forget on the manager being deleted.
        EngineServices()->entityManager = nullptr;
        delete m_entityManager;
        m_entityManager = nullptr;
    }
    // The count logged is the CCountBase objects still alive once the entities are gone.
    if (m_oak)
        m_oak->System_Log("----HINT: EntityManager is destroyed (%d).", CCountBase::s_liveCount);
    CGameLog::Instance()->Info("EntityManager is destroyed: " + ToString(CCountBase::s_liveCount));
}

void CEngine::DestroyAudioManager()
{
    // Runs even when no manager exists; deleting null does nothing, and the live track count is
    // still logged.
    EngineServices()->audioManager = nullptr;
    delete m_audioManager;
    m_audioManager = nullptr;
    const int liveTracks = CTrack::GetLiveCount();
    if (m_oak)
        m_oak->System_Log("----HINT: AudioManager is destroyed (%d).", liveTracks);
    CGameLog::Instance()->Info("AudioManager is destroyed: " + ToString(liveTracks));
}

void CEngine::DestroyResourceManager()
{
    if (!m_resourceManager)
        return;
    EngineServices()->resourceManager = nullptr;
    // The resources are freed while the manager still exists.
    m_resourceManager->FreeGroup(0);
    delete m_resourceManager;
    m_resourceManager = nullptr;
    LogHint("ResourceManager is destroyed.");
}

void CEngine::ReleaseEngine()
{
    if (!m_oak)
        return;
    // Shut down before logging, but the handle is still held, so the hint below still reaches the
    // engine's log.
    m_oak->System_Shutdown();
    LogHint("OAK is destroyed.");
    m_oak->Release();
    // From here on, the logging helpers write only to the game log.
    m_oak = nullptr;
}

void CEngine::LogHint(const std::string& text)
{
    // Before TakeEngine or after ReleaseEngine, only the game log gets the line.
    if (m_oak)
        m_oak->System_Log("----HINT: %s", text.c_str());
    CGameLog::Instance()->Info(text);
}

void CEngine::LogWarning(const std::string& text)
{
    if (m_oak)
        m_oak->System_Log("-WARNING: %s", text.c_str());
    CGameLog::Instance()->Warning(text);
}

void CEngine::LogError(const std::string& text)
{
    if (m_oak)
        m_oak->System_Log("ERORR: %s", text.c_str());
    CGameLog::Instance()->Error(text);
}

// ---- Frames ----

bool CEngine::OnFrame()
{
    // Without an engine there is nothing to update; the quit flag is still returned.
    if (!m_oak)
        return m_quit;
    // The engine's delta is scaled: 0.016 s with m_timeScale 0.5 gives 0.008 s; a scale of 0
    // freezes every update.
    const float dt = m_oak->Timer_GetDelta() * m_timeScale;
    // Overwrites any position set with SetMousePosition during the previous frame.
    m_oak->Input_GetMousePos(&m_mouseX, &m_mouseY);
    // Entities first, then audio, then the derived Update, all with the same dt.
    if (m_entityManager)
        m_entityManager->Update(dt);
    if (m_audioManager)
        m_audioManager->Update(dt);
    Update(dt);
    // A true result ends the engine loop.
    return m_quit;
}

bool CEngine::OnRenderFrame()
{
    // If the scene cannot begin, nothing is drawn this pass.
    if (!m_oak || !m_oak->Gfx_BeginScene(0))
        return false;
    m_oak->Gfx_Clear(m_clearColor);
    if (m_entityManager)
        m_entityManager->Render();
    Render();
    // Drawn after Render, so the cursor lies above everything else.
    DrawCursorSprite();
    m_oak->Gfx_EndScene();
    return false;
}

void CEngine::DrawCursorSprite()
{
    // The sprite is drawn only when drawing is enabled, a resource manager exists, the engine
    // hides the system cursor and the mouse is over the window.
    if (!m_drawCursorSprite || !m_resourceManager || !m_oak->System_GetState(OAK_HIDEMOUSE) ||
        !m_oak->Input_IsMouseOver())
        return;
    // A sprite name missing from the script draws nothing.
    if (oakSprite* cursor = m_resourceManager->GetSprite(m_cursorSprite.c_str()))
        cursor->Render(m_mouseX, m_mouseY);
}

void CEngine::Run()
{
    // Returns at once when Initialize never obtained the engine.
    if (!m_oak)
        return;
    m_oak->Random_Seed(0);
    m_oak->System_Start();
}

void CEngine::DrawRectOutline(float x, float y, float width, float height, int thickness, DWORD color)
{
    if (!m_oak)
        return;
    for (int i = 0; i < thickness; ++i)
    {
        // Each pass moves every edge out by one pixel: x 100, width 40, thickness 2 gives
        // left/right 80/120, then 79/121.
        const float left = x - width / 2 - i;
        const float right = x + width / 2 + i;
        const float top = y - height / 2 - i;
        const float bottom = y + height / 2 + i;
        m_oak->Gfx_RenderLine(left - 1, top, right, top, color, 0.5f);
        m_oak->Gfx_RenderLine(left, bottom, right, bottom, color, 0.5f);
        m_oak->Gfx_RenderLine(left, top, left, bottom, color, 0.5f);
        m_oak->Gfx_RenderLine(right, top, right, bottom, color, 0.5f);
    }
}

// ---- Engine callbacks ----

bool CEngine::FrameCallback()
{
    // Without an engine owner there is no frame to run: end the loop.
    return s_instance ? s_instance->OnFrame() : true;
}

// Without an owner, nothing is drawn.
bool CEngine::RenderCallback()
{
    return s_instance ? s_instance->OnRenderFrame() : false;
}

bool CEngine::GfxRestoreCallback()
{
    return s_instance ? s_instance->OnGfxRestore() : false;
}

bool CEngine::FocusLostCallback()
{
    return s_instance ? s_instance->FocusLost() : false;
}

bool CEngine::FocusGainCallback()
{
    return s_instance ? s_instance->FocusGain() : false;
}

bool CEngine::ExitCallback()
{
    // Without an owner, the program may end.
    return s_instance ? s_instance->OnExit() : true;
}

} // namespace TarnFramework
