#pragma once

#include "framework/bellwright/CPointer.h"
#include "framework/bellwright/CRefCounter.h"

#include <list>
#include <vector>

namespace Bellwright
{

class CElement;
class CTreeLeave;

//! The children part of the element tree: an ordered list of counted elements. Every walk that depends on the
//! order sorts the list first when it is marked dirty.
class CTreeRoot : public virtual CRefCounter
{
public:
    using ChildList = std::list<CPointer<CElement>>;

    CTreeRoot() = default;
    CTreeRoot(const CTreeRoot&) = delete;
    CTreeRoot& operator=(const CTreeRoot&) = delete;
    //! Unlinks every remaining child from this parent, then releases them.
    ~CTreeRoot() override;

    //! Appends child (taking a reference) and makes this its parent; the order is re-sorted before the next walk.
    //! A child that has another parent leaves it first; null and a child of this root already are ignored.
    void AddChild(CElement* child);
    //! Unlinks and releases the first entry holding child; nothing when it is not a child.
    void RemoveChild(CElement* child);

    void SetChildrenDirty() { m_childrenDirty = true; }
    bool IsChildrenDirty() const { return m_childrenDirty; }
    //! Stable sort by order key (smaller first) when marked dirty; clears the mark.
    void SortChildrenIfDirty();
    const ChildList& GetChildren() const { return m_children; }
    //! Calls visit(const CPointer<CElement>&) for every child there was when the walk began, holding a reference
    //! to each, so visits may add and remove children. A walk allocates nothing once a walk of as many children
    //! has run; a walk nested in a visit takes storage of its own.
    template <typename Visit> void ForEachChild(const Visit& visit);

private:
    friend class CTreeLeave;
    //! Drops the entry of a child that is being destroyed, without releasing it again.
    void ForgetDyingChild(CTreeLeave* child);

    bool m_childrenDirty = false;
    ChildList m_children; //!< each entry holds one reference
    std::vector<CPointer<CElement>> m_walk; //!< the storage of the last walk's copy, kept empty between walks
};

template <typename Visit> void CTreeRoot::ForEachChild(const Visit& visit)
{
    std::vector<CPointer<CElement>> walk;
    walk.swap(m_walk);
    walk.assign(m_children.begin(), m_children.end());
    for (const CPointer<CElement>& child : walk)
        visit(child);
    walk.clear();
    m_walk.swap(walk);
}

//! Smaller order key first.
bool ElementOrderLess(const CPointer<CElement>& a, const CPointer<CElement>& b);

} // namespace Bellwright
