/*
 * Turns what the mouse does over a level's scene into callbacks of the level's script object, and
 * keeps the scene's game objects by name and in creation order. Each Update first finds the object
 * under the mouse (none while the panel or inventory has it), raises the enter and leave
 * callbacks, then "OnUpdate", then the left button's press and release, and last advances the play
 * field's timer unless it is paused. Objects come in through CreateObject and leave through
 * DetachObject, DeleteObject, OnObjectFound, or ForgetObject when destroyed elsewhere; m_objects
 * and m_objectsByName are always changed together, so each name maps to its own list entry. The
 * held tool, the hint and the set of ignored names decide which object a click reaches and which
 * callback it raises.
 */
#include "src/Screens/Level/PlayField/CPlayField.h"

#include "src/Screens/Level/CInventory.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/CPanel.h"
#include "src/Screens/Level/CTask.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "src/Screens/Level/PlayField/Hint.h"
#include "src/Screens/Level/ActionName.h"

#include "src/Base/GameManager/CGameManager.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CConsole.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CEngine.h"
#include "framework/tarn/CSoundEntity.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "framework/services/MousePosition.h"
#include "framework/services/ScriptBinding.h"

#include <algorithm>

namespace
{

// Passed to Input_KeyDown and Input_KeyUp to read the left button.
constexpr int kLeftButton = 1;
// Set by the constructor; the destructor clears it only while it still names that play field.
const char* const kGlobalName = "play_field";

// Process-wide and off at start; read only by RaiseObjectMouseEnter.
bool s_trackObjectUnderMouse = false;

//! The mouse position of this frame as the engine owner took it; the engine's own without an engine owner.
oakVector CurrentMousePosition()
{
    // The engine's reading wins whenever an engine instance exists; GetMousePos is used only
    // without one.
    if (const TarnFramework::CEngine* engine = TarnFramework::CEngine::GetInstance())
        return oakVector(engine->GetMouseX(), engine->GetMouseY());
    const Bellwright::Point position = Bellwright::GetMousePos();
    return oakVector(position.x, position.y);
}

//! Calls Stop or Go on every direct child that is a sound entity (on a copy: a child may detach meanwhile).
void SetChildSoundsGoing(const std::list<TarnFramework::CEntity*>& children, bool going)
{
    // Go or Stop on a child may detach it from m_children, which would break a loop over the list
    // itself.
    const std::list<TarnFramework::CEntity*> copy = children;
    for (TarnFramework::CEntity* child : copy)
    {
        // Children that are not sound entities are left as they are.
        if (!dynamic_cast<Bellwright::CSoundEntity*>(child))
            continue;
        if (going)
            child->Go();
        else
            child->Stop();
    }
}

//! The names that the script function "GetAdditionalHintObjects" appends ("push_back") to the list of strings it
//! is given, in list order; what it appended before failing counts too. The list belongs to the script value, so a
//! script that keeps it beyond the call keeps a list that lives as long as it does.
std::vector<std::string> AdditionalHintObjects()
{
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    const luabind::object list(scripts->GetState(), std::vector<std::string>());
    scripts->CallFunction<void>("GetAdditionalHintObjects", list);
    // Reading the value back after the call picks up whatever the script pushed, even if the call
    // failed part way.
    return luabind::object_cast<std::vector<std::string>>(list);
}

} // namespace

// With no level screen, or one deleted since (the reference is then empty), the callback is
// dropped without a log.
template <class... Args> void CPlayField::Raise(const char* callback, const Args&... args)
{
    if (m_levelScreen)
        m_levelScreen->GetScriptObject().Call(callback, args...);
}

CPlayField::CPlayField(CLevelScreen* level)
    : m_levelScreen(level), m_objectUnderMouse(nullptr), m_hint(nullptr), m_lastHintObject(nullptr)
{
    TarnFramework::AddToEntityManager(this);
    // Overwrites the global of any earlier play field, so scripts always see the newest one.
    Bellwright::CScriptManager::Instance()->SetGlobal(kGlobalName, this);
    m_hint = new Hint();
    m_hint->Hide();
    // A child of the play field; z 120 puts it in front of the objects.
    m_hint->AttachTo(this);
    m_hint->SetZ(120.0f);
}

CPlayField::~CPlayField()
{
    if (CGameManager* manager = Bellwright::CSingleton<CGameManager>::Find())
        manager->SavePlayers();
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    const luabind::object global = luabind::globals(L)[kGlobalName];
    // The nothrow cast yields nothing when the global is nil or holds something else, so a newer
    // play field keeps "play_field".
    const boost::optional<CPlayField*> named = luabind::object_cast_nothrow<CPlayField*>(global);
    if (named && *named == this)
        luabind::globals(L)[kGlobalName] = luabind::nil;
    // The objects outlive the play field; clearing their back pointer keeps an object destroyed
    // later from reaching back into this one.
    for (CGameObject* object : m_objects)
        object->m_playField = nullptr;
}

void CPlayField::Update(float dt)
{
    // Done first, so the clicks of this frame and "OnUpdate" see the object under the mouse now.
    UpdateObjectUnderMouse();
    if (m_objectUnderMouse)
        Raise("OnObjectMouseEnter", m_objectUnderMouse.Get());
    Raise("OnUpdate", dt);
    CEngineReference oak;
    // Without an engine no clicks are read. A press and a release in one frame are handled press
    // first.
    if (oak && oak->Input_KeyDown(kLeftButton))
        OnMouseButton(true);
    if (oak && oak->Input_KeyUp(kLeftButton))
        OnMouseButton(false);
    if (!m_timer.m_paused)
        m_timer.Update(dt);
}

void CPlayField::Render() {}

void CPlayField::Stop()
{
    CEntity::Stop();
    SetChildSoundsGoing(m_children, false);
}

void CPlayField::Go()
{
    CEntity::Go();
    SetChildSoundsGoing(m_children, true);
}

void CPlayField::OnFocusGained() {}

void CPlayField::OnFocusLost() {}

void CPlayField::OnMouseButton(bool down)
{
    if (!down)
    {
        // Raised even with nothing under the mouse, with a null object.
        Raise("OnObjectMouseUp", m_objectUnderMouse.Get());
        return;
    }
    CGameObject* object = m_objectUnderMouse.Get();
    if (!object)
        return;
    // Clicking the object the hint points at bursts the hint at once.
    if (m_lastHintObject == object && m_hint)
        m_hint->Finish();
    // A held tool is applied even while the play field is paused; a plain click is reported only
    // while it is not.
    if (!m_heldTool.empty())
        Raise("OnToolApply", m_heldTool, object);
    else if (!IsPaused())
        Raise("OnObjectMouseDown", object);
}

void CPlayField::OnMouseOver(bool) {}

void CPlayField::OnRightMouseButton(bool) {}

// ---- Objects ----

CGameObject* CPlayField::CreateObject(const std::string& name, Bellwright::CAnimation* animation, float x, float y,
                                      float z, float angleDegrees, float scaleX, float scaleY)
{
    const auto existing = m_objectsByName.find(name);
    if (existing != m_objectsByName.end())
    {
        CGameLog::Instance()->Error("Trying to create object with dublicating name, \t\t\t\t\t\t reference to existing "
                                    "object returned instead - " +
                                    name);
        // The object would have owned the animation; no one else will, unless another object owns it already.
        if (!CGameObject::IsAnimationOwned(animation))
            delete animation;
        // The existing object is returned as it is: the given position, angle and scales are not
        // applied.
        return *existing->second;
    }
    // Degrees to radians: 90 gives about 1.5708.
    const auto angle = static_cast<float>(angleDegrees * 3.1415927410125732 / 180.0);
    auto* object = new CGameObject(name, animation, x, y, z, angle, scaleX, scaleY);
    if (m_levelScreen)
        m_levelScreen->RegisterObject(object);
    object->AttachTo(this);
    object->m_playField = this;
    // The map keeps the list entry of the new object; list entries stay valid while others are
    // inserted or erased, so the map never needs fixing up.
    m_objectsByName.emplace(name, m_objects.insert(m_objects.end(), object));
    return object;
}

bool CPlayField::HasObject(const std::string& name) const
{
    return m_objectsByName.count(name) != 0;
}

CGameObject* CPlayField::GetObject(const std::string& name) const
{
    const auto entry = m_objectsByName.find(name);
    if (entry == m_objectsByName.end())
    {
        CGameLog::Instance()->Error("Failed to find object \"" + name + "\" in the play field");
        return nullptr;
    }
    return *entry->second;
}

void CPlayField::DeleteObject(const std::string& name)
{
    // An unknown name is logged here and the call ends.
    CGameObject* object = GetObject(name);
    if (!object)
        return;
    // Taken off the field first, so "OnObjectMouseLeave" reaches the object while it still lives.
    DetachObject(name);
    object->Destroy();
}

void CPlayField::DetachObject(const std::string& name)
{
    CGameObject* object = GetObject(name);
    if (!object)
        return;
    // The object leaves the mouse's attention before the field, so the script sees it still held.
    if (m_objectUnderMouse == object)
    {
        Raise("OnObjectMouseLeave", object);
        // Checked again because the callback may have pointed m_objectUnderMouse elsewhere.
        if (m_objectUnderMouse == object)
            m_objectUnderMouse.Reset();
    }
    // The callback may have taken the object off the field already.
    const auto entry = m_objectsByName.find(name);
    // Compared by identity: the callback may have detached the object, or deleted it and made
    // another of the same name.
    if (entry == m_objectsByName.end() || *entry->second != object)
        return;
    if (m_levelScreen)
        m_levelScreen->UnregisterObject(object);
    object->Detach();
    object->m_playField = nullptr;
    // The list entry goes first, while the map entry that leads to it is still at hand.
    m_objects.erase(entry->second);
    m_objectsByName.erase(entry);
}

void CPlayField::ForgetObject(CGameObject* object)
{
    const auto listed = FindListed(object);
    if (listed == m_objects.end())
        return;
    // Searched by list entry, not by name, because the object's name may no longer match its key.
    for (auto entry = m_objectsByName.begin(); entry != m_objectsByName.end(); ++entry)
    {
        if (entry->second == listed)
        {
            m_objectsByName.erase(entry);
            break;
        }
    }
    // The map entry is gone before this erase, so the map never holds a dangling list entry.
    m_objects.erase(listed);
}

std::list<CGameObject*>::iterator CPlayField::FindListed(const CGameObject* object)
{
    // The usual case: the object still has the name it was created under.
    const auto named = m_objectsByName.find(object->GetName());
    if (named != m_objectsByName.end() && *named->second == object)
        return named->second;
    // A renamed object is found by a linear search of the list.
    return std::find(m_objects.begin(), m_objects.end(), object);
}

CGameObject* CPlayField::FindObjectByPos(oakVector point) const
{
    return FindGameObjectAt(point, m_objects, m_ignoredNames);
}

// ---- The mouse ----

void CPlayField::UpdateObjectUnderMouse()
{
    const oakVector position = CurrentMousePosition();
    // Raised every frame with the previous and current positions, even when the mouse has not
    // moved.
    Raise("OnMouseMove", m_lastMousePos, position);
    CGameObject* previous = m_objectUnderMouse.Get();
    // While the panel or inventory has the mouse, no field object is under it, so the one held
    // before gets "OnObjectMouseLeave".
    CGameObject* current = IsMouseHeldElsewhere() ? nullptr : FindObjectByPos(position);
    m_objectUnderMouse = current;
    // A change from one object to another raises the leave of the old one before the enter of the
    // new one; the same object as before raises neither.
    if (previous && previous != current)
    {
        Raise("OnObjectMouseLeave", previous);
        if (current)
            RaiseObjectMouseEnter(current);
    }
    else if (!previous && current)
    {
        RaiseObjectMouseEnter(current);
    }
    m_lastMousePos = position;
}

bool CPlayField::IsMouseHeldElsewhere() const
{
    if (!m_levelScreen)
        return false;
    const CPanel* panel = m_levelScreen->GetPanel();
    if (panel && panel->GetObjectUnderMouse())
        return true;
    const CInventory* inventory = m_levelScreen->GetInventory();
    const CGameObject* tool = inventory ? inventory->GetObjectUnderMouse() : nullptr;
    // An inventory tool counts only when nothing is held or it is the held tool: holding "key"
    // with the mouse over "rope" leaves the play field searching.
    return tool && (m_heldTool.empty() || tool->GetName() == m_heldTool);
}

void CPlayField::RaiseObjectMouseEnter(CGameObject* object)
{
    if (s_trackObjectUnderMouse)
        Bellwright::ConsoleLog("Obj under mouse:" + object->GetName());
    Raise("OnObjectMouseEnter", object);
}

// ---- Found objects ----

void CPlayField::OnObjectFound(CGameObject* object)
{
    if (!object)
    {
        CGameLog::Instance()->Error("Failed to take a found object off the play field: no object given");
        return;
    }
    // The level screen decides whether the object was found already; without a level screen
    // nothing is refused.
    if (m_levelScreen && m_levelScreen->IsObjectFound(object))
    {
        CGameLog::Instance()->Error("OnObjectFound refused for object \"" + object->GetName() +
                                    "\": it was found already");
        return;
    }
    Raise("OnObjectMouseLeave", object);
    Raise("OnObjectFound", object);
    // The name is taken before the level screen handles the object, and the object leaves the
    // field by that name.
    const std::string name = object->GetName();
    if (m_levelScreen)
        m_levelScreen->OnObjectFound(object);
    DetachObject(name);
}

// ---- Tools ----

void CPlayField::SetTool(const std::string& name)
{
    CInventory* inventory = m_levelScreen ? m_levelScreen->GetInventory() : nullptr;
    // The empty name puts the held tool back: it goes down the layer it went up when taken, but
    // only when the inventory still knows the tool. The held name is cleared either way.
    if (name.empty())
    {
        CGameObject* tool =
            inventory && !m_heldTool.empty() && inventory->IsTool(m_heldTool) ? inventory->GetToolObject(m_heldTool)
                                                                               : nullptr;
        if (tool)
            tool->SetLayer(tool->GetLayer() - 1.0f);
        m_heldTool.clear();
        return;
    }
    CGameObject* tool = inventory && inventory->IsTool(name) ? inventory->GetToolObject(name) : nullptr;
    if (!tool)
    {
        CGameLog::Instance()->Error("Failed to take tool \"" + name + "\": the inventory holds no such tool");
        return;
    }
    // One layer up, so the tool draws over the scene while carried.
    tool->SetLayer(tool->GetLayer() + 1.0f);
    m_heldTool = name;
    // Detached from its parent so that the script can move it freely.
    tool->Detach();
    Raise("OnSetTool", name);
}

void CPlayField::OnToolFound(const std::string& name, CGameObject* tool, CGameObject* icon)
{
    CInventory* inventory = m_levelScreen ? m_levelScreen->GetInventory() : nullptr;
    // The log names whichever of the two is missing.
    if (!inventory || !tool)
    {
        CGameLog::Instance()->Error("Failed to put tool \"" + name + "\" into the inventory: " +
                                    (tool ? "the level has no inventory" : "no tool object given"));
        return;
    }
    inventory->AddTool(name, CInventory::ToolInfo(tool, icon));
    inventory->MoveToolToFreeSlot(name, 0.0f);
    // With a script object the callback is raised at once.
    if (!m_levelScreen->GetScriptObject().IsEmpty())
    {
        Raise("OnToolFound", tool);
        return;
    }
    // A reference rather than a pointer, so the deferred call can tell whether the tool was
    // deleted meanwhile.
    const TarnFramework::CEntityRef<CGameObject> found(tool);
    // Delay 0: raised on a later update of the timer, which runs only while the play field updates
    // and its timer is not paused.
    m_timer.Add(
        [this, found, name]
        {
            if (found)
                Raise("OnToolFound", found.Get());
            else
                CGameLog::Instance()->Warning("Tool \"" + name + "\" was deleted before \"OnToolFound\": not raised");
        },
        0.0f, OAK_ACTION_NAME());
}

// ---- The hint ----

std::vector<CGameObject*> CPlayField::HintCandidates()
{
    std::vector<CGameObject*> candidates;
    for (CGameObject* object : m_objects)
    {
        // An object faded by its parent: opacity 1 under a parent at opacity 0 gives screen
        // opacity 0 and is left out.
        const bool fadedByParent = object->GetOpacity() > 0.0f && object->GetScrOpacity() == 0.0f;
        if (m_levelScreen && m_levelScreen->IsTaskObject(object->GetName()) && object->IsVisible() && !fadedByParent)
            candidates.push_back(object);
    }
    const std::vector<std::string> listed = AdditionalHintObjects();
    if (listed.empty())
        return candidates;
    // Creation order is kept (never the order of addresses), so that a seeded game chooses the same hint.
    candidates.erase(
        std::remove_if(candidates.begin(), candidates.end(),
                       [&listed](const CGameObject* object)
                       { return std::find(listed.begin(), listed.end(), object->GetName()) != listed.end(); }),
        candidates.end());
    // Only when every task object was excluded do the script's own names become the candidates.
    if (!candidates.empty())
        return candidates;
    // In the script's order; names missing from the field are logged and skipped.
    for (const std::string& name : listed)
    {
        if (HasObject(name))
            candidates.push_back(GetObject(name));
        else
            CGameLog::Instance()->Warning("Hint object \"" + name +
                                          "\" named by GetAdditionalHintObjects is not "
                                          "in the play field: skipped");
    }
    return candidates;
}

void CPlayField::ShowHint()
{
    std::vector<CGameObject*> candidates = HintCandidates();
    if (candidates.empty())
        return;
    CGameObject* chosen = candidates.front();
    if (candidates.size() > 1)
    {
        CEngineReference oak;
        // An index from 0 to the last candidate; without an engine the first candidate is taken.
        chosen = candidates[oak ? oak->Random_Int(0, static_cast<int>(candidates.size()) - 1) : 0];
        // A repeat of the last target is removed and drawn again among the rest: with A and B and
        // A last, drawing A gives B.
        if (m_lastHintObject == chosen)
        {
            candidates.erase(std::find(candidates.begin(), candidates.end(), chosen));
            chosen = candidates[oak ? oak->Random_Int(0, static_cast<int>(candidates.size()) - 1) : 0];
        }
    }
    m_lastHintObject = chosen;
    if (m_hint)
        m_hint->ShowAt(chosen);
    if (const TarnFramework::CEngine* engine = TarnFramework::CEngine::GetInstance())
    {
        if (TarnFramework::CAudioManager* audio = engine->GetAudioManager())
            audio->PlaySound("hint", false);
    }
}

// ---- The object search ----

void CPlayField::IgnoreOnTestPoint(const std::string& name)
{
    m_ignoredNames.insert(name);
}

void CPlayField::DoNotIgnoreOnTestPoint(const std::string& name)
{
    m_ignoredNames.erase(name);
}

// Only the objects still to find are named; found ones are left as they are.
void IgnoreTaskObjectsOnTestPoint(CPlayField* field, CTask task)
{
    for (const std::string& name : task.GetRemainingObjects())
        field->IgnoreOnTestPoint(name);
}

void DoNotIgnoreTaskObjectsOnTestPoint(CPlayField* field, CTask task)
{
    for (const std::string& name : task.GetRemainingObjects())
        field->DoNotIgnoreOnTestPoint(name);
}

bool GetTrackObjectUnderMouse()
{
    return s_trackObjectUnderMouse;
}

void SetTrackObjectUnderMouse(bool track)
{
    s_trackObjectUnderMouse = track;
}
