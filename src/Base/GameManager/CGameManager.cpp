#include "src/Base/GameManager/CGameManager.h"

#include "src/Base/GameManager/SPlayer.h"
#include "src/Base/Timer/Timer.h"
#include "framework/bellwright/CApplication.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"
#include "framework/services/ScriptNumberCheck.h"
#include "framework/services/ScriptBinding.h"

#include <stdexcept>

namespace
{

const char* const kStartScript = "data/Scripts/GameInit.lua";

//! Null while no application runs (a manager of a test): the settings are then only stored.
Bellwright::CApplication* Application()
{
    return Bellwright::CApplication::GetApplication();
}

TarnFramework::CAudioManager* Audio()
{
    return TarnFramework::EngineServices()->audioManager;
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

//! The cache's texture of that name; an empty handle when no file of that name exists (the cache's error is logged
//! here, so that a caller can go on to another name).
Bellwright::CTextureHandle FindTexture(const std::string& name)
{
    try
    {
        return Bellwright::CResourceManager::Instance()->GetTexture(name, false);
    }
    catch (const std::runtime_error& error)
    {
        CGameLog::Instance()->Warning("Texture not found: " + name + " (" + error.what() + ")");
        return Bellwright::CTextureHandle();
    }
}

} // namespace

Bellwright::CTextureHandle CGameManager::GetTextureByName(const std::string& name)
{
    const std::string lower = LowerAscii(name);
    Bellwright::CTextureHandle texture = FindTexture(lower);
    const std::string png = ".png";
    if (!texture && lower.size() >= png.size() && lower.compare(lower.size() - png.size(), png.size(), png) == 0)
        texture = FindTexture(lower.substr(0, lower.size() - png.size()) + ".dds");
    return texture;
}

CGameManager::CGameManager() : m_globalTimer(std::make_unique<Timer>())
{
    Bellwright::CScriptManager::Instance()->SetGlobal<CGameManager*>("GM", this);
}

CGameManager::~CGameManager()
{
    m_globalTimer.reset();
}

void CGameManager::OnSingletonCreated()
{
    Bellwright::CScriptManager::Instance()->RunFile(kStartScript);
}

// ---- Settings of the current player ----

float CGameManager::GetMusicVolume() const
{
    return current_player_ ? current_player_->m_preferences.m_musicVolume : SPreferences().m_musicVolume;
}

void CGameManager::SetMusicVolume(float v)
{
    if (!Bellwright::IsFiniteSetting(v, "set the music volume"))
        return;
    if (TarnFramework::CAudioManager* audio = Audio())
        audio->SetMusicVolume(v);
    if (current_player_)
        current_player_->m_preferences.m_musicVolume = v;
}

float CGameManager::GetSoundVolume() const
{
    return current_player_ ? current_player_->m_preferences.m_soundVolume : SPreferences().m_soundVolume;
}

void CGameManager::SetSoundVolume(float v)
{
    if (!Bellwright::IsFiniteSetting(v, "set the sound volume"))
        return;
    if (TarnFramework::CAudioManager* audio = Audio())
        audio->SetSoundVolume(v);
    if (current_player_)
        current_player_->m_preferences.m_soundVolume = v;
}

bool CGameManager::GetFullScreen() const
{
    return current_player_ ? current_player_->m_preferences.m_fullscreen : SPreferences().m_fullscreen;
}

// A switch to windowed mode that the desktop cannot take is refused (and reported through the application's
// message); the ini and the player then keep the mode that is really in force, so the next start does not ask for
// the refused mode again.
void CGameManager::SetFullScreen(bool fullScreen)
{
    bool inForce = fullScreen;
    if (Bellwright::CApplication* application = Application())
    {
        application->SetFullScreen(fullScreen, false);
        if (OAK* oak = application->GetOAK())
        {
            inForce = application->IsFullScreen();
            oak->Ini_SetInt("SYSTEM", "Windowed", inForce ? 0 : 1);
        }
    }
    if (current_player_)
        current_player_->m_preferences.m_fullscreen = inForce;
}

bool CGameManager::GetShowCustomCursor() const
{
    return current_player_ ? current_player_->m_preferences.m_customCursor : SPreferences().m_customCursor;
}

void CGameManager::SetShowCustomCursor(bool show)
{
    if (Bellwright::CApplication* application = Application())
        application->SetCursorMode(show ? Bellwright::CURSOR_CUSTOM_DRAWN : Bellwright::CURSOR_CUSTOM_SYSTEM);
    if (current_player_)
        current_player_->m_preferences.m_customCursor = show;
}
