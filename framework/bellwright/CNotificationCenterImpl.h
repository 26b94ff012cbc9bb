#pragma once

#include "framework/bellwright/CNotificationCenter.h"
#include "framework/bellwright/CNotificationHandler.h"
#include "framework/bellwright/CPointer.h"

#include <functional>
#include <vector>

namespace Bellwright
{

//! The notification center's implementation. Observers may be added and removed while a notification is being
//! delivered: an added one is reached by the post under way, a removed one is not called again.
class CNotificationCenterImpl : public CNotificationCenter
{
public:
    void PostNotification(CNotification* notification) override;
    using CNotificationCenter::PostNotification;

    void AddObserver(CNotificationAction* action, const std::string& name, CRefCounter* object) override;
    using CNotificationCenter::AddObserver;

    void RemoveObserver(CRefCounter* target) override;
    void RemoveObserver(const std::string& function, const std::string& name, CRefCounter* object) override;

private:
    void RemoveWhere(const std::function<bool(const CNotificationHandler&)>& condition);
    void DropRemoved();

    std::vector<CPointer<CNotificationHandler>> m_handlers; //!< registration order
    int m_postDepth = 0;                                    //!< posts under way (they nest)
};

} // namespace Bellwright
