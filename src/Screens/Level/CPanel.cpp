/*
 * Runs the level's side panel: the constructor runs the panel script, which builds the parts
 * through PanelOnSceneLoad, and then looks up the parts it needs. Each frame, Update counts down
 * the delay timer, hit-tests the mouse against the parts and forwards enter, leave, down and up to
 * global script functions. SetMode moves the panel between layouts, sliding and fading parts over
 * kModeTime. Those moves are measured from home positions cached before the first move, and
 * m_sidesOut, m_centreLowered and m_backY hold the current layout between calls. Button presses,
 * question answers and the hint and mini-game timers act on the owning level screen and its play
 * field.
 */
#include "src/Screens/Level/CPanel.h"

#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/CTask.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "src/Screens/Level/PlayField/CPlayField.h"

#include "src/Base/GameApp.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/SPlayer.h"

#include "game/entities/CAutoRegisterAnimationEffector.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/bellwright/CTextEntity.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CEngine.h"
#include "framework/tarn/CSpriteEntity.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "framework/services/CLocalization.h"
#include "framework/services/CResourceManager.h"
#include "framework/services/ScriptBinding.h"

#include "engine/oakSprite.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace
{

using TarnFramework::CAnimationEffector;

constexpr int kLeftButton = 1;
constexpr int kEscape = 27;
constexpr float kModeTime = 0.3f;      //!< seconds of every slide and fade of a mode change
constexpr float kBackRaisedY = 720.0f; //!< the back's Y in the modes that show it
constexpr float kBackHiddenY = 797.0f; //!< and in the modes that hide it ("PANEL_BACK_HIDDEN_Y")
constexpr float kCentreDrop = 50.0f;
constexpr float kCorniceLift = 6.0f; //!< the cornice's hot spot lies this much lower in the task-list mode
const char* const kEntryFont = "data/Font/items.fnt";

// The left group slides by kLeftSlide, so a part whose home X is 100 goes to -100 when the sides
// go out.
const char* const kLeftGroup[] = {"left", "button_l_inventory", "button_l_hint", "button_down_l"};
//! The right group and how far each slides out; the way back is exactly the same distance.
const std::pair<const char*, float> kRightGroup[] = {
    {"button_r", 199.0f}, {"right", 198.0f}, {"button_down_r", 197.0f}};
constexpr float kLeftSlide = -200.0f;
const char* const kCentreParts[] = {"cornice", "background_comics", "Shadow", "drop_curtain", "background"};
const char* const kFourButtons[] = {"button_l_hint", "button_l_inventory", "button_l_skip", "button_r"};

// Find may give null, so every caller checks the manager and player before use.
CGameManager* GameManager()
{
    return Bellwright::CSingleton<CGameManager>::Find();
}

SPlayer* CurrentPlayer()
{
    CGameManager* manager = GameManager();
    return manager ? manager->GetCurrPlayer() : nullptr;
}

// No manager, no player or no "ChosedPlayMode" state all count as not expert.
bool IsExpert()
{
    SPlayer* player = CurrentPlayer();
    if (!player || !player->m_gameState.HasState("ChosedPlayMode"))
        return false;
    return player->m_gameState.GetState("ChosedPlayMode").HasValue("Expert");
}

// With no engine or no audio manager the sound is silently skipped.
void PlayOnce(const std::string& sound)
{
    const TarnFramework::CEngine* engine = TarnFramework::CEngine::GetInstance();
    if (TarnFramework::CAudioManager* audio = engine ? engine->GetAudioManager() : nullptr)
        audio->PlaySound(sound, false);
}

std::string Localized(const std::string& key)
{
    return CLocalization::Instance()->GetString(key);
}

} // namespace

float GetStartHintTimer()
{
    return IsExpert() ? 90.0f : 60.0f;
}

float GetStartMiniGameTimer()
{
    return IsExpert() ? 180.0f : 120.0f;
}

// The parts only exist after PanelOnSceneLoad has run, so every Part lookup must come after it.
// m_backY starts at the background's current Y, so PlaceCentre has a back level even before any
// PlaceBack.
CPanel::CPanel(CLevelScreen* level)
    : CGameScreen(""), m_levelScreen(level), m_taskTextsVisible(true), m_delayTimer(0.0f), m_inMiniGame(false),
      m_mode(PANEL_MODE_NONE), m_backY(0.0f), m_sidesOut(false), m_centreLowered(false)
{
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    scripts->RunFile("data/Scripts/screens/panel.lua");
    scripts->CallFunction<void>("PanelOnSceneLoad", this);
    m_background = Part("background");
    m_dropCurtain = Part("drop_curtain");
    if (m_background)
        m_backY = m_background->GetY();
    // The back caption is attached to "button_down_r", and the left caption starts empty on
    // "left".
    m_backCaption = CreateCaption(Localized("BACK"), 2.0f, 0.0f, Part("button_down_r"));
    m_leftCaption = CreateCaption("", -20.0f, 23.0f, Part("left"));
    SetPartShown("button_down_l", false);
    const std::pair<const char*, float> depths[] = {
        {"timer_back1", 1.0f}, {"timer_back2", 1.5f}, {"timer_filled", 4.0f}};
    for (const auto& depth : depths)
    {
        if (CGameObject* part = Part(depth.first))
            part->SetZ(depth.second);
    }
}

CPanel::~CPanel() = default;

// Logs an error on every failed lookup; Home calls GetObject directly so that caching positions
// logs nothing.
CGameObject* CPanel::Part(const std::string& name) const
{
    CGameObject* part = GetObject(name);
    if (!part)
        CGameLog::Instance()->Error("Failed to find panel part \"" + name + "\": the panel script made none");
    return part;
}

// The caption goes to the entity manager after its font, text and position are set, so it is first
// drawn complete. It is placed relative to the parent when one is given.
Bellwright::CTextEntity* CPanel::CreateCaption(const std::string& text, float x, float y,
                                               TarnFramework::CEntity* parent)
{
    auto* caption = new Bellwright::CTextEntity("");
    caption->SetZ(3.0f);
    caption->SetTextAlignment(10);
    if (parent)
        caption->AttachTo(parent);
    caption->SetFont(Bellwright::CResourceManager::Instance()->GetFont(kEntryFont, true));
    caption->SetText(text);
    caption->SetXY(x, y);
    TarnFramework::AddToEntityManager(caption);
    return caption;
}

// ---- The frame ----

void CPanel::Update(float dt)
{
    CScreenEx::Update(dt);
    // Clamped at zero: with 0.3 s left and a frame of 0.5 s, the timer becomes 0 rather than -0.2.
    if (m_delayTimer > 0.0f)
        SetDelayTimer(dt < m_delayTimer ? m_delayTimer - dt : 0.0f);
    CEngineReference oak;
    float x = 0.0f;
    float y = 0.0f;
    if (oak)
        oak->Input_GetMousePos(&x, &y);
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    scripts->CallFunction<void>("PanelOnUpdate", dt);

    // A tracked object deleted since the last frame is cleared here, so the leave branch below
    // never hands the script a dead object.
    if (m_objectUnderMouse.ResetIfCleared())
        CGameLog::Instance()->Warning("The panel object under the mouse was deleted: it gets no mouse-leave");
    CGameObject* previous = m_objectUnderMouse.Get();
    // Parts named in m_ignoreOnTestPoint are skipped, so the mouse passes through them to whatever
    // lies beneath.
    CGameObject* current = FindGameObjectAt(oakVector(x, y), GetObjectList(), m_ignoreOnTestPoint);
    m_objectUnderMouse = current;
    // Moving straight from one object to another sends leave before enter. Enter rereads
    // m_objectUnderMouse because the leave callback may have changed it. Moving off every object
    // sends leave alone.
    if (previous && previous != current)
    {
        scripts->CallFunction<void>("PanelOnObjectMouseLeave", previous);
        if (m_objectUnderMouse)
            scripts->CallFunction<void>("PanelOnObjectMouseEnter", m_objectUnderMouse.Get());
    }
    else if (!previous && current)
    {
        scripts->CallFunction<void>("PanelOnObjectMouseEnter", current);
    }
    // Each callback may change the panel: the object under the mouse is read afresh.
    if (oak && oak->Input_KeyDown(kLeftButton) && m_objectUnderMouse)
        scripts->CallFunction<void>("PanelOnObjectMouseDown", m_objectUnderMouse.Get());
    if (oak && oak->Input_KeyUp(kLeftButton) && m_objectUnderMouse)
        scripts->CallFunction<void>("PanelOnObjectMouseUp", m_objectUnderMouse.Get());
    // The Escape that closes a pause veil does not open the in-game menu as well.
    const CLevelScreen* level = GetLevelScreen();
    if (oak && oak->Input_KeyDown(kEscape) && !(level && level->IsPauseShown()))
        scripts->CallFunction("StartIngameMenu");
}

void CPanel::Render() {}

void CPanel::OnFocusGained() {}

// Clears the hover state, so regaining focus starts with a fresh mouse-enter rather than a stale
// object.
void CPanel::OnFocusLost()
{
    CGameObject* object = m_objectUnderMouse.Get();
    if (object)
    {
        // The script still finds the object under the mouse while it hears that the mouse leaves it.
        Bellwright::CScriptManager::Instance()->CallFunction<void>("PanelOnObjectMouseLeave", object);
    }
    m_objectUnderMouse.Reset();
}

// ---- Buttons and answers ----

void CPanel::ButtonPress(const std::string& name)
{
    // A disabled hint button does nothing at all, not even the press sound.
    if (name == "Hint" && !IsHintEnabled())
        return;
    PlayOnce("OnButtonPress");
    if (name == "Exit")
    {
        Stop();
    }
    else if (name == "Hint")
    {
        if (CPlayField* field = m_levelScreen ? m_levelScreen->GetPlayField() : nullptr)
            field->ShowHint();
        // After a hint the delay timer restarts at 60 s, or 90 s in expert mode.
        SetDelayTimer(GetStartHintTimer());
    }
    else if (name == "Close" && m_levelScreen)
    {
        m_levelScreen->Close();
    }
}

void CPanel::OnButtonPressed(const std::string& name)
{
    ButtonPress(name);
}

void CPanel::OnButtonReleased(const std::string&) {}

void CPanel::OnButtonMouseEnter(const std::string&)
{
    PlayOnce("MouseOver");
}

void CPanel::OnButtonMouseLeave(const std::string&) {}

void CPanel::OnQuestionAnswer(const std::string& answer, std::int32_t)
{
    // Leaving for the menu destroys the screen, stops the play field and restores the default
    // cursor. Without a level screen, nothing happens.
    if (answer == "EXIT_TO_MENU" && m_levelScreen)
    {
        m_levelScreen->ScreenDestroy();
        if (CPlayField* field = m_levelScreen->GetPlayField())
            field->Stop();
        if (GameApp* app = GetGameApp())
            app->SetCustomCursor("CursorDefault");
    }
    else if (answer == "Resume")
    {
        Go();
    }
}

void CPanel::OnQuestionAnswer2(const std::string&, std::int32_t) {}

void CPanel::IgnoreOnTestPoint(const std::string& name)
{
    m_ignoreOnTestPoint.insert(name);
}

void CPanel::DoNotIgnoreOnTestPoint(const std::string& name)
{
    m_ignoreOnTestPoint.erase(name);
}

// ---- Modes ----

oakVector CPanel::Home(const std::string& name)
{
    // Each name's position is cached the first time it is asked for and never updated, so sliding
    // back always returns a part to where it stood before the first move. A missing part is cached
    // as (0, 0) without an error.
    const auto known = m_home.find(name);
    if (known != m_home.end())
        return known->second;
    CGameObject* part = GetObject(name);
    const oakVector home = part ? oakVector(part->GetX(), part->GetY()) : oakVector(0.0f, 0.0f);
    m_home.emplace(name, home);
    return home;
}

// Animates from the part's current X or Y to value over kModeTime, so a slide that starts mid-move
// continues from where the part is now.
void CPanel::Slide(const std::string& name, int channel, float value)
{
    CGameObject* part = Part(name);
    if (!part)
        return;
    CAutoRegisterAnimationEffector* slide = CreateAnimationEffector();
    slide->SetKey(channel, 0.0f, channel == CAnimationEffector::CHANNEL_X ? part->GetX() : part->GetY());
    slide->SetKey(channel, kModeTime, value);
    slide->AttachTo(part);
    slide->Play();
}

void CPanel::Fade(const std::string& name, float from, float to)
{
    CGameObject* part = Part(name);
    if (!part)
        return;
    CAutoRegisterAnimationEffector* fade = CreateAnimationEffector();
    fade->SetKey(CAnimationEffector::CHANNEL_OPACITY, 0.0f, from);
    fade->SetKey(CAnimationEffector::CHANNEL_OPACITY, kModeTime, to);
    fade->AttachTo(part);
    fade->Play();
}

void CPanel::SetPartShown(const std::string& name, bool shown)
{
    if (CGameObject* part = Part(name))
    {
        if (shown)
            part->Show();
        else
            part->Hide();
    }
}

void CPanel::SetPartVisible(const std::string& name, bool visible)
{
    if (CGameObject* part = Part(name))
        part->SetVisible(visible);
}

void CPanel::GoOrStop(const std::string& name, bool going)
{
    if (CGameObject* part = Part(name))
    {
        if (going)
            part->Go();
        else
            part->Stop();
    }
}

// Out puts each part at its home X plus its group's offset; back puts it exactly at its home X.
void CPanel::PlaceSides(bool out)
{
    m_sidesOut = out;
    for (const char* name : kLeftGroup)
        Slide(name, CAnimationEffector::CHANNEL_X, Home(name).x + (out ? kLeftSlide : 0.0f));
    for (const auto& part : kRightGroup)
        Slide(part.first, CAnimationEffector::CHANNEL_X, Home(part.first).x + (out ? part.second : 0.0f));
}

// The background is placed from m_backY rather than its home, so the drop adds to the back's
// current level: with m_backY 720, lowering gives 770. When atOnce is set, Y is set directly and
// no animation runs.
void CPanel::PlaceCentre(bool lowered, bool atOnce, bool includingBack)
{
    m_centreLowered = lowered;
    const float drop = lowered ? kCentreDrop : 0.0f;
    for (const char* name : kCentreParts)
    {
        const bool isBack = std::string(name) == "background";
        if (isBack && !includingBack)
            continue;
        const float y = (isBack ? m_backY : Home(name).y) + drop;
        CGameObject* part = Part(name);
        if (part && atOnce)
            part->SetY(y);
        else if (part)
            Slide(name, CAnimationEffector::CHANNEL_Y, y);
    }
}

// Asking for the current mode does nothing, and the script hears no PanelOnModeChanged.
void CPanel::SetMode(EPanelMode mode)
{
    if (mode == m_mode)
        return;
    const EPanelMode old = m_mode;
    // Remember where everything started before the first move.
    for (const char* name : kLeftGroup)
        Home(name);
    for (const auto& part : kRightGroup)
        Home(part.first);
    for (const char* name : kCentreParts)
        Home(name);

    if (old == PANEL_MODE_COMICS)
        Fade("background_comics", 1.0f, 0.0f);
    const bool sidesOut = mode == PANEL_MODE_COMICS || mode == PANEL_MODE_LOWERED;
    if (sidesOut != m_sidesOut)
        PlaceSides(sidesOut);
    // The modes 0, 1, 3 and 4 place the back themselves; only the comics mode leaves it to the centre parts.
    if (mode == PANEL_MODE_LOWERED && !m_centreLowered)
        PlaceCentre(true, old == PANEL_MODE_NONE, true);
    else if (mode != PANEL_MODE_LOWERED && m_centreLowered)
        PlaceCentre(false, false, mode == PANEL_MODE_COMICS);
    if (mode == PANEL_MODE_COMICS)
    {
        SetTaskTextsVisible(false);
        Fade("background_comics", 0.0f, 1.0f);
        SetPartVisible("background", false);
        SetPartVisible("background_comics", true);
        for (const char* name : {"button_down_l", "button_down_r", "drop_curtain", "cornice"})
            SetPartShown(name, false);
    }
    // Restoring the four buttons before ignoring them again means a move between the comics and
    // lowered modes leaves them ignored.
    if (old == PANEL_MODE_COMICS || old == PANEL_MODE_LOWERED)
    {
        for (const char* name : kFourButtons)
            DoNotIgnoreOnTestPoint(name);
    }
    if (sidesOut)
    {
        for (const char* name : kFourButtons)
            IgnoreOnTestPoint(name);
    }
    // LiftCornice shifts the hot spot relative to where it is, so each lift must be undone exactly
    // once on leaving the tasks mode, or the cornice would drift.
    if (old == PANEL_MODE_TASKS)
        LiftCornice(false);
    m_mode = mode;

    switch (mode)
    {
    case PANEL_MODE_RAISED:
        PlaceBack(kBackRaisedY, false);
        SetPartShown("cornice", true);
        break;
    case PANEL_MODE_HIDDEN:
        m_inMiniGame = false;
        SetDelayTimer(0.0f);
        SetTaskTextsVisible(false);
        PlaceBack(kBackHiddenY, false);
        SetPartVisible("background", false);
        SetPartShown("button_l_hint", false);
        SetPartShown("button_l_inventory", true);
        for (const char* name : {"button_l_skip", "button_down_l", "button_down_r", "drop_curtain"})
            SetPartShown(name, false);
        SetPartShown("cornice", true);
        break;
    case PANEL_MODE_TASKS:
        m_inMiniGame = false;
        SetTaskTextsVisible(true);
        PlaceBack(kBackRaisedY, false);
        SetPartVisible("background", true);
        SetPartShown("button_l_inventory", false);
        SetPartShown("button_l_hint", true);
        SetPartShown("button_l_skip", false);
        SetPartShown("button_down_r", false);
        SetPartShown("drop_curtain", true);
        LiftCornice(true);
        break;
    case PANEL_MODE_MINIGAME:
    {
        // The mini-game countdown starts only when entering the mini-game fresh with no delay
        // running. The hidden and tasks modes clear m_inMiniGame, which arms it again.
        const bool wasInMiniGame = m_inMiniGame;
        m_inMiniGame = true;
        if (GetDelayTimer() <= 0.0f && !wasInMiniGame)
            SetDelayTimer(GetStartMiniGameTimer());
        SetTaskTextsVisible(false);
        PlaceBack(kBackHiddenY, true);
        SetPartVisible("background", false);
        SetPartVisible("background_comics", false);
        for (const char* name :
             {"button_l_hint", "button_l_inventory", "button_down_l", "button_down_r", "drop_curtain", "cornice"})
            SetPartShown(name, false);
        SetPartShown("button_l_skip", true);
        break;
    }
    default:
        break;
    }
    // Called after m_mode holds the new mode and every part has been placed.
    Bellwright::CScriptManager::Instance()->CallFunction<void>("PanelOnModeChanged", this);
}

void CPanel::PlaceBack(float y, bool atOnce)
{
    // m_backY is stored even without a background, because PlaceCentre reads it as the back's
    // level.
    m_backY = y;
    if (!m_background)
        return;
    if (atOnce)
        m_background->SetY(y);
    else
        Slide("background", CAnimationEffector::CHANNEL_Y, y);
}

void CPanel::LiftCornice(bool lifted)
{
    CGameObject* cornice = Part("cornice");
    Bellwright::CAnimation* animation = cornice ? cornice->GetAnimation() : nullptr;
    if (!animation)
        return;
    float x = 0.0f;
    float y = 0.0f;
    animation->GetHotSpot(&x, &y);
    // Lifting adds kCorniceLift to the hot spot's Y and lowering subtracts it: a Y of 10 becomes
    // 16 in the tasks mode and 10 again afterwards.
    animation->SetHotSpot(x, y + (lifted ? kCorniceLift : -kCorniceLift));
}
