#pragma once

#include <cstdlib>

namespace Bellwright
{

//! Makes T a process-wide singleton: the one instance is a CSingleton<T>, created on the first Instance call and
//! destroyed at process exit. T finishes its start-up in OnSingletonCreated (non-virtual, reached through this
//! friend), which runs once the instance can already be reached: code it runs (scripts among it) that asks for
//! the instance gets this same object, and no second one is built.
template <class T> class CSingleton final : public T
{
public:
    //! The instance; created (and its OnSingletonCreated run) on the first call.
    static T* Instance()
    {
        if (!s_instance)
        {
            s_instance = new CSingleton<T>();
            if (!s_exitHandlerInstalled)
                s_exitHandlerInstalled = std::atexit(&Destroy) == 0;
            s_instance->OnSingletonCreated();
        }
        return s_instance;
    }

    //! The instance without creating it; null when there is none.
    static T* Find() { return s_instance; }

    //! Deletes the instance now (the exit handler does it at the latest); the next Instance call builds a new one.
    static void Destroy()
    {
        CSingleton<T>* instance = s_instance;
        s_instance = nullptr;
        delete instance;
    }

private:
    CSingleton() = default;

    static inline CSingleton<T>* s_instance = nullptr;
    static inline bool s_exitHandlerInstalled = false;
};

} // namespace Bellwright
