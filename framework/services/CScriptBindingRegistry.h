#pragma once

#include "framework/services/EScriptBindingOrder.h"

#include <boost/function.hpp>

#include <vector>

namespace Bellwright
{

//! The queue of script registrations. Each binding file queues its registration from a static initializer
//! (AddScriptBinding); the script host runs the queue into the Lua state before any use of the state.
class CScriptBindingRegistry
{
public:
    using Registration = boost::function<void()>;

    //! The instance, created on first call; never null. Deleted at exit.
    static CScriptBindingRegistry* Instance();

    //! Queues f; pending registrations run in EScriptBindingOrder, those of one place in the order queued.
    void Add(const Registration& f, EScriptBindingOrder order = EScriptBindingOrder::Last);

    //! Runs and empties the queue. A registration queued while the queue runs waits for the next call.
    void RegisterPending();

private:
    struct SPending
    {
        EScriptBindingOrder order;
        Registration registration;
    };

    CScriptBindingRegistry() = default;

    std::vector<SPending> m_pending;
};

//! CScriptBindingRegistry::RegisterPending on the instance.
void RegisterPendingScriptBindings();

//! Queues f on the instance; always true, so that a file-level static bool can hold the result:
//!     const bool s_registered = AddScriptBinding(&RegisterEntity, EScriptBindingOrder::Entity);
bool AddScriptBinding(const CScriptBindingRegistry::Registration& f,
                      EScriptBindingOrder order = EScriptBindingOrder::Last);

} // namespace Bellwright
