#pragma once

#include "framework/bellwright/CNotificationCenter.h"
#include "framework/bellwright/CNotificationObject.h"
#include "framework/bellwright/CPointer.h"

#include <string>

namespace Bellwright
{

//! One observer of the notification center: what runs, and the filters a notification must pass.
class CNotificationHandler : public CRefCounter
{
public:
    CNotificationHandler(CNotificationAction* action, const std::string& name, CRefCounter* object)
        : m_action(action), m_name(name), m_object(object, false)
    {
    }

    //! The name matches when it is equal or the filter is empty; the object when equal or the filter is null. A
    //! filter entity deleted since matches no sender, not even a newcomer at its address.
    bool Matches(const std::string& name, const CRefCounter* object) const
    {
        const CRefCounter* filter = m_object.Get();
        return (m_name.empty() || m_name == name) && !m_object.HasCleared() && (filter == nullptr || filter == object);
    }

    CNotificationAction* GetAction() const { return m_action.Get(); }
    const std::string& GetName() const { return m_name; }
    //! Null as well once a filter entity has been deleted.
    CRefCounter* GetObject() const { return m_object.Get(); }

    //! A removed handler is skipped by posts still walking the list and dropped once no post runs.
    bool IsRemoved() const { return m_removed; }
    void MarkRemoved() { m_removed = true; }

private:
    CPointer<CNotificationAction> m_action;
    std::string m_name;           //!< empty: any name
    CNotificationObject m_object; //!< null: any sender; only compared, not counted
    bool m_removed = false;
};

} // namespace Bellwright
