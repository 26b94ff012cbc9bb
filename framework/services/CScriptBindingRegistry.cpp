/*
 * Keeps one queue of registration callbacks, each with its order, in an instance that is created
 * on first use and deleted at exit. Add appends to the queue. RegisterPending takes the whole
 * queue, sorts it by order and runs it, so entries added while it runs land in a fresh queue.
 */
#include "framework/services/CScriptBindingRegistry.h"

#include <algorithm>
#include <cstdlib>

namespace Bellwright
{

namespace
{
CScriptBindingRegistry* s_instance = nullptr;

void DeleteRegistry()
{
    delete s_instance;
    s_instance = nullptr;
}
} // namespace

CScriptBindingRegistry* CScriptBindingRegistry::Instance()
{
    if (!s_instance)
    {
        s_instance = new CScriptBindingRegistry();
        std::atexit(&DeleteRegistry);
    }
    return s_instance;
}

void CScriptBindingRegistry::Add(const Registration& f, EScriptBindingOrder order)
{
    m_pending.push_back({order, f});
}

void CScriptBindingRegistry::RegisterPending()
{
    if (m_pending.empty())
        return;
    // Registrations ask the script host for the state, which comes back here: the queue must be empty by then.
    std::vector<SPending> running;
    running.swap(m_pending);
    // The stable sort keeps queue order within one order value. Two Last entries run in the order
    // they were added.
    std::stable_sort(running.begin(), running.end(),
                     [](const SPending& a, const SPending& b) { return a.order < b.order; });
    for (const SPending& pending : running)
        pending.registration();
}

void RegisterPendingScriptBindings()
{
    CScriptBindingRegistry::Instance()->RegisterPending();
}

bool AddScriptBinding(const CScriptBindingRegistry::Registration& f, EScriptBindingOrder order)
{
    CScriptBindingRegistry::Instance()->Add(f, order);
    // The value carries no result; it only gives a static initializer something to hold.
    return true;
}

} // namespace Bellwright
