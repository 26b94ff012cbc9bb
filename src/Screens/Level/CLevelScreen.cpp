/*
 * Runs one playable level: the constructor builds the inventory, panel and play field as child
 * entities and runs the level's script, and every script callback goes through m_script. Focus
 * changes stop or restart the children, the level's timer and every unarrived flight together.
 * Tasks live in a list whose iterators m_objectTasks keeps, so each object name leads to one task.
 * A found object passes through timer steps on the level's own timer: StartFlight keys the pulse
 * and path, AttachTail adds the tail at 1.1 s, OnObjectAddToPanel ends the flight at 1.85 s, and
 * DestroyArrived follows 0.3 s later. Each step holds the shared record, so it still works after
 * the record leaves m_foundObjects.
 */
#include "src/Screens/Level/CLevelScreen.h"

#include "src/Screens/Level/ActionName.h"
#include "src/Screens/Level/CInventory.h"
#include "src/Screens/Level/CPanel.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "src/Screens/Level/PlayField/CPlayField.h"

#include "src/Screens/CMenuScreen.h"
#include "src/Screens/CPauseScreen.h"

#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/SPlayer.h"

#include "game/entities/CParticleSystemEntity.h"

#include "framework/bellwright/CSingleton.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CAnimationEffector.h"
#include "framework/tarn/EntityGeometry.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "framework/services/CScriptManager.h"

#include <iterator>

namespace
{

constexpr int kKeyF10 = 0x79;
const char* const kExitMenuName = "MenuScreen";
constexpr float kExitMenuOpacity = 0.2f;
constexpr float kPulseEnd = 1.1f; //!< seconds after the click: the object starts its flight
constexpr float kArrival = 1.85f; //!< the object reaches the panel
constexpr float kFadeTime = 0.3f; //!< from the arrival to the object's destruction
// The spline is sampled into this many position keys over the 0.75 s (kArrival - kPulseEnd) of the
// flight proper.
constexpr int kFlightSteps = 20;
// The largest offset, either way, of the random control points from the start and the target.
constexpr float kPathSpread = 256.0f;
const char* const kTailFile = "data/ParticleSystem/ObjectMoveTail.psi";
const char* const kTailSprite = "ZoneHighlightParticle";

// Callers treat a null result as no game manager and skip or log the work.
CGameManager* GameManager()
{
    return Bellwright::CSingleton<CGameManager>::Find();
}

//! A new key-framed effector attached to entity and handed to the entity manager.
TarnFramework::CAnimationEffector* NewEffector(TarnFramework::CEntity* entity)
{
    // Callers set its keys first, then pass it to AddToEntityManager, then call Play.
    auto* effector = new TarnFramework::CAnimationEffector();
    effector->AttachTo(entity);
    return effector;
}

} // namespace

CLevelScreen::CLevelScreen(const std::string& levelName, const std::string& scriptFile)
    : CGameScreen(levelName), m_playField(nullptr), m_panel(nullptr), m_inventory(nullptr), m_objectsInFlight(0),
      m_scriptFailed(false)
{
    // All three parts exist before RunFile below, so the level's script can reach them while it
    // runs.
    m_inventory = new CInventory(this);
    m_inventory->AttachTo(this);
    m_panel = new CPanel(this);
    m_panel->AttachTo(this);
    m_playField = new CPlayField(this);
    m_playField->SetName(scriptFile);
    m_playField->AttachTo(this);

    const bool ran = Bellwright::CScriptManager::Instance()->RunFile(scriptFile);
    // CreateByLevelFunction is called even when the file failed to run. Either failure marks the
    // level failed, and LoadLevel checks that afterwards.
    m_scriptFailed = !m_script.CreateByLevelFunction(levelName) || !ran;
    m_panel->FillTaskList();
    if (CGameManager* manager = GameManager())
        manager->SavePlayers();
}

CLevelScreen::~CLevelScreen()
{
    // The script hears OnDestroy while its object still exists; after Release no callback can
    // reach it.
    m_script.Call("OnDestroy");
    m_script.Release();
    // An open veil would tell this level its answer when it closes.
    m_pauseVeils.DestroyAll();
    // Found objects are off the level's tree: they would outlive it, their tails still burning.
    DestroyFoundObjects();
    m_objectTasks.clear();
    m_tasks.clear();
}

void CLevelScreen::Update(float dt)
{
    CScreenEx::Update(dt);
    CEngineReference oak;
    // The key first: the setting is read from the ini file.
    if (oak && oak->Input_KeyDown(kKeyF10) && oak->Ini_GetInt("System", "CheatsEnabled", 0) != 0)
        m_script.Call("OnAllItemsFound");
}

void CLevelScreen::Render() {}

void CLevelScreen::OnFocusGained()
{
    CScreenEntity::OnFocusGained();
    // The timer resumes the pending AttachTail, arrival and destruction calls of every flight.
    GetTimer().m_paused = false;
    // A part is null once a script has deleted it, hence the check.
    for (TarnFramework::CEntity* part : {static_cast<TarnFramework::CEntity*>(GetPlayField()),
                                         static_cast<TarnFramework::CEntity*>(GetPanel()),
                                         static_cast<TarnFramework::CEntity*>(GetInventory())})
    {
        if (part)
            part->Go();
    }
    for (const FoundObject& found : m_foundObjects)
        SetFlightGoing(*found, true);
}

void CLevelScreen::OnFocusLost()
{
    // The panel and inventory first forget their own focus state, then stop.
    if (m_playField)
        m_playField->Stop();
    if (m_panel)
    {
        m_panel->OnFocusLost();
        m_panel->Stop();
    }
    if (m_inventory)
    {
        m_inventory->OnFocusLost();
        m_inventory->Stop();
    }
    for (const FoundObject& found : m_foundObjects)
        SetFlightGoing(*found, false);
    // With the timer paused, no flight step fires while the level is out of focus. This is the
    // mirror of OnFocusGained.
    GetTimer().m_paused = true;
    CScreenEntity::OnFocusLost();
}

void CLevelScreen::SetFlightGoing(const SFoundObject& found, bool going)
{
    // An object fading on the panel is left running; only its destruction, which is on the paused
    // timer, waits.
    if (found.arrived)
        return;
    // The tail is no child of the object: it is frozen with the flight, or its particles would drift on.
    for (TarnFramework::CEntity* entity : {static_cast<TarnFramework::CEntity*>(found.object.Get()),
                                           static_cast<TarnFramework::CEntity*>(found.tail.Get())})
    {
        if (entity && going)
            entity->Go();
        else if (entity)
            entity->Stop();
    }
}

void CLevelScreen::ButtonPress(const std::string& name)
{
    // Every name except "Pause" goes straight to the script.
    if (name != "Pause")
    {
        m_script.Call("OnButtonPress", name);
        return;
    }
    // A veil that is shown or fading out takes the press itself (Escape both opens and closes one).
    if (!m_pauseVeils.IsEmpty())
        return;
    // Add makes m_pauseVeils the veil's delegate, so IsEmpty stays false until the veil reports
    // its deletion.
    auto* veil = new CPauseScreen(this);
    veil->SetLayer(50000.0f);
    m_pauseVeils.Add(veil);
}

void CLevelScreen::OnButtonPressed(const std::string& name)
{
    // A press and a pressed button lead to the same handling.
    ButtonPress(name);
}

void CLevelScreen::OnButtonReleased(const std::string&) {}

void CLevelScreen::OnButtonMouseEnter(const std::string&) {}

void CLevelScreen::OnButtonMouseLeave(const std::string&) {}

// The value is not used; only the answer text matters.
void CLevelScreen::OnQuestionAnswer2(const std::string& answer, std::int32_t)
{
    if (answer == "Resume")
        Go();
}

void CLevelScreen::CPauseVeils::Add(CScreenEx* veil)
{
    // Through this delegate the veil later calls RemoveScreen, which drops it from m_open.
    veil->SetDelegate(this);
    m_open.insert(veil);
}

void CLevelScreen::CPauseVeils::DestroyAll()
{
    for (CScreenEx* veil : m_open)
    {
        // The delegate is cleared before Destroy, so the veil cannot call back into this set
        // during the loop or after the level is gone.
        veil->SetDelegate(nullptr);
        veil->Destroy();
    }
    m_open.clear();
}

void CLevelScreen::Close()
{
    m_script.Call("OnClose");
}

void CLevelScreen::DestroySelf()
{
    // The level is flagged first; its play field is still reachable here for its objects' tails to
    // be reset.
    Destroy();
    if (CPlayField* field = GetPlayField())
    {
        for (CGameObject* object : field->GetObjects())
            object->ResetParticleSystem();
    }
    // Found objects are not in the level's tree. They are hidden at once, then destroyed with
    // their tails below.
    for (const FoundObject& found : m_foundObjects)
    {
        if (CGameObject* object = found->object.Get())
            object->SetOpacity(0.0f);
    }
    DestroyFoundObjects();
}

void CLevelScreen::DestroyFoundObjects()
{
    for (const FoundObject& found : m_foundObjects)
    {
        // The tail is no child of the object, so it is destroyed on its own.
        if (CParticleSystemEntity* tail = found->tail.Get())
            tail->Destroy();
        if (CGameObject* object = found->object.Get())
        {
            object->ResetParticleSystem();
            object->Destroy();
        }
    }
    m_foundObjects.clear();
}

bool CLevelScreen::IsGone(const SFoundObject& found)
{
    // An empty reference or an object flagged for deletion both count as gone.
    return !found.object || !found.object->IsAlive();
}

void CLevelScreen::ExitToMenu()
{
    // The menu appears before the level destroys itself, fading in over the level's last frame
    // from opacity 0.2.
    CMenuScreen* menu = CreateMenuScreen(kExitMenuName);
    menu->ScreenShow();
    menu->SetOpacity(kExitMenuOpacity);
    DestroySelf();
    if (m_playField)
        m_playField->Stop();
}

// ---- Tasks ----

void CLevelScreen::AddTask(const CTask& task)
{
    m_tasks.push_back(task);
    // A std::list iterator stays valid as more tasks are appended, so the map can hold it for the
    // task's lifetime.
    const auto added = std::prev(m_tasks.end());
    for (const std::string& name : task.GetRemainingObjects())
    {
        const auto owner = m_objectTasks.find(name);
        if (owner == m_objectTasks.end())
        {
            m_objectTasks.emplace(name, added);
            continue;
        }
        // A second task would keep the object to find for ever, and the level would never be complete.
        CGameLog::Instance()->Error("Failed to add object \"" + name + "\" to task \"" + task.GetTextSingular() +
                                    "\": it belongs to task \"" + owner->second->GetTextSingular() + "\" already");
        // Only the level's copy loses the object; the task passed in is unchanged.
        added->RemoveObject(name);
    }
}

CTask* CLevelScreen::GetTask(const std::string& objectName)
{
    const auto entry = m_objectTasks.find(objectName);
    return entry != m_objectTasks.end() ? &*entry->second : nullptr;
}

bool CLevelScreen::IsTaskObject(const std::string& objectName) const
{
    return m_objectTasks.count(objectName) != 0;
}

bool CLevelScreen::HasTask(const CTask& task) const
{
    return HasTask(task.GetTextSingular());
}

bool CLevelScreen::HasTask(const std::string& singularText) const
{
    for (const CTask& task : m_tasks)
    {
        if (task.GetTextSingular() == singularText)
            return true;
    }
    return false;
}

bool CLevelScreen::HasTaskObjects() const
{
    // A completed task keeps its place in the list with zero objects left, so it does not count
    // here.
    for (const CTask& task : m_tasks)
    {
        if (task.GetNumberOfObjects() > 0)
            return true;
    }
    return false;
}

int CLevelScreen::GetNTasks() const
{
    return static_cast<int>(m_tasks.size());
}

void CLevelScreen::RemoveTasksActiveStates(const std::string& prefix)
{
    CGameManager* manager = GameManager();
    // A missing manager and a missing current player both end in the same warning.
    SPlayer* player = manager ? manager->GetCurrPlayer() : nullptr;
    if (!player)
    {
        CGameLog::Instance()->Warning("No current player: the active tasks of level \"" + GetName() +
                                      "\" are not removed from any game state");
        return;
    }
    for (const CTask& task : m_tasks)
        player->m_gameState.RemoveState(prefix + "TaskIsActive", GetName() + "(" + task.GetTextSingular() + ")");
}

// ---- The found-object flight ----

void CLevelScreen::OnObjectFound(CGameObject* object)
{
    if (!object)
        return;
    const std::string name = object->GetName();
    // A second click on a flying or fading object is refused before any task bookkeeping changes.
    if (IsObjectFound(object))
    {
        CGameLog::Instance()->Error("Failed to send object \"" + name + "\" to the panel: it was found already");
        return;
    }
    CTask* task = GetTask(name);
    if (!task)
    {
        CGameLog::Instance()->Error("Failed to send object \"" + name + "\" to the panel: it belongs to no task");
        return;
    }
    // The task drops the object before the HasTaskObjects check below, so the last find is seen at
    // the click.
    task->OnObjectFound(name);
    auto found = std::make_shared<SFoundObject>();
    found->object = object;
    found->name = name;
    m_foundObjects.push_back(found);
    StartFlight(object, *task);
    // The shared record is captured by value, so the timer call still has it after the record
    // leaves m_foundObjects.
    GetTimer().Add([this, found] { AttachTail(found); }, kPulseEnd, OAK_ACTION_NAME());
    // The counter goes up here and comes down only in OnObjectAddToPanel, for every flight, gone
    // objects included.
    ++m_objectsInFlight;
    GetTimer().Add([this, found] { OnObjectAddToPanel(found); }, kArrival, OAK_ACTION_NAME());
    // OnLastItemFound comes at the click; OnAllItemsFound waits until the last flight lands.
    if (!HasTaskObjects())
        m_script.Call("OnLastItemFound", name);
}

std::vector<CGameObject*> CLevelScreen::GetFlyingObjects() const
{
    std::vector<CGameObject*> flying;
    for (const FoundObject& found : m_foundObjects)
    {
        if (!found->arrived && found->object)
            flying.push_back(found->object.Get());
    }
    return flying;
}

bool CLevelScreen::IsObjectFound(const CGameObject* object) const
{
    for (const FoundObject& found : m_foundObjects)
    {
        // A null object never matches, even against a record whose object is gone.
        if (object && found->object == object)
            return true;
    }
    return false;
}

void CLevelScreen::StartFlight(CGameObject* object, const CTask& task)
{
    CPanel* panel = GetPanel();
    CGameObject* background = panel ? panel->GetObject("background") : nullptr;
    CGameObject* cornice = panel ? panel->GetObject("cornice") : nullptr;
    // The object takes the panel background's layer and sits 10 above the cornice in z, so it is
    // drawn over the panel during its flight.
    if (background)
        object->SetLayer(background->GetLayer());
    else
        CGameLog::Instance()->Error("Failed to raise a found object to the panel: the panel has no \"background\"");
    if (cornice)
        object->SetZ(cornice->GetScrZ() + 10.0f);
    else
        CGameLog::Instance()->Error("Failed to raise a found object to the panel: the panel has no \"cornice\"");

    TarnFramework::CAnimationEffector* flight = NewEffector(object);
    const float scale = object->GetScale();
    using TarnFramework::CAnimationEffector;
    // Time and scale factor pairs. For scale 2 this gives 2, 3, 2, 3 and 2 between 0 and 1.1 s,
    // then a shrink to 0.6 at 1.85 s.
    const float pulses[][2] = {{0.0f, 1.0f}, {0.3f, 1.5f},      {0.6f, 1.0f},
                               {0.9f, 1.5f}, {kPulseEnd, 1.0f}, {kArrival, 0.3f}};
    for (const auto& key : pulses)
        flight->SetKey(CAnimationEffector::CHANNEL_SCALE, key[0], key[1] * scale);

    const oakVector start(object->GetScrX(), object->GetScrY());
    // Without a panel the target is the start, so the object only wanders about its own place.
    const oakVector target = panel ? panel->GetTaskTextPos(task.GetTextSingular()) : start;
    CEngineReference oak;
    // Without an engine all three offsets are 0.
    const float r1 = oak ? oak->Random_Float(-kPathSpread, kPathSpread) : 0.0f;
    const float r2 = oak ? oak->Random_Float(-kPathSpread, kPathSpread) : 0.0f;
    const float r3 = oak ? oak->Random_Float(-kPathSpread, kPathSpread) : 0.0f;
    // For target (500, 300) and r1 = 50, nearTarget is (550, 100).
    const oakVector nearTarget(target.x + r1, target.y - 200.0f);
    const oakVector nearStart(start.x + r3, start.y + r2);
    // The position keys begin at kPulseEnd, after the pulses, and run for 0.75 s to end at the
    // arrival.
    TarnFramework::MakePositionKeysBySpline(flight, start, nearStart, target, nearTarget, kFlightSteps,
                                            kArrival - kPulseEnd, kPulseEnd);
    TarnFramework::AddToEntityManager(flight);
    flight->Play();
}

void CLevelScreen::AttachTail(const FoundObject& found)
{
    // An object deleted while pulsing gets no tail.
    if (IsGone(*found))
        return;
    found->object->AddParticleSystem(kTailFile, kTailSprite, true);
    // The tail is kept in the record so that it can be released even if the object drops it later.
    found->tail = found->object->GetParticleSystem();
}

void CLevelScreen::OnObjectAddToPanel(const FoundObject& found)
{
    const std::string& name = found->name;
    if (CTask* task = GetTask(name))
    {
        task->OnObjectArrived(name);
        if (CPanel* panel = GetPanel())
            panel->UpdateTaskText(*task);
    }
    CGameLog::Instance()->Debug("Object added to panel: " + name);
    // The count drops even for a gone object, so the completion check below can still fire.
    --m_objectsInFlight;
    if (CParticleSystemEntity* tail = found->tail.Get())
    {
        // The object's own release below covers a tail it still holds; this one it may have forgotten.
        if (!IsGone(*found) && found->object->GetParticleSystem() == tail)
            found->object->ResetParticleSystem();
        else
            tail->Destroy();
    }
    // The record stops holding the tail whichever way it was released.
    found->tail.Reset();

    if (IsGone(*found))
    {
        CGameLog::Instance()->Warning("Found object \"" + name +
                                      "\" was destroyed during its flight: the flight ends without it");
        // A gone object has nothing to fade, so its record is dropped now.
        m_foundObjects.remove(found);
    }
    else
    {
        CGameObject* object = found->object.Get();
        TarnFramework::CAnimationEffector* fade = NewEffector(object);
        // The object fades from its current opacity to 0 over kFadeTime, matching the timer call
        // below.
        fade->SetKey(TarnFramework::CAnimationEffector::CHANNEL_OPACITY, 0.0f, object->GetOpacity());
        fade->SetKey(TarnFramework::CAnimationEffector::CHANNEL_OPACITY, kFadeTime, 0.0f);
        TarnFramework::AddToEntityManager(fade);
        fade->Play();
        // From now on GetFlyingObjects and SetFlightGoing skip this record.
        found->arrived = true;
        GetTimer().Add([this, found] { DestroyArrived(found); }, kFadeTime, OAK_ACTION_NAME());
        m_script.Call("OnObjectReachPanel", object);
    }

    // This runs only when the last outstanding flight lands.
    if (!HasTaskObjects() && m_objectsInFlight == 0)
    {
        CPanel* panel = GetPanel();
        if (CGameObject* back = panel ? panel->GetObject("button_down_r") : nullptr)
            back->Hide();
        else
            CGameLog::Instance()->Error("Failed to hide the panel's \"button_down_r\": the panel has none");
        CheckAllItemsFound();
    }
}

void CLevelScreen::DestroyArrived(const FoundObject& found)
{
    // The object can be deleted during its fade; the record is forgotten all the same.
    if (CGameObject* object = found->object.Get())
        object->Destroy();
    else
        CGameLog::Instance()->Warning("Found object \"" + found->name +
                                      "\" was deleted before its time on the panel ended");
    m_foundObjects.remove(found);
}

void CLevelScreen::CheckAllItemsFound()
{
    // Both conditions are checked here too, so the method can be called on its own.
    if (m_objectsInFlight == 0 && !HasTaskObjects())
        m_script.Call("OnAllItemsFound");
}

CLevelScreen* LoadLevel(const std::string& levelName, const std::string& scriptFile)
{
    auto* level = new CLevelScreen(levelName, scriptFile);
    // The constructor always completes; a failed script is detected only afterwards.
    if (level->HasScriptFailed())
    {
        // Never made current, the level has no delegate: it goes without a word to "ScreenDidFinish".
        CGameLog::Instance()->Error("Failed to load level \"" + levelName + "\" from " + scriptFile +
                                    ": its script failed, so the level is closed");
        level->DestroySelf();
        return nullptr;
    }
    Bellwright::CSingleton<CGameManager>::Instance()->SetCurrentScreen(level);
    // The script is told OnLoaded only after the level is the current screen.
    level->GetScriptObject().Call("OnLoaded");
    return level;
}
