#pragma once

namespace Bellwright
{

//! The intrusive reference count of shared framework objects. The count starts at 0: the first holder (usually a
//! CPointer) takes the first reference. Release never deletes; CPointer deletes when its release brings the count
//! to 0. Classes that reach CRefCounter through several bases inherit it virtually.
class CRefCounter
{
public:
    CRefCounter() = default;
    //! A copy is a new object: it starts without holders.
    CRefCounter(const CRefCounter&) {}
    CRefCounter& operator=(const CRefCounter&) { return *this; }
    virtual ~CRefCounter() = default;

    void AddRef();
    void Release(); //!< never deletes, also at 0
    int GetRefCount() const;

private:
    int m_refCount = 0; //!< holders of this object; not atomic (one thread)
};

} // namespace Bellwright
