/*
 * The constructor is private, so Create alone builds notifications.
 */
#include "framework/bellwright/CNotification.h"

namespace Bellwright
{

CNotification* CNotification::Create(const std::string& name, CRefCounter* object)
{
    return new CNotification(name, object);
}

} // namespace Bellwright
