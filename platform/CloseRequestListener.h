#pragma once

// Code that runs long without taking the messages (a script) can be told of a close request the moment a close
// signal comes, from the signal handler that catches it, so it can stop at once even while it waits in the kernel.

namespace platform
{

class CloseRequestListener
{
public:
    //! Called from a signal handler: must be async-signal-safe.
    using Listener = void (*)();

    //! From now on listener (null: none) is called for each close signal caught. One listener for the process.
    static void Set(Listener listener);
    //! Calls the listener, if one is set. Safe in a signal handler.
    static void Tell();
};

} // namespace platform
