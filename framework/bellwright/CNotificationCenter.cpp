#include "framework/bellwright/CNotificationCenter.h"

#include "framework/bellwright/CNotification.h"
#include "framework/bellwright/CNotificationCenterImpl.h"
#include "framework/bellwright/CPointer.h"
#include "framework/bellwright/CScriptNotificationAction.h"

namespace Bellwright
{

CNotificationCenter* CNotificationCenter::GetInstance()
{
    // Never deleted: observers may still be called by objects torn down at exit.
    static CNotificationCenter* s_instance = []
    {
        CNotificationCenter* center = new CNotificationCenterImpl;
        center->AddRef();
        return center;
    }();
    return s_instance;
}

void CNotificationCenter::PostNotification(const std::string& name, CRefCounter* object)
{
    const CPointer<CNotification> notification(CNotification::Create(name, object));
    PostNotification(notification.Get());
    // A script may keep the notification, but the entity manager deletes a sender whatever its count: a reference
    // let go of later, when the script value is collected, could reach a deleted sender.
    notification->ReleaseObject();
}

void CNotificationCenter::PostNotification(CNotification* notification)
{
    // Take and drop a reference so that an unheld notification does not leak.
    CPointer<CNotification> release(notification);
}

void CNotificationCenter::AddObserver(const std::string& function, const std::string& name, CRefCounter* object)
{
    AddObserver(new CScriptNotificationAction(function), name, object);
}

void CNotificationCenter::AddObserver(CNotificationAction* action, const std::string&, CRefCounter*)
{
    CPointer<CNotificationAction> release(action);
}

void CNotificationCenter::RemoveObserver(CRefCounter*) {}

void CNotificationCenter::RemoveObserver(const std::string&, const std::string&, CRefCounter*) {}

} // namespace Bellwright
