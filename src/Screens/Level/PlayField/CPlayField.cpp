#include "src/Screens/Level/PlayField/CPlayField.h"

#include "src/Screens/Level/CInventory.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/CPanel.h"
#include "src/Screens/Level/CTask.h"
#include "src/Screens/Level/PlayField/CGameObject.h"

#include "src/Base/GameManager/CGameManager.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CConsole.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CEngine.h"
#include "framework/tarn/CSoundEntity.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "framework/services/MousePosition.h"
#include "framework/services/ScriptBinding.h"

namespace
{

constexpr int kLeftButton = 1;
const char* const kGlobalName = "play_field";

bool s_trackObjectUnderMouse = false;

//! The mouse position of this frame as the engine owner took it; the engine's own without an engine owner.
oakVector CurrentMousePosition()
{
    if (const TarnFramework::CEngine* engine = TarnFramework::CEngine::GetInstance())
        return oakVector(engine->GetMouseX(), engine->GetMouseY());
    const Bellwright::Point position = Bellwright::GetMousePos();
    return oakVector(position.x, position.y);
}

//! Calls Stop or Go on every direct child that is a sound entity (on a copy: a child may detach meanwhile).
void SetChildSoundsGoing(const std::list<TarnFramework::CEntity*>& children, bool going)
{
    const std::list<TarnFramework::CEntity*> copy = children;
    for (TarnFramework::CEntity* child : copy)
    {
        if (!dynamic_cast<Bellwright::CSoundEntity*>(child))
            continue;
        if (going)
            child->Go();
        else
            child->Stop();
    }
}

} // namespace

template <class... Args> void CPlayField::Raise(const char* callback, const Args&... args)
{
    if (m_levelScreen)
        m_levelScreen->GetScriptObject().Call(callback, args...);
}

CPlayField::CPlayField(CLevelScreen* level) : m_levelScreen(level), m_objectUnderMouse(nullptr)
{
    TarnFramework::AddToEntityManager(this);
    Bellwright::CScriptManager::Instance()->SetGlobal(kGlobalName, this);
}

CPlayField::~CPlayField()
{
    if (CGameManager* manager = Bellwright::CSingleton<CGameManager>::Find())
        manager->SavePlayers();
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    const luabind::object global = luabind::globals(L)[kGlobalName];
    const boost::optional<CPlayField*> named = luabind::object_cast_nothrow<CPlayField*>(global);
    if (named && *named == this)
        luabind::globals(L)[kGlobalName] = luabind::nil;
    for (CGameObject* object : m_objects)
        object->m_playField = nullptr;
}

void CPlayField::Update(float dt)
{
    UpdateObjectUnderMouse();
    if (m_objectUnderMouse)
        Raise("OnObjectMouseEnter", m_objectUnderMouse);
    Raise("OnUpdate", dt);
    CEngineReference oak;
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
        Raise("OnObjectMouseUp", m_objectUnderMouse);
        return;
    }
    if (!m_objectUnderMouse)
        return;
    if (!m_heldTool.empty())
        Raise("OnToolApply", m_heldTool, m_objectUnderMouse);
    else if (!IsPaused())
        Raise("OnObjectMouseDown", m_objectUnderMouse);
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
        // The object would have owned the animation; no one else will.
        delete animation;
        return *existing->second;
    }
    const auto angle = static_cast<float>(angleDegrees * 3.1415927410125732 / 180.0);
    auto* object = new CGameObject(name, animation, x, y, z, angle, scaleX, scaleY);
    if (m_levelScreen)
        m_levelScreen->RegisterObject(object);
    object->AttachTo(this);
    object->m_playField = this;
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
    CGameObject* object = GetObject(name);
    if (!object)
        return;
    DetachObject(name);
    object->Destroy();
}

void CPlayField::DetachObject(const std::string& name)
{
    CGameObject* object = GetObject(name);
    if (!object)
        return;
    if (object == m_objectUnderMouse)
    {
        Raise("OnObjectMouseLeave", object);
        if (object == m_objectUnderMouse)
            m_objectUnderMouse = nullptr;
    }
    // The callback may have taken the object off the field already.
    const auto entry = m_objectsByName.find(name);
    if (entry == m_objectsByName.end() || *entry->second != object)
        return;
    if (m_levelScreen)
        m_levelScreen->UnregisterObject(object);
    object->Detach();
    object->m_playField = nullptr;
    m_objects.erase(entry->second);
    m_objectsByName.erase(entry);
}

void CPlayField::ForgetObject(CGameObject* object)
{
    if (object == m_objectUnderMouse)
        m_objectUnderMouse = nullptr;
    const auto entry = m_objectsByName.find(object->GetName());
    if (entry == m_objectsByName.end() || *entry->second != object)
        return;
    m_objects.erase(entry->second);
    m_objectsByName.erase(entry);
}

CGameObject* CPlayField::FindObjectByPos(oakVector point) const
{
    return FindGameObjectAt(point, m_objects, m_ignoredNames);
}

// ---- The mouse ----

void CPlayField::UpdateObjectUnderMouse()
{
    const oakVector position = CurrentMousePosition();
    Raise("OnMouseMove", m_lastMousePos, position);
    CGameObject* previous = m_objectUnderMouse;
    m_objectUnderMouse = IsMouseHeldElsewhere() ? nullptr : FindObjectByPos(position);
    if (previous && previous != m_objectUnderMouse)
    {
        Raise("OnObjectMouseLeave", previous);
        if (m_objectUnderMouse)
            RaiseObjectMouseEnter(m_objectUnderMouse);
    }
    else if (!previous && m_objectUnderMouse)
    {
        RaiseObjectMouseEnter(m_objectUnderMouse);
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
    Raise("OnObjectMouseLeave", object);
    Raise("OnObjectFound", object);
    const std::string name = object->GetName();
    if (m_levelScreen)
        m_levelScreen->OnObjectFound(object);
    DetachObject(name);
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
