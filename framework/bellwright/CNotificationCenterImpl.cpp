/*
 * Delivers posted notifications to observers, each registered as a handler with an action, a name
 * filter and an object filter. Handlers sit in one vector in registration order. A post walks the
 * vector and invokes the action of each matching handler. Removing only flags handlers; flagged
 * ones are erased once no post is running, which a depth counter tracks across nested posts.
 */
#include "framework/bellwright/CNotificationCenterImpl.h"

#include "framework/bellwright/CNotification.h"
#include "framework/bellwright/CScriptNotificationAction.h"

#include <algorithm>

namespace Bellwright
{

void CNotificationCenterImpl::PostNotification(CNotification* notification)
{
    // Holds a reference for the whole delivery, so a notification nobody else counts is deleted on
    // return, even when it is rejected just below.
    CPointer<CNotification> held(notification); // released once delivered
    if (!notification || notification->GetName().empty())
        return;
    ++m_postDepth;
    // By index: observers added by a running action are appended and reached in this walk; removed ones stay in
    // place, flagged, until no post runs any more.
    for (std::size_t i = 0; i < m_handlers.size(); ++i)
    {
        // A copy, not a reference into the vector: an observer added by a running action can
        // reallocate the vector.
        const CPointer<CNotificationHandler> handler = m_handlers[i];
        if (handler->IsRemoved() || !handler->Matches(notification->GetName(), notification->GetObject()))
            continue;
        CPointer<CNotificationAction> action(handler->GetAction());
        action->Invoke(notification);
    }
    // Only the outermost post erases, so a nested post never shifts the indices an outer walk is
    // still using.
    if (--m_postDepth == 0)
        DropRemoved();
}

void CNotificationCenterImpl::AddObserver(CNotificationAction* action, const std::string& name, CRefCounter* object)
{
    if (!action)
        return;
    // No duplicate check: registering the same action and filters twice invokes it twice per post.
    m_handlers.emplace_back(new CNotificationHandler(action, name, object));
}

void CNotificationCenterImpl::RemoveObserver(CRefCounter* target)
{
    if (!target)
        return;
    RemoveWhere([target](const CNotificationHandler& handler) { return handler.GetAction()->GetTarget() == target; });
}

void CNotificationCenterImpl::RemoveObserver(const std::string& function, const std::string& name, CRefCounter* object)
{
    RemoveWhere(
        [&](const CNotificationHandler& handler)
        {
            // Only script actions can match. A handler whose filter entity has been deleted
            // reports a null object, so a null object argument matches it too.
            const auto* script = dynamic_cast<const CScriptNotificationAction*>(handler.GetAction());
            return script && script->GetFunctionName() == function && handler.GetName() == name &&
                   handler.GetObject() == object;
        });
}

void CNotificationCenterImpl::RemoveWhere(const std::function<bool(const CNotificationHandler&)>& condition)
{
    for (const CPointer<CNotificationHandler>& handler : m_handlers)
    {
        if (condition(*handler))
            handler->MarkRemoved();
    }
    // During a post the flagged handlers stay in place and are skipped until the outermost post
    // ends.
    if (m_postDepth == 0)
        DropRemoved();
}

void CNotificationCenterImpl::DropRemoved()
{
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [](const CPointer<CNotificationHandler>& handler) { return handler->IsRemoved(); }),
                     m_handlers.end());
}

} // namespace Bellwright
