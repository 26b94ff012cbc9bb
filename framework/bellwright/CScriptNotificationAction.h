#pragma once

#include "framework/bellwright/CNotificationCenter.h"
#include "framework/bellwright/CScriptInvocationArg.h"

#include <string>

namespace Bellwright
{

//! A notification reaches scripts as a counted reference: it stays valid for as long as a script keeps it.
//! Defined in wrap_CNotificationCenter.cpp.
template <> void PushScriptArgument<CNotification*>(lua_State* L, CNotification* notification);

//! An observer action that calls a global script function with the notification; it remembers the function's
//! name so that a script can remove the observer again.
class CScriptNotificationAction : public CScriptInvocationArg<CNotification*>
{
public:
    explicit CScriptNotificationAction(const std::string& function)
        : CScriptInvocationArg<CNotification*>(function), m_function(function)
    {
    }

    const std::string& GetFunctionName() const { return m_function; }

private:
    std::string m_function;
};

} // namespace Bellwright
