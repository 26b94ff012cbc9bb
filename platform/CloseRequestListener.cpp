/*
 * Keeps the one close-request listener in a lock-free atomic function pointer, so a signal handler
 * can read and call it without taking a lock.
 */
#include "platform/CloseRequestListener.h"

#include <atomic>

namespace platform
{
namespace
{

std::atomic<CloseRequestListener::Listener> g_listener{nullptr};
static_assert(std::atomic<CloseRequestListener::Listener>::is_always_lock_free, "read in a signal handler");

} // namespace

void CloseRequestListener::Set(Listener listener)
{
    g_listener = listener;
}

void CloseRequestListener::Tell()
{
    // Loads the pointer once into a local, so a Set to null between the test and the call cannot
    // turn into a call through null.
    if (const Listener listener = g_listener.load())
        listener();
}

} // namespace platform
