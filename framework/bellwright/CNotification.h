#pragma once

#include "framework/bellwright/CNotificationObject.h"
#include "framework/bellwright/CRefCounter.h"

#include <string>

namespace Bellwright
{

//! Something that happened, announced through the notification center: a name and the sender (may be null).
//! Counted; the count starts at 0.
class CNotification : public CRefCounter
{
public:
    //! A new notification; holds one reference to object (null allowed) until it is deleted, or a reference that
    //! learns of its deletion when it is an entity.
    static CNotification* Create(const std::string& name, CRefCounter* object);

    const std::string& GetName() const { return m_name; }
    //! Null as well once a sender that is an entity has been deleted.
    CRefCounter* GetObject() const { return m_object.Get(); }
    //! Lets go of the sender; GetObject then gives null.
    void ReleaseObject() { m_object = CNotificationObject(nullptr, false); }

private:
    CNotification(const std::string& name, CRefCounter* object) : m_name(name), m_object(object, true) {}

    std::string m_name;
    CNotificationObject m_object; //!< the sender, or null
};

} // namespace Bellwright
