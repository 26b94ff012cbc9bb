#pragma once

#include "src/Base/CQuestionListener.h"
#include "src/Screens/Level/CGameScreen.h"
#include "src/Screens/Level/CLevelScriptObject.h"
#include "src/Screens/Level/CTask.h"
#include "src/Screens/CScreenExDelegate.h"

#include "framework/tarn/CEntityRef.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CInventory;
class CParticleSystemEntity;
class CPanel;
class CPlayField;

//! One playable scene: a game screen that owns the scene's play field with the hidden objects, the task panel and
//! the tool inventory (all three child entities, owned by the entity manager), keeps the scene's tasks and the
//! objects flying to the panel, and relays the scene's events to the level's script object.
//!
//! A level is opened by the script function "load_level": the level's script file is run, the script function
//! named after the level returns the level's script object, and every callback ("OnLoaded", "OnButtonPress",
//! "OnClose", "OnDestroy", "OnAllItemsFound", "OnLastItemFound", "OnObjectReachPanel" and the play field's) is a
//! method call on that object.
//!
//! A found object's flight, in seconds after the click: it pulses in place until 1.1, then flies to its task's
//! line on the panel with a particle tail, arrives at 1.85 (the task's line is updated, the object fades) and is
//! destroyed at 2.15. The flight runs on the level's own timer, so it waits while the level has lost the focus.
//! A script may rename or delete a found object on its way: a deleted object's flight ends at its arrival time
//! without it (the task's line is updated all the same), and the level never touches it again.
class CLevelScreen : public CGameScreen, public CQuestionListener
{
public:
    //! Creates the inventory, the panel and the play field (named scriptFile), runs scriptFile, takes the level's
    //! script object from the script function levelName, fills the panel's task list and saves the players.
    CLevelScreen(const std::string& levelName, const std::string& scriptFile);
    //! "OnDestroy"; the flying objects and those fading on the panel are destroyed with their tails.
    ~CLevelScreen() override;

    //! The screen's update; with "CheatsEnabled" set in the ini's "System" section, F10 raises "OnAllItemsFound".
    void Update(float dt) override;
    //! Draws nothing: the level's children draw themselves.
    void Render() override;
    //! The level's timer runs again and the play field, panel, inventory and flying objects go on.
    void OnFocusGained() override;
    //! The play field, panel, inventory and flying objects stop and the level's timer pauses.
    void OnFocusLost() override;
    //! "Pause" opens the pause veil over the level (the level runs on under it) unless one is shown or fading
    //! out; every other name goes to the script's "OnButtonPress".
    void ButtonPress(const std::string& name) override;
    //! A pause veil is shown or fading out: it takes the next key itself.
    bool IsPauseShown() const { return !m_pauseVeils.IsEmpty(); }
    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override;
    //! The level's buttons tell the scripts nothing when the mouse enters or leaves them.
    void OnButtonMouseEnter(const std::string& name) override;
    void OnButtonMouseLeave(const std::string& name) override;
    //! "Resume" sets the level going again; other answers ("SetPaused" from the pause veil) change nothing.
    void OnQuestionAnswer2(const std::string& answer, std::int32_t value) override;

    //! Raises "OnClose".
    void Close();
    //! Destroys the level with its subtree, the tails of the play field's objects and every flying object.
    virtual void DestroySelf();
    //! A menu screen named "MenuScreen" starts fading in from opacity 0.2 while the level is destroyed
    //! (DestroySelf) and its play field stops. The current screen stays as it is.
    void ExitToMenu();

    //! The level's parts, child entities; null once a script has deleted one.
    CPanel* GetPanel() const { return m_panel.Get(); }
    CInventory* GetInventory() const { return m_inventory.Get(); }
    CPlayField* GetPlayField() const { return m_playField.Get(); }
    CLevelScriptObject& GetScriptObject() { return m_script; }
    //! The level's script file failed to run, or its level function is missing or failed: the level cannot be
    //! played. (A level function that returns nothing is no failure: such a level simply has no callbacks.)
    bool HasScriptFailed() const { return m_scriptFailed; }

    // ---- Tasks ----
    //! Appends a copy of task. An object that an earlier task holds already is refused with an error in the game
    //! log and left out of the copy, so that every object belongs to one task.
    void AddTask(const CTask& task);
    //! The level's copy of the task of that object; null when the object belongs to no task.
    CTask* GetTask(const std::string& objectName);
    //! The object belongs to a task (also after it has been found).
    bool IsTaskObject(const std::string& objectName) const;
    bool HasTask(const CTask& task) const;
    //! A task with that singular text exists.
    bool HasTask(const std::string& singularText) const;
    //! Some task still has an object to find.
    bool HasTaskObjects() const;
    //! Every task added, completed ones too.
    int GetNTasks() const;
    //! The tasks in the order added.
    const std::list<CTask>& GetTasks() const { return m_tasks; }
    //! For every task, the current player's game state loses the record prefix + "TaskIsActive" with the value
    //! "<level>(<singular text>)". Without a current player nothing is written.
    void RemoveTasksActiveStates(const std::string& prefix);

    // ---- The found-object flight ----
    //! The object was found: it pulses and flies to its task's line on the panel. Raises "OnLastItemFound" when
    //! no task object remains. An object of no task, or one found already (flying or fading), is logged and left
    //! alone.
    void OnObjectFound(CGameObject* object);
    //! Raises "OnAllItemsFound" when no task object remains and nothing flies.
    void CheckAllItemsFound();
    //! Flights started and not yet arrived.
    int GetObjectsInFlight() const { return m_objectsInFlight; }
    //! The found objects still flying to the panel, in the order found.
    std::vector<CGameObject*> GetFlyingObjects() const;
    //! The object has been found and is still with the level: flying to the panel or fading there.
    bool IsObjectFound(const CGameObject* object) const;

private:
    //! The pause veils the level opened that have not finished: each reports its finish and its deletion here,
    //! so that the level can silence the ones still open when it goes before them.
    class CPauseVeils : public CScreenExDelegate
    {
    public:
        void Add(CScreenEx* veil);
        //! Every open veil stops reporting and is destroyed before it can answer.
        void DestroyAll();
        //! A closing veil stays listed until it is deleted: the key that closed it must not open the next one.
        void ScreenDidFinish(CScreenEx*) override {}
        void RemoveScreen(CScreenEx* veil) override { m_open.erase(veil); }
        bool IsEmpty() const { return m_open.empty(); }

    private:
        std::set<CScreenEx*> m_open; //!< not owned
    };

    //! A found object on its way to the panel, then fading there. The name is the one it had when it was found:
    //! the task's bookkeeping ends under it whatever a script renames the object to meanwhile.
    struct SFoundObject
    {
        TarnFramework::CEntityRef<CGameObject> object;
        std::string name;
        TarnFramework::CEntityRef<CParticleSystemEntity> tail; //!< from the start of the flight proper
        bool arrived = false;                                  //!< fading on the panel
    };
    using FoundObject = std::shared_ptr<SFoundObject>;

    //! Stops the flying object with its tail, or sets both going again.
    static void SetFlightGoing(const SFoundObject& found, bool going);
    void StartFlight(CGameObject* object, const CTask& task);
    void AttachTail(const FoundObject& found);
    //! The found object reached the panel: the task's line is updated, the tail released, the object fades and is
    //! destroyed 0.3 s later; "OnObjectReachPanel", and "OnAllItemsFound" when nothing remains or flies. A
    //! deleted object's flight ends here without it.
    void OnObjectAddToPanel(const FoundObject& found);
    //! Destroys the arrived object (deleted by the entity manager's next update) and forgets it.
    void DestroyArrived(const FoundObject& found);
    //! Destroys every found object that is still there, with its tail, and forgets them all.
    void DestroyFoundObjects();
    //! The object is gone (deleted, or flagged for deletion): the record is only kept for its bookkeeping.
    static bool IsGone(const SFoundObject& found);

    TarnFramework::CEntityRef<CPlayField> m_playField; //!< a child of the level, owned by the entity manager
    TarnFramework::CEntityRef<CPanel> m_panel;
    TarnFramework::CEntityRef<CInventory> m_inventory;
    std::list<CTask> m_tasks;
    std::map<std::string, std::list<CTask>::iterator> m_objectTasks; //!< object name to its task
    std::list<FoundObject> m_foundObjects; //!< found, flying or fading, in the order found
    int m_objectsInFlight;
    CLevelScriptObject m_script;
    bool m_scriptFailed;
    CPauseVeils m_pauseVeils;
};

//! The script function "load_level": a new level screen (see its constructor), made the current screen, then
//! "OnLoaded". A level whose script failed is logged, destroyed without becoming current, and null (nil in script)
//! comes back, so that the script can go on elsewhere (the demo returns to its menu).
CLevelScreen* LoadLevel(const std::string& levelName, const std::string& scriptFile);
