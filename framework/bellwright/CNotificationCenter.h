#pragma once

#include "framework/bellwright/CInvocationArg.h"
#include "framework/bellwright/CRefCounter.h"

#include <string>

namespace Bellwright
{

class CNotification;

using CNotificationAction = CInvocationArg<CNotification*>;

//! Delivers notifications to the observers whose name and object filters match, at once and in the order the
//! observers were added. One center per process; scripts reach it as the global "NotificationCenter".
class CNotificationCenter : public CRefCounter
{
public:
    //! The center, created on first use; lives until the process ends.
    static CNotificationCenter* GetInstance();

    //! Creates a notification of that name and sender and posts it. Once delivered it lets go of the sender and is
    //! deleted, unless a script keeps it.
    void PostNotification(const std::string& name, CRefCounter* object);

    //! Delivers notification to every matching observer. The center holds a reference while it delivers, so a
    //! notification nobody else holds is deleted afterwards; a script observer's value holds one too, until it is
    //! collected. Null and an empty name deliver nothing.
    virtual void PostNotification(CNotification* notification);

    //! Observes with the global script function named function (it receives the notification). name: only
    //! notifications of that name, empty for any; object: only those sent by it, null for any (not counted).
    virtual void AddObserver(const std::string& function, const std::string& name, CRefCounter* object);
    //! Observes with action; null is ignored. The center takes a reference to action.
    virtual void AddObserver(CNotificationAction* action, const std::string& name, CRefCounter* object);

    //! Removes every observer whose action is bound to target (CInvocationArg::GetTarget); null is ignored.
    virtual void RemoveObserver(CRefCounter* target);
    //! Removes the observers that AddObserver (function, name, object) added.
    virtual void RemoveObserver(const std::string& function, const std::string& name, CRefCounter* object);

protected:
    CNotificationCenter() = default;
};

} // namespace Bellwright
