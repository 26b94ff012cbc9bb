#pragma once

#include "framework/bellwright/CRefCounter.h"

namespace Bellwright
{

class CTreeRoot;

//! The parent link of an element in the tree.
class CTreeLeave : public virtual CRefCounter
{
public:
    CTreeLeave() = default;
    CTreeLeave(const CTreeLeave&) = delete;
    CTreeLeave& operator=(const CTreeLeave&) = delete;
    //! Leaves the parent's children, if it has a parent.
    ~CTreeLeave() override;

    CTreeRoot* GetParent() const { return m_parent; }

private:
    friend class CTreeRoot;
    CTreeRoot* m_parent = nullptr; //!< not counted; null outside a tree
};

} // namespace Bellwright
