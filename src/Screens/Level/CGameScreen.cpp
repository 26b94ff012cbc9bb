/*
 * Keeps a screen's game objects in a name map and a registration-order list, and keeps each
 * object's own list of screens in step with them, so an object knows which screens index it.
 * CreateObject makes objects, registers them and sets this screen as their owner. DeleteObject and
 * RemoveObject both find the object through FindForRemoval, which logs unknown names, and then
 * take it out through UnregisterObject.
 */
#include "src/Screens/Level/CGameScreen.h"

#include "src/Screens/Level/PlayField/CGameObject.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/services/CGameLog.h"

#include <algorithm>

CGameScreen::CGameScreen(const std::string& name) : CScreenEx(name) {}

CGameScreen::~CGameScreen()
{
    // Each pass unregisters the last object, which shrinks the list until the loop ends. The owner
    // is cleared only where it is still this screen, so an object handed to another owner keeps
    // that owner.
    while (!m_objectList.empty())
    {
        CGameObject* object = m_objectList.back();
        UnregisterObject(object);
        if (object->GetOwner() == this)
            object->SetOwner(nullptr);
    }
}

void CGameScreen::RegisterObject(CGameObject* object)
{
    if (!object)
    {
        CGameLog::Instance()->Error("Failed to register an object with screen \"" + GetName() + "\": no object given");
        return;
    }
    // emplace leaves an existing entry untouched: registering B under A's name adds no map entry,
    // but B still goes into the list and so into the hit test.
    m_objectMap.emplace(object->GetName(), object);
    m_objectList.push_back(object);
    // The object's back-list holds this screen once, however often the object is registered here.
    if (std::find(object->m_screens.begin(), object->m_screens.end(), this) == object->m_screens.end())
        object->m_screens.push_back(this);
}

void CGameScreen::UnregisterObject(CGameObject* object)
{
    // By identity, every entry: a script may have renamed the object, or registered it more than once.
    for (auto entry = m_objectMap.begin(); entry != m_objectMap.end();)
        entry = entry->second == object ? m_objectMap.erase(entry) : std::next(entry);
    m_objectList.remove(object);
    auto& screens = object->m_screens;
    screens.erase(std::remove(screens.begin(), screens.end(), this), screens.end());
}

CGameObject* CGameScreen::GetObject(const std::string& name) const
{
    const auto entry = m_objectMap.find(name);
    return entry != m_objectMap.end() ? entry->second : nullptr;
}

bool CGameScreen::HasObject(const std::string& name) const
{
    return m_objectMap.count(name) != 0;
}

CGameObject* CGameScreen::CreateObject(const std::string& name, Bellwright::CAnimation* animation, float x, float y,
                                       float z, float angleDegrees, float scaleX, float scaleY)
{
    // Degrees to radians: 90 gives about 1.5708.
    const auto angle = static_cast<float>(angleDegrees * 3.1415927410125732 / 180.0);
    auto* object = new CGameObject(name, animation, x, y, z, angle, scaleX, scaleY);
    RegisterObject(object);
    object->SetOwner(this);
    return object;
}

void CGameScreen::DeleteObject(const std::string& name)
{
    CGameObject* object = FindForRemoval(name, "delete");
    if (!object)
        return;
    // Unregistered, detached and freed of its owner before Destroy, so neither index can reach the
    // object once it is marked for destruction.
    RemoveObject(name);
    object->Destroy();
}

void CGameScreen::RemoveObject(const std::string& name)
{
    CGameObject* object = FindForRemoval(name, "remove");
    if (!object)
        return;
    UnregisterObject(object);
    object->Detach();
    // Out of both indexes the object has nothing left to leave here, and it may outlive the screen.
    object->SetOwner(nullptr);
}

CGameObject* CGameScreen::FindForRemoval(const std::string& name, const char* operation) const
{
    CGameObject* object = GetObject(name);
    if (!object)
        CGameLog::Instance()->Error(std::string("Failed to ") + operation + " object \"" + name + "\" of screen \"" +
                                    GetName() + "\": no object of that name");
    return object;
}
