#pragma once

#include "framework/bellwright/CPointer.h"
#include "framework/bellwright/CRefCounter.h"
#include "framework/tarn/CEntity.h"
#include "framework/tarn/CEntityRef.h"

namespace Bellwright
{

//! The object a notification or an observer's filter names. One that is an entity (a control, a screen) belongs to
//! the entity manager, which deletes it whatever its count, so it is kept as a reference that learns of its
//! deletion and never counted; any other counted object is counted when the holder asks for it.
class CNotificationObject
{
public:
    CNotificationObject(CRefCounter* object, bool counted)
        : m_object(object), m_entity(dynamic_cast<TarnFramework::CEntity*>(object)),
          m_count(counted && !m_entity ? object : nullptr)
    {
    }

    //! The object; null when none was given or it is an entity deleted since.
    CRefCounter* Get() const { return m_entity.HasCleared() ? nullptr : m_object; }
    //! True when the object was an entity that has been deleted since.
    bool HasCleared() const { return m_entity.HasCleared(); }

private:
    CRefCounter* m_object;                                      //!< not owned; valid while Get gives it
    TarnFramework::CEntityRef<TarnFramework::CEntity> m_entity; //!< the object as an entity; empty when it is not one
    CPointer<CRefCounter> m_count;                              //!< one reference to a counted non-entity object
};

} // namespace Bellwright
