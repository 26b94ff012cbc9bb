#include "src/Base/GameApp.h"

#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/SPlayer.h"
#include "src/Base/Timer/Timer.h"
#include "game/entities/CMouseHolder.h"
#include "framework/bellwright/CConsole.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/bellwright/SaveFolder.h"
#include "framework/services/CGameLog.h"
#include "framework/services/CLocalization.h"
#include "framework/services/CResourceManager.h"
#include "framework/services/ScriptBinding.h"
#include "engine/oakAnimation.h"
#include "engine/oakFont.h"
#include "engine/oakResourceManager.h"
#include "platform/DisplayLoss.h"
#include "platform/ExitWatchdog.h"
#include "platform/Platform.h"

#include <optional>

namespace
{

//! The day this build of the game was made, shown in its version text.
const std::string kBuildDate = "02Jun2010";

//! In the game's code page, as every text of the system: 0x99 is the trade-mark sign, which the window shows as
//! U+2122.
const char* const kTitle = "Thimbleway\x99 Lanterns at Dusk";
const char* const kResourceScript = "data\\Resource\\main.res";
const char* const kStringTable = "data\\text\\english.txt";
const char* const kPlayersFile = "data\\users.xml";
const char* const kDefaultCursor = "CursorDefault";
const char* const kStartFailureCaption = "Initialization fail.";
constexpr int kIconId = 101;

//! How a font is set up after loading; an empty value keeps what the font file says.
struct SFontSetup
{
    const char* file;
    std::optional<DWORD> colour;
    std::optional<float> tracking;
    std::optional<float> spacing;
};

// "default.fnt" is named twice: the second time it comes from the cache and is set up again.
const SFontSetup kFonts[] = {
    {"data/Font/default.fnt", 0xFFFFFFFF, -8.0f, std::nullopt},
    {"data/Font/options.fnt", 0xFFFFFFFF, -8.0f, std::nullopt},
    {"data/Font/items.fnt", 0xFFFFFFFF, -8.0f, std::nullopt},
    {"data/Font/default.fnt", 0xFFFFFFFF, -8.0f, std::nullopt},
    {"data/Font/comics.fnt", 0xFFFFFFFF, -8.0f, 0.5f},
    {"data/Font/player_name.fnt", std::nullopt, -8.0f, std::nullopt},
    {"data/Font/main.fnt", std::nullopt, std::nullopt, std::nullopt},
};

CGameManager* FindGameManager()
{
    return Bellwright::CSingleton<CGameManager>::Find();
}

//! How long the game runs on after losing the focus before the engine may suspend it, in seconds of frame time.
constexpr float kRunOnWithoutFocus = 1.0f;
//! The code with which "DisplayMessage" hears of a refused switch to windowed mode; -1 for every other message.
constexpr int kCannotSwitchWindowedCode = 57;

//! The system cursor shown with each named cursor in the system cursor mode; other names show the arrow.
struct SCursorShape
{
    const char* name;
    platform::SystemCursor shape;
};

const SCursorShape kCursorShapes[] = {
    {"CursorActive", platform::SystemCursor::Hand},
    {"CursorGlass", platform::SystemCursor::Crosshair},
    {"CursorDoorLeft", platform::SystemCursor::SizeWE},
    {"CursorDoorRight", platform::SystemCursor::SizeWE},
    {"CursorDoorUp", platform::SystemCursor::SizeNS},
    {"CursorDoorDown", platform::SystemCursor::SizeNS},
    {"CursorDoorRightUp", platform::SystemCursor::SizeNESW},
    {"CursorDoorLeftDown", platform::SystemCursor::SizeNESW},
    {"CursorDoorRightDown", platform::SystemCursor::SizeNWSE},
    {"CursorDoorLeftUp", platform::SystemCursor::SizeNWSE},
};

//! Null (the arrow) for a name outside the table.
HCURSOR SystemCursorFor(const std::string& name)
{
    for (const SCursorShape& entry : kCursorShapes)
    {
        if (name == entry.name)
            return platform::GetPlatform().GetSystemCursor(entry.shape);
    }
    return nullptr;
}

} // namespace

GameApp::GameApp()
{
    m_screenWidth = kScreenWidth;
    m_screenHeight = kScreenHeight;
    m_saveDataPath = FindSaveFolder(kSaveSubPath, ".");
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    scripts->SetGlobal("SCR_W", static_cast<int>(m_screenWidth));
    scripts->SetGlobal("SCR_H", static_cast<int>(m_screenHeight));
    m_iconId = kIconId;
    m_title = kTitle;
    m_version = "build " + kBuildDate;
    m_resourceScript = kResourceScript;
}

GameApp::~GameApp()
{
    platform::DisplayLoss::SetLastWords(nullptr);
    if (CGameManager* manager = FindGameManager())
        manager->ClearScreens();
}

GameApp* GetGameApp()
{
    return dynamic_cast<GameApp*>(TarnFramework::CEngine::GetInstance());
}

// ---- Start-up ----

bool GameApp::Initialize()
{
    CLocalization::Instance()->Load(kStringTable);
    if (!CApplication::Initialize())
    {
        // The engine owner has logged why; the player is told as well.
        ShowMessage(kStartFailureCaption, "Error OAK creating.");
        return false;
    }
    if (!CheckResourceScript())
        return false;
    SetCursorMode(Bellwright::CURSOR_CUSTOM_DRAWN);
    CreateGameManager();
    m_scriptsReady = true;
    BindForScripts();
    LoadFonts();
    Bellwright::CScriptManager::Instance()->CallFunction("PreloadSounds");
    ConfigureEngineStates();
    SetCustomCursor(kDefaultCursor);
    Bellwright::CScriptManager::Instance()->CallFunction("StartApplication");
    return true;
}

// Without its resource script the game has none of its pictures: the start-up fails with the message the engine
// logs for a script it cannot read. The script is read as the resource manager read it (packs first, then disk).
bool GameApp::CheckResourceScript()
{
    if (void* script = m_oak->Resource_Load(m_resourceScript.c_str()))
    {
        m_oak->Resource_Free(script);
        return true;
    }
    ReportStartFailure("Script '" + m_resourceScript + "' not found.");
    return false;
}

// The scripts are not ready yet, so the message goes to a message box.
void GameApp::ReportStartFailure(const std::string& message)
{
    CGameLog::Instance()->Error(message);
    ShowMessage(kStartFailureCaption, message);
}

void GameApp::CreateGameManager()
{
    CGameManager* manager = Bellwright::CSingleton<CGameManager>::Instance();
    manager->SetPlayersFile(kPlayersFile);
    manager->LoadPlayers();
    // Only once loaded: saving before would replace the players file with an empty list.
    platform::DisplayLoss::SetLastWords(
        []
        {
            if (CGameManager* loaded = FindGameManager())
                loaded->SavePlayersOnTheWayOut();
        });
}

void GameApp::BindForScripts()
{
    RegisterScriptClass();
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    scripts->SetGlobal("APP", this);
    Bellwright::CConsole::GetInstance();
    scripts->SetGlobal("MouseHolder", CMouseHolder::Create());
}

void GameApp::LoadFonts()
{
    Bellwright::CResourceManager* fonts = Bellwright::CResourceManager::Instance();
    for (const SFontSetup& setup : kFonts)
    {
        oakFont* font = fonts->GetFont(setup.file, true).GetValue();
        if (setup.colour)
            font->SetColor(*setup.colour);
        if (setup.tracking)
            font->SetTracking(*setup.tracking);
        if (setup.spacing)
            font->SetSpacing(*setup.spacing);
    }
}

void GameApp::ConfigureEngineStates()
{
    SetDontSuspend(true);
    m_oak->System_SetState(OAK_TEXTURECLAMP, false);
    // The game draws its cursor itself (cursor mode 1), never the engine's cursor sprite.
    m_drawCursorSprite = false;
}

// ---- Frames ----

bool GameApp::Update(float dt)
{
    Bellwright::CConsole::ToggleOnConsoleKey();
    ApplyPendingCursor(dt);
    UpdateGlobalTimer(dt);
    return CApplication::Update(dt);
}

void GameApp::ApplyPendingCursor(float dt)
{
    if (m_pendingCursorName.empty())
        return;
    const float left = m_pendingCursorDelay - dt;
    if (left > 0.0f)
    {
        m_pendingCursorDelay = left;
        return;
    }
    m_pendingCursorDelay = 0.0f;
    const std::string name = m_pendingCursorName;
    m_pendingCursorName.clear();
    SetCustomCursor(name);
}

void GameApp::UpdateGlobalTimer(float dt)
{
    CGameManager* manager = FindGameManager();
    if (!manager)
        return;
    Timer* timer = manager->GetTimer();
    if (!timer->m_paused)
        timer->Update(dt);
}

bool GameApp::Render()
{
    CApplication::Render();
    return false;
}

// ---- Exit ----

bool GameApp::OnExit()
{
    PerformExit();
    return true;
}

void GameApp::PerformExit()
{
    // Every way out passes here (the window's close, a close signal and Alt+F4 through the engine, which started
    // the exit watch already, and the game's own Exit, which did not), so each one is watched from its first save.
    platform::ExitWatchdog::NoteCloseRequest();
    // The first exit's steps are the way out's progress. Later ones save again but move nothing on: a script may
    // call Exit in a loop where no hook reaches it (an error handler), and that must not keep the game from ending.
    const bool firstExit = !m_quit;
    m_quit = true;
    if (firstExit)
        platform::ExitWatchdog::ReportProgress();
    if (m_oak)
        m_oak->Ini_SetInt("SYSTEM", "Windowed", m_oak->System_GetState(OAK_WINDOWED) ? 1 : 0);
    CGameManager* manager = FindGameManager();
    if (manager && firstExit)
        manager->SavePlayersOnTheWayOut();
    else if (manager)
        manager->SavePlayers();
}

// ---- Focus, messages and window mode ----

bool GameApp::FocusLost()
{
    CApplication::FocusLost();
    if (!m_scriptsReady)
        return false;
    Bellwright::CScriptManager::Instance()->CallFunction("AppFocusLost");
    SetDontSuspend(true);
    if (CGameManager* manager = FindGameManager())
    {
        manager->GetTimer()->Add(
            [] {
                if (GameApp* app = GetGameApp())
                    app->SetDontSuspend(false);
            },
            kRunOnWithoutFocus, "GameApp::FocusLost");
    }
    return false;
}

bool GameApp::FocusGain()
{
    CApplication::FocusGain();
    if (m_scriptsReady)
        Bellwright::CScriptManager::Instance()->CallFunction("AppFocusGain");
    return false;
}

void GameApp::ShowMessage(const std::string& caption, const std::string& text)
{
    if (!m_scriptsReady)
    {
        CApplication::ShowMessage(caption, text);
        return;
    }
    const int code =
        text == CLocalization::Instance()->GetString("CANNOT_SWITCH_WINDOWED") ? kCannotSwitchWindowedCode : -1;
    Bellwright::CScriptManager::Instance()->CallFunction<void>("DisplayMessage", caption, text, code);
}

void GameApp::OnFullScreenChanged()
{
    if (m_scriptsReady)
        Bellwright::CScriptManager::Instance()->CallFunction("FullScreenChange");
    CApplication::OnFullScreenChanged();
    CGameManager* manager = FindGameManager();
    if (SPlayer* player = manager ? manager->GetCurrPlayer() : nullptr)
        player->m_preferences.m_fullscreen = IsFullScreen();
}

// ---- Cursors ----

void GameApp::SetCustomCursor(const std::string& name)
{
    const Bellwright::CCursor* current = GetCustomCursor();
    if (current && current->GetName() == name)
        return;
    boost::shared_ptr<Bellwright::CCursor>& cursor = m_cursors[name];
    if (!cursor)
        cursor = BuildCursor(name);
    CApplication::SetCustomCursor(cursor);
}

void GameApp::SetCustomCursor(const std::string& name, float delay)
{
    m_pendingCursorName = name;
    m_pendingCursorDelay = delay;
}

// A name the resource script has no animation for gives a cursor that draws nothing over the system cursor. No
// cursor shows the small copy beside the arrow: only cursor mode 4 would, and the game never sets it.
boost::shared_ptr<Bellwright::CCursor> GameApp::BuildCursor(const std::string& name) const
{
    auto cursor = boost::shared_ptr<Bellwright::CCursor>(new Bellwright::CCursor());
    cursor->SetName(name);
    oakAnimation* animation = GetResourceManager() ? GetResourceManager()->GetAnimation(name.c_str()) : nullptr;
    if (animation)
        animation->Play();
    else
        CGameLog::Instance()->Warning("Cursor \"" + name + "\" has no animation resource; it draws nothing");
    cursor->SetAnimation(animation);
    cursor->SetCursorHandle(SystemCursorFor(name));
    return cursor;
}

float GameApp::GetCurrentTime() const
{
    return m_oak ? m_oak->Timer_GetTime() : 0.0f;
}
