#pragma once

#include "framework/services/CValueHolder.h"

namespace Bellwright
{

//! A counted handle to a CValueHolder. When the last handle lets go of a holder, the owner's release callback
//! takes the holder (and decides whether to delete it); without owner or callback the handle deletes it.
//! Copies count as handles of their own, so copying and assigning never release a holder twice.
template <class T, class TOwner> class CValueHolderPointer
{
public:
    using Holder = CValueHolder<T>;
    using ReleaseCallback = void (TOwner::*)(Holder* holder);

    //! An empty handle.
    CValueHolderPointer() = default;
    //! Takes one reference to holder (null gives an empty handle). owner is not owned.
    CValueHolderPointer(Holder* holder, TOwner* owner, ReleaseCallback callback)
        : m_holder(holder), m_owner(owner), m_callback(callback)
    {
        AddRefTo(m_holder);
    }
    CValueHolderPointer(const CValueHolderPointer& other)
        : m_holder(other.m_holder), m_owner(other.m_owner), m_callback(other.m_callback)
    {
        AddRefTo(m_holder);
    }
    virtual ~CValueHolderPointer() { Drop(); }

    CValueHolderPointer& operator=(const CValueHolderPointer& other)
    {
        if (this == &other)
            return *this;
        // Taking the new reference first keeps a shared holder alive through the release of the old one.
        AddRefTo(other.m_holder);
        Drop();
        m_holder = other.m_holder;
        m_owner = other.m_owner;
        m_callback = other.m_callback;
        return *this;
    }

    bool IsValid() const { return m_holder != nullptr; }
    explicit operator bool() const { return IsValid(); }
    //! The held value; only for a valid handle.
    const T& GetValue() const { return m_holder->GetValue(); }
    Holder* GetHolder() const { return m_holder; }

private:
    static void AddRefTo(Holder* holder)
    {
        if (holder != nullptr)
            holder->AddRef();
    }

    void Drop()
    {
        Holder* holder = m_holder;
        m_holder = nullptr;
        if (holder == nullptr)
            return;
        holder->Release();
        if (holder->GetRefCount() > 0)
            return;
        if (m_owner != nullptr && m_callback != nullptr)
            (m_owner->*m_callback)(holder);
        else
            delete holder;
    }

    Holder* m_holder = nullptr; //!< counted, one reference; null for an empty handle
    TOwner* m_owner = nullptr;  //!< not owned; receives the holder when its count reaches 0
    ReleaseCallback m_callback = nullptr;
};

} // namespace Bellwright
