#pragma once

#include "src/Base/CQuestionListener.h"
#include "src/Screens/Level/CGameScreen.h"

#include "framework/tarn/CEntityRef.h"

#include "engine/oakVector.h"

#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>

class CLevelScreen;
class CTask;

namespace Bellwright
{
class CTextEntity;
}

//! What the panel shows; scripts pass the numbers.
enum EPanelMode
{
    PANEL_MODE_NONE = -1,
    PANEL_MODE_HIDDEN = 0,   //!< back lowered and invisible; inventory button and cornice
    PANEL_MODE_TASKS = 1,    //!< back raised; task list, hint button, drop curtain
    PANEL_MODE_COMICS = 2,   //!< side parts slid out, comics backdrop faded in
    PANEL_MODE_MINIGAME = 3, //!< back lowered and invisible; skip button
    PANEL_MODE_RAISED = 4,   //!< back raised, cornice shown
    PANEL_MODE_LOWERED = 5   //!< side parts slid out, the centre parts 50 pixels lower
};

//! The strip of user interface at the bottom of a level: the task list on the panel back, the hint and skip buttons
//! with their recharge display, the inventory button and decorative parts. A game screen owned by its level (a
//! child entity); every part is a named game object that the script "data/Scripts/screens/panel.lua" creates in
//! "PanelOnSceneLoad", and the "Panel..." script functions hear what the mouse does over them.
//!
//! One delay serves the hint button and, in a mini-game, the skip button: after a use the button stops and
//! recharges for GetStartHintTimer (GetStartMiniGameTimer) seconds, shown by an image that fills up over it. In the
//! task-list mode the delay left is kept in the current player's state "HintTimer".
//!
//! The sources: CPanel.cpp (frame, buttons, modes), CPanel_TaskList.cpp and CPanel_DelayTimer.cpp.
class CPanel : public CGameScreen, public CQuestionListener
{
public:
    //! Runs the panel script and "PanelOnSceneLoad", makes the two captions, hides "button_down_l" and sets the Z
    //! of the recharge images. level: not owned; the level that owns the panel.
    explicit CPanel(CLevelScreen* level);
    ~CPanel() override;

    //! The screen's step, the delay's countdown, "PanelOnUpdate", the object under the mouse with its callbacks,
    //! the left button over it, and Escape ("StartIngameMenu").
    void Update(float dt) override;
    //! Draws nothing: the panel's objects draw themselves.
    void Render() override;
    void OnFocusGained() override;
    //! "PanelOnObjectMouseLeave" for the object under the mouse, which is forgotten.
    void OnFocusLost() override;
    //! The sound "OnButtonPress", then "Exit" stops the panel, "Hint" shows a hint and restarts the delay (a press
    //! while it recharges does nothing at all), "Close" closes the level.
    void ButtonPress(const std::string& name) override;
    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override;
    //! Plays "MouseOver".
    void OnButtonMouseEnter(const std::string& name) override;
    void OnButtonMouseLeave(const std::string& name) override;
    //! "EXIT_TO_MENU" closes the level, "Resume" sets the panel going again.
    void OnQuestionAnswer(const std::string& answer, std::int32_t value) override;
    void OnQuestionAnswer2(const std::string& answer, std::int32_t value) override;

    //! Moves, fades, shows and hides the parts for mode, then "PanelOnModeChanged"; the current mode changes
    //! nothing. Every part comes back to where it started whatever the sequence of modes.
    void SetMode(EPanelMode mode);
    EPanelMode GetMode() const { return m_mode; }

    //! The panel's hit test skips objects of that name.
    void IgnoreOnTestPoint(const std::string& name);
    void DoNotIgnoreOnTestPoint(const std::string& name);

    //! The panel object under the mouse as found by the last update; null when none.
    CGameObject* GetObjectUnderMouse() const { return m_objectUnderMouse.Get(); }
    CLevelScreen* GetLevelScreen() const { return m_levelScreen.Get(); }
    bool IsInMiniGame() const { return m_inMiniGame; }

    // ---- The task list ----
    //! Builds the entries anew for the level's tasks: up to four columns of three, in an order measured once.
    void FillTaskList();
    //! The screen position (left, top) of the entry of that task; the middle of the panel for an unknown task.
    oakVector GetTaskTextPos(const std::string& name) const;
    //! Sets the text of the task's entry: its count while more than one object is left, crossed out at none.
    void UpdateTaskText(CTask& task);
    //! The text of the entry of that name, or of every entry for the empty name.
    void UpdateTaskTexts(const std::string& name);
    void SetTaskTextsVisible(bool show);
    //! The entry of that task name; null when none.
    Bellwright::CTextEntity* GetTaskText(const std::string& name) const;

    // ---- The hint and skip delay ----
    //! Sets the delay left and shows it: the active button stops and the fill grows while it is above 0; the
    //! button goes again and its images are reset at 0 or below. In the task-list mode the player's "HintTimer"
    //! keeps the value.
    void SetDelayTimer(float seconds);
    float GetDelayTimer() const { return m_delayTimer; }
    //! The delay has run out.
    bool IsHintEnabled() const { return m_delayTimer <= 0.0f; }

private:
    //! The panel object of that name, or null after logging that the panel script made none.
    CGameObject* Part(const std::string& name) const;
    Bellwright::CTextEntity* CreateCaption(const std::string& text, float x, float y, TarnFramework::CEntity* parent);
    //! The count with the plural text, or the singular text; a task whose text is empty is logged.
    static std::string TaskText(const CTask& task);
    void SetTaskText(const CTask& task, Bellwright::CTextEntity* entry);
    void CrossOutTaskText(Bellwright::CTextEntity* entry);
    //! The display order and column widths, measured at the first fill.
    void MeasureTaskOrder();
    //! Slides a channel (X or Y) of the part from its current value to value over the panel's 0.3 s.
    void Slide(const std::string& name, int channel, float value);
    //! Where a part stood when the modes first moved it.
    oakVector Home(const std::string& name);
    //! The side groups out (or back in) and the centre parts down (or up), sliding unless at once.
    void PlaceSides(bool out);
    void PlaceCentre(bool lowered, bool atOnce, bool includingBack);
    //! The back to y, sliding unless at once.
    void PlaceBack(float y, bool atOnce);
    //! The cornice's hot spot 6 pixels lower (its picture higher) while the task list shows, back when it goes.
    void LiftCornice(bool lifted);
    void Fade(const std::string& name, float from, float to);
    void SetPartShown(const std::string& name, bool shown);
    void SetPartVisible(const std::string& name, bool visible);
    void GoOrStop(const std::string& name, bool going);
    void StoreDelayInPlayerState();
    void ShowDelayFill(float seconds, float fullLength);

    TarnFramework::CEntityRef<CGameObject> m_background; //!< the object "background", parent of the task entries
    TarnFramework::CEntityRef<CGameObject> m_dropCurtain;
    TarnFramework::CEntityRef<CLevelScreen> m_levelScreen; //!< empty without a level or once it is deleted
    std::map<std::string, TarnFramework::CEntityRef<Bellwright::CTextEntity>> m_taskTexts; //!< task name to its entry
    bool m_taskTextsVisible;
    TarnFramework::CEntityRef<CGameObject> m_objectUnderMouse; //!< empty when none
    float m_delayTimer;                                        //!< seconds of hint or skip delay left
    TarnFramework::CEntityRef<Bellwright::CTextEntity> m_backCaption; //!< on "button_down_r"
    TarnFramework::CEntityRef<Bellwright::CTextEntity> m_leftCaption; //!< on "left"
    bool m_inMiniGame;
    std::list<const CTask*> m_taskOrder; //!< not owned (the level's tasks); display order
    std::deque<float> m_columnWidths;
    std::set<std::string> m_ignoreOnTestPoint;
    EPanelMode m_mode;
    std::map<std::string, oakVector> m_home; //!< where the parts that the modes move started
    float m_backY;        //!< the back's Y as the modes last placed it, before the lowering of mode 5
    bool m_sidesOut;      //!< the side groups stand slid out (modes 2 and 5)
    bool m_centreLowered; //!< the five centre parts stand 50 pixels lower (mode 5)
};

//! The full hint delay: 90 s when the current player's "ChosedPlayMode" is "Expert", else (and without a current
//! player) 60 s.
float GetStartHintTimer();
//! The full skip delay of a mini-game: 180 s for "Expert", else 120 s.
float GetStartMiniGameTimer();
