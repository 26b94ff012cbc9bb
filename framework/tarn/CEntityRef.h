#pragma once

#include <memory>

namespace TarnFramework
{

//! A reference to an entity that learns of its deletion: Get returns null once the entity is deleted, by whoever
//! deletes it. Everything that keeps an entity across frames or across a script call keeps one of these, never a
//! plain pointer. Copying is cheap (one shared count); reading it allocates nothing.
template <class T> class CEntityRef
{
public:
    CEntityRef() = default;
    //! Null gives an empty reference.
    CEntityRef(T* entity) : m_entity(entity), m_life(entity ? entity->LifeToken() : nullptr) {}

    //! The entity, or null when it was never set or has been deleted since.
    T* Get() const { return IsSet() ? m_entity : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return IsSet(); }
    //! True when a reference was set and its entity has been deleted since: the holder should forget it.
    bool HasCleared() const { return m_life && !*m_life; }
    void Reset()
    {
        m_entity = nullptr;
        m_life.reset();
    }
    //! When the entity has been deleted since the reference was set, empties the reference and returns true: a
    //! holder learns of the deletion once (to log it and forget what it kept for the entity).
    bool ResetIfCleared()
    {
        if (!HasCleared())
            return false;
        Reset();
        return true;
    }
    //! Compares by identity; a cleared reference equals null.
    bool operator==(const T* entity) const { return Get() == entity; }
    bool operator!=(const T* entity) const { return Get() != entity; }

private:
    bool IsSet() const { return m_life && *m_life; }

    T* m_entity = nullptr;              //!< not owned; valid only while *m_life
    std::shared_ptr<const bool> m_life; //!< the entity's token: true until it is deleted
};

} // namespace TarnFramework
