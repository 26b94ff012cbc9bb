/*
 * Keeps the hint or skip delay and draws it. SetDelayTimer hangs the two timer images on the
 * button in use, switches buttons and images between recharging and ready, and in the task-list
 * mode hands the value to StoreDelayInPlayerState. ShowDelayFill crops the fill picture to the
 * share of the delay that has passed. The player's state keeps the value as text under
 * "HintTimer".
 */
#include "src/Screens/Level/CPanel.h"

#include "src/Screens/Level/PlayField/CGameObject.h"

#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/SPlayer.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/ScriptNumberCheck.h"

#include <sstream>

namespace
{

const char* const kHintTimerState = "HintTimer";
// The button state pictures: once the delay is out, only "skip" and "hint" stay visible and the
// mouse-over and pressed pictures are hidden.
const char* const kStateImages[] = {"skip", "skip_mouse_over", "skip_mouse_pressed",
                                    "hint", "hint_mouse_over", "hint_mouse_pressed"};

} // namespace

void CPanel::SetDelayTimer(float seconds)
{
    // A value that is not finite is refused, and nothing changes, not even the stored delay.
    if (!Bellwright::IsFiniteSetting(seconds, "set the hint delay"))
        return;
    const float fullLength = m_inMiniGame ? GetStartMiniGameTimer() : GetStartHintTimer();
    const float old = m_delayTimer;
    // Both timer images are attached to the button in use, so switching between a level and a
    // mini-game moves them along.
    if (CGameObject* button = Part(m_inMiniGame ? "button_l_skip" : "button_l_hint"))
    {
        for (const char* name : {"timer_back1", "timer_filled"})
        {
            if (CGameObject* image = Part(name))
                image->AttachTo(button);
        }
    }
    // The full image is shown and set going when a running delay lands exactly on 0, or when the
    // delay was out and stays out; a drop from above 0 to below 0 does neither.
    if ((old > 0.0f && seconds == 0.0f) || (old <= 0.0f && seconds <= 0.0f))
    {
        SetPartShown("timer_filled", true);
        GoOrStop("timer_filled", true);
    }
    if (old <= 0.0f && seconds <= 0.0f)
    {
        SetPartShown("timer_back1", true);
        SetPartShown("timer_back2", true);
    }
    m_delayTimer = seconds;
    // While recharging, the full image gives way to the cropped fill and both buttons stop, not
    // only the active one.
    if (seconds > 0.0f)
    {
        SetPartShown("timer_filled", false);
        ShowDelayFill(seconds, fullLength);
        GoOrStop("button_l_skip", false);
        GoOrStop("button_l_hint", false);
        SetPartShown("timer_back1", true);
        SetPartShown("timer_back2", true);
    }
    else
    {
        GoOrStop("button_l_skip", true);
        GoOrStop("button_l_hint", true);
        for (const char* name : kStateImages)
            SetPartVisible(name, std::string(name) == "skip" || std::string(name) == "hint");
    }
    if (m_mode == PANEL_MODE_TASKS)
        StoreDelayInPlayerState();
}

void CPanel::ShowDelayFill(float seconds, float fullLength)
{
    CGameObject* fill = Part("timer_back2");
    Bellwright::CAnimation* animation = fill ? fill->GetAnimation() : nullptr;
    if (!animation)
        return;
    CEngineReference oak;
    // Without the engine the fill keeps its last crop.
    if (!oak)
        return;
    const auto width = static_cast<float>(oak->Texture_GetWidth(animation->GetTexture(), true));
    const auto height = static_cast<float>(oak->Texture_GetHeight(animation->GetTexture(), true));
    // The lower part of the picture, growing upwards as the delay runs down; its lower edge stays where the whole
    // picture's would be.
    const float filled = height * (1.0f - seconds / fullLength);
    float left = 0.0f;
    float top = 0.0f;
    float rectWidth = 0.0f;
    float rectHeight = 0.0f;
    animation->GetTextureRect(&left, &top, &rectWidth, &rectHeight);
    // With a 64-pixel picture and 45 of 60 s left, filled is 16, so the rect starts 48 pixels down
    // and is 16 high. The hot spot's Y of -16 keeps the strip's lower edge 32 pixels below the
    // object, as the whole picture's would be.
    animation->SetTextureRect(left, height - filled, rectWidth, filled);
    animation->SetHotSpot(0.5f * width, filled - 0.5f * height);
}

void CPanel::StoreDelayInPlayerState()
{
    CGameManager* manager = Bellwright::CSingleton<CGameManager>::Find();
    SPlayer* player = manager ? manager->GetCurrPlayer() : nullptr;
    if (!player)
        return;
    std::ostringstream text;
    // The stream's default formatting is used, so the value keeps six significant digits.
    text << m_delayTimer;
    // The state is added the first time and overwritten after that.
    if (player->m_gameState.HasState(kHintTimerState))
        player->m_gameState.SetState(kHintTimerState, text.str());
    else
        player->m_gameState.AddState(kHintTimerState, text.str());
}
