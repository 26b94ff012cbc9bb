#pragma once

#include "framework/bellwright/CRefCounter.h"

namespace Bellwright
{

//! Holds one counted object (a CRefCounter) and deletes it when the last holder lets go.
template <class T> class CPointer
{
public:
    CPointer() = default;
    //! Takes a reference to object (null is allowed).
    CPointer(T* object) : m_object(object) { AddRefTo(m_object); }
    CPointer(const CPointer& other) : m_object(other.m_object) { AddRefTo(m_object); }
    virtual ~CPointer() { ReleaseAndDelete(m_object); }

    //! The new object is referenced before the old one is released, so assigning the object already held (or a
    //! pointer that holds it) never deletes it.
    CPointer& operator=(T* object)
    {
        AddRefTo(object);
        T* previous = m_object;
        m_object = object;
        ReleaseAndDelete(previous);
        return *this;
    }
    CPointer& operator=(const CPointer& other) { return *this = other.m_object; }

    explicit operator bool() const { return m_object != nullptr; }
    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

private:
    static void AddRefTo(T* object)
    {
        if (object)
            object->AddRef();
    }

    static void ReleaseAndDelete(T* object)
    {
        if (!object)
            return;
        object->Release();
        if (object->GetRefCount() == 0)
            delete object;
    }

    T* m_object = nullptr; //!< counted object or null; holds one reference
};

//! The held object; the binding library finds it through this when a script value holds a CPointer.
template <class T> T* get_pointer(const CPointer<T>& pointer)
{
    return pointer.Get();
}

} // namespace Bellwright
