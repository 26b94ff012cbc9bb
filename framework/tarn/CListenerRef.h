#pragma once

#include "framework/tarn/CEntity.h"
#include "framework/tarn/CEntityRef.h"

namespace TarnFramework
{

//! A listener kept across frames (a button's or a list box's). A listener that is an entity (every screen a script
//! hands over as one) is reached only while that entity lives, through its CEntityRef; after its deletion the
//! events it would have heard reach no one. A listener that is not an entity belongs to C++ code that keeps it as
//! long as the object that tells it.
template <class Listener> class CListenerRef
{
public:
    //! Null gives an empty reference.
    explicit CListenerRef(Listener* listener) : m_listener(listener), m_entity(dynamic_cast<CEntity*>(listener)) {}

    //! The listener, or null when none was given or its entity has been deleted since.
    Listener* Get() const { return m_entity.HasCleared() ? nullptr : m_listener; }

private:
    Listener* m_listener;         //!< not owned; valid while m_entity has not cleared
    CEntityRef<CEntity> m_entity; //!< the listener as an entity; empty when it is not one
};

} // namespace TarnFramework
