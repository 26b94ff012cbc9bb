#pragma once

namespace Bellwright
{

//! A counted box around one value, shared by counted handles (CValueHolderPointer). The count starts at 0: the
//! first handle takes the first reference. Like CRefCounter, Release never deletes; whoever brings the count to
//! 0 decides what happens to the box. The count lives here because this layer sits below CRefCounter's.
template <class T> class CValueHolder
{
public:
    explicit CValueHolder(const T& value) : m_value(value) {}
    CValueHolder(const CValueHolder&) = delete;
    CValueHolder& operator=(const CValueHolder&) = delete;
    virtual ~CValueHolder() = default;

    void AddRef() { ++m_refCount; }
    void Release() { --m_refCount; } //!< never deletes, also at 0
    int GetRefCount() const { return m_refCount; }

    const T& GetValue() const { return m_value; }

private:
    int m_refCount = 0; //!< handles (and, for kept cache entries, the cache) using this box; one thread
    T m_value;
};

} // namespace Bellwright
