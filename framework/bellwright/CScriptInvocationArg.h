#pragma once

#include "framework/bellwright/CInvocationArg.h"
#include "framework/bellwright/CPointer.h"

#include <boost/noncopyable.hpp>

#include <functional>
#include <memory>
#include <string>

struct lua_State;

namespace luabind
{
namespace adl
{
class object;
}
} // namespace luabind

namespace Bellwright
{

//! Pushes argument onto the Lua stack as a script object of its bound class that refers to the existing object.
//! Defined in framework/services/ScriptBinding.h; the binding file of every type used as an invocation argument
//! instantiates it, e.g. in wrap_CGUIControl.cpp:
//!     template void Bellwright::PushScriptArgument<Bellwright::CGUIControl*>(lua_State*, Bellwright::CGUIControl*);
template <class T> void PushScriptArgument(lua_State* L, T argument);

//! Leaves one value on the Lua stack.
using ScriptArgumentPusher = std::function<void(lua_State* L)>;

//! Calls the function stored under name in scriptObject as its method (the object first, then the argument), or,
//! when scriptObject is null, nil or false, the global script function name with the argument alone. A script
//! error is reported by the script host and goes no further.
void InvokeScriptFunction(const std::string& name, const luabind::adl::object* scriptObject,
                          const ScriptArgumentPusher& pushArgument);

//! A shared copy of a script value (one more reference to it in the Lua registry).
std::shared_ptr<luabind::adl::object> ShareScriptObject(const luabind::adl::object& scriptObject);

//! An invocation that calls a script function: a global function named by text, or a function of a script object
//! (a table or a bound object) called as its method.
template <class T> class CScriptInvocationArg : public CInvocationArg<T>, private boost::noncopyable
{
public:
    //! The global form.
    explicit CScriptInvocationArg(const std::string& functionName) : m_functionName(functionName) {}

    //! The object form: keeps its own reference to scriptObject until it is deleted.
    CScriptInvocationArg(const std::string& functionName, const luabind::adl::object& scriptObject)
        : m_functionName(functionName), m_scriptObject(ShareScriptObject(scriptObject))
    {
    }

    void Invoke(T argument) override
    {
        // The script may replace this invocation in its holder, which then lets go of it: a counted invocation
        // keeps itself alive until the call returns. One that nobody counts is owned outright and left alone.
        CPointer<CInvocationArg<T>> keepAlive(this->GetRefCount() > 0 ? this : nullptr);
        InvokeScriptFunction(m_functionName, m_scriptObject.get(),
                             [&argument](lua_State* L) { PushScriptArgument<T>(L, argument); });
    }

private:
    std::string m_functionName;                           //!< may be empty: the call then fails as calling nil
    std::shared_ptr<luabind::adl::object> m_scriptObject; //!< empty unless given
};

} // namespace Bellwright
