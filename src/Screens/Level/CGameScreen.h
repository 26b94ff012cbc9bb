#pragma once

#include "src/Screens/CScreenEx.h"

#include <list>
#include <map>
#include <string>

class CGameObject;

namespace Bellwright
{
class CAnimation;
}

//! A scripted screen that holds named game objects: the base of the level screen, the panel and the inventory.
//! Two indexes over the same objects: a map from name to object, through which scripts reach objects, and a list
//! in registration order, over which the hit test under the mouse runs (FindGameObjectAt).
//!
//! Neither index owns its objects: game objects are entities, owned by the entity manager. The objects made by
//! CreateObject have this screen as their owner (CAutoRegisterEntity::SetOwner), so they are children of the
//! screen, are destroyed with it and take themselves out of its indexes when they are deleted.
class CGameScreen : public CScreenEx
{
public:
    explicit CGameScreen(const std::string& name);
    //! Unregisters every object, last first, and clears the owner of each; the objects themselves are destroyed
    //! with the screen by the entity framework.
    ~CGameScreen() override;

    //! The hit-test list, in registration order.
    const std::list<CGameObject*>& GetObjectList() const { return m_objectList; }

    //! Appends object to the list and maps its name to it, unless another object holds that name already: the
    //! name then keeps pointing at the earlier object. Null is refused with an error in the game log.
    void RegisterObject(CGameObject* object);
    //! Takes object out of the list, and out of the map wherever the map points at it (under another name when it
    //! was renamed since), so an object that shares a name never removes the other one's entry.
    void UnregisterObject(CGameObject* object);

    //! The object mapped under name; null when there is none. Never adds an entry.
    CGameObject* GetObject(const std::string& name) const;
    bool HasObject(const std::string& name) const;
    //! A new game object (it takes animation over) at (x, y) with z, the angle in degrees and both scales;
    //! registered, owned by this screen and attached to it.
    CGameObject* CreateObject(const std::string& name, Bellwright::CAnimation* animation, float x, float y, float z,
                              float angleDegrees, float scaleX, float scaleY);
    //! RemoveObject, then the object is destroyed (deleted by the entity manager's next update). An unknown name
    //! is logged and changes nothing.
    void DeleteObject(const std::string& name);
    //! Unregisters the object of that name and detaches it from its parent; it stays alive and keeps this screen
    //! as its owner. An unknown name is logged and changes nothing.
    void RemoveObject(const std::string& name);

private:
    //! The object of that name, or null after logging that operation found none.
    CGameObject* FindForRemoval(const std::string& name, const char* operation) const;

    std::list<CGameObject*> m_objectList;            //!< not owned; registration order
    std::map<std::string, CGameObject*> m_objectMap; //!< not owned; the first object registered under a name
};
