#pragma once

#include "src/Base/Timer/Timer.h"

#include "framework/tarn/CEntity.h"
#include "framework/tarn/CEntityRef.h"

#include "engine/oakVector.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

class CGameObject;
class CLevelScreen;
class Hint;
class CTask;

namespace Bellwright
{
class CAnimation;
}

//! The painted scene of one level, in which the player hunts objects with the mouse. It owns the names and the
//! creation order of the level's game objects, finds the object under the mouse every frame and turns what the
//! mouse does into callbacks of the level's script object ("OnMouseMove", "OnObjectMouseEnter",
//! "OnObjectMouseLeave", "OnUpdate", "OnObjectMouseDown", "OnObjectMouseUp", "OnToolApply", "OnObjectFound"); it
//! hands found objects to the level screen and keeps the name of the held tool and
//! a timer of its own for the level script. Scripts reach the last play field built as the global "play_field".
class CPlayField : public TarnFramework::CEntity
{
public:
    //! Joins the entity manager and becomes "play_field". level (not owned) may be null.
    explicit CPlayField(CLevelScreen* level);
    //! Saves the players; clears "play_field" while it names this play field. The objects stay with the entity
    //! manager.
    ~CPlayField() override;

    //! The object under the mouse with its enter and leave callbacks, "OnUpdate", the left button, the timer.
    void Update(float dt) override;
    //! Draws nothing: the objects draw themselves.
    void Render() override;
    //! Stops the play field and the sound entities among its children.
    void Stop() override;
    void Go() override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    //! The left button went down (press) or up over the play field.
    virtual void OnMouseButton(bool down);
    virtual void OnMouseOver(bool inside);
    virtual void OnRightMouseButton(bool down);

    //! A new object of the scene (it takes animation over), angle in degrees, registered with the level's object
    //! map and attached to the play field. A name in use is logged and its object returned unchanged.
    CGameObject* CreateObject(const std::string& name, Bellwright::CAnimation* animation, float x, float y, float z,
                              float angleDegrees, float scaleX, float scaleY);
    bool HasObject(const std::string& name) const;
    //! The object of that name; null (logged) when the play field has none.
    CGameObject* GetObject(const std::string& name) const;
    //! DetachObject, then the object is destroyed. An unknown name is logged and changes nothing.
    void DeleteObject(const std::string& name);
    //! Takes the object off the field without destroying it ("OnObjectMouseLeave" first when it is under the
    //! mouse). An unknown name is logged and changes nothing.
    void DetachObject(const std::string& name);
    //! The topmost object under the screen point (see FindGameObjectAt) whose name is not ignored; null for none.
    CGameObject* FindObjectByPos(oakVector point) const;
    //! Finds the object under the mouse now and raises the enter and leave callbacks of the change.
    void UpdateObjectUnderMouse();
    CGameObject* GetObjectUnderMouse() const { return m_objectUnderMouse.Get(); }
    CLevelScreen* GetLevelScreen() const { return m_levelScreen.Get(); }

    //! The name of the tool the player holds; empty when none.
    const std::string& GetTool() const { return m_heldTool; }
    //! The player takes the inventory's tool of that name (raised by a layer and detached, so that the script can
    //! carry it, then "OnSetTool"), or puts the held tool back with the empty name (lowered again). A name the
    //! inventory does not hold is logged and changes nothing; the empty name with nothing held is harmless.
    void SetTool(const std::string& name);
    //! The player picked up a tool: the inventory takes it (and its icon, null for none) into its first free slot
    //! at once, then "OnToolFound" (deferred to the play field's timer while the level has no script object).
    void OnToolFound(const std::string& name, CGameObject* tool, CGameObject* icon);

    //! Points the hint at a task object still in the scene (the script function "GetAdditionalHintObjects" may
    //! exclude objects or name others), avoiding the last target when another one qualifies, and plays "hint".
    void ShowHint();
    Hint* GetHint() const { return m_hint.Get(); }

    //! The level script accepted a click on object: "OnObjectMouseLeave", "OnObjectFound", the flight to the panel,
    //! and the object leaves the field. An object found already (flying to the panel or fading there) is refused
    //! with an error in the game log.
    void OnObjectFound(CGameObject* object);

    //! The object search skips objects of that name.
    void IgnoreOnTestPoint(const std::string& name);
    void DoNotIgnoreOnTestPoint(const std::string& name);

    //! The play field's own timer: it runs while the play field updates.
    Timer& GetTimer() { return m_timer; }
    //! The objects in creation order.
    const std::list<CGameObject*>& GetObjects() const { return m_objects; }

private:
    friend class CGameObject;

    //! A held object is being deleted (destroyed by someone else than the play field): it leaves the play field
    //! without callbacks, found by identity, as a script may have renamed it.
    void ForgetObject(CGameObject* object);
    //! The entry of the list that holds object; the list's end when none does.
    std::list<CGameObject*>::iterator FindListed(const CGameObject* object);
    //! The objects a hint may point at, in creation order.
    std::vector<CGameObject*> HintCandidates();
    //! Raises a callback on the level's script object, when there is one.
    template <class... Args> void Raise(const char* callback, const Args&... args);
    //! The panel or the inventory has the mouse.
    bool IsMouseHeldElsewhere() const;
    void RaiseObjectMouseEnter(CGameObject* object);

    std::list<CGameObject*> m_objects; //!< not owned; creation order
    std::map<std::string, std::list<CGameObject*>::iterator> m_objectsByName;
    TarnFramework::CEntityRef<CLevelScreen> m_levelScreen; //!< empty without a level or once it is deleted
    TarnFramework::CEntityRef<CGameObject> m_objectUnderMouse; //!< empty when none
    oakVector m_lastMousePos;                                  //!< of the previous update
    std::string m_heldTool;                                    //!< empty when no tool is held
    TarnFramework::CEntityRef<Hint> m_hint;                    //!< a child of the play field
    TarnFramework::CEntityRef<const CGameObject> m_lastHintObject; //!< empty before the first hint
    std::set<std::string> m_ignoredNames;
    Timer m_timer;
};

//! The play field ignores, or no longer ignores, every object that the task still has to find.
void IgnoreTaskObjectsOnTestPoint(CPlayField* field, CTask task);
void DoNotIgnoreTaskObjectsOnTestPoint(CPlayField* field, CTask task);

//! The process-wide flag of the script functions "GetTrackObjectUnderMouse" and "SetTrackObjectUnderMouse": while
//! set, every object coming under the mouse is named in the console.
bool GetTrackObjectUnderMouse();
void SetTrackObjectUnderMouse(bool track);
