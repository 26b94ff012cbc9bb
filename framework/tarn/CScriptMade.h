#pragma once

#include <memory>
#include <utility>

// Entities that a script makes by calling its class as a constructor ("Sprite()", "AnimEntity()", ...) belong to
// the script value, not to the entity manager. When such an entity is handed to the entity manager later (a
// screen's AttachElement, or the constructor of a self-registering kind), the manager takes it over and the script
// value lets go of it; when the manager deletes it first, the script value knows through the entity's life token.
// So the entity is deleted exactly once, whichever lets go first. A binding gives its class_ the two extra
// parameters CScriptMade<T> (what the constructor makes) and CScriptHold<T> (what the script value holds); the
// header itself needs no luabind.

//! The entity kind T as a script's constructor makes it.
template <class T> class CScriptMade final : public T
{
public:
    //! Constructs T with the script constructor's arguments.
    template <class... Args> explicit CScriptMade(Args&&... args) : T(std::forward<Args>(args)...) {}
};

//! What the script value holds: deletes the entity when the script lets go, unless the entity manager owns it by
//! then or has deleted it already. Once the entity is deleted the binding library reaches nothing through it.
template <class T> class CScriptHold
{
public:
    explicit CScriptHold(CScriptMade<T>* entity) : m_entity(entity), m_alive(entity->LifeToken()) {}
    CScriptHold(CScriptHold&& other) noexcept
        : m_entity(std::exchange(other.m_entity, nullptr)), m_alive(std::move(other.m_alive))
    {
    }
    CScriptHold(const CScriptHold&) = delete;
    CScriptHold& operator=(const CScriptHold&) = delete;
    CScriptHold& operator=(CScriptHold&&) = delete;
    ~CScriptHold()
    {
        if (m_entity && *m_alive && !m_entity->IsManaged())
            delete m_entity;
    }

    //! The binding library reaches the entity through this.
    friend CScriptMade<T>* get_pointer(const CScriptHold& hold)
    {
        return hold.m_entity && *hold.m_alive ? hold.m_entity : nullptr;
    }

private:
    CScriptMade<T>* m_entity;            //!< owned while not managed and alive
    std::shared_ptr<const bool> m_alive; //!< false once the entity is deleted, by anyone
};
