#include "framework/bellwright/CTreeRoot.h"

#include "framework/bellwright/CElement.h"

#include <algorithm>

namespace Bellwright
{

bool ElementOrderLess(const CPointer<CElement>& a, const CPointer<CElement>& b)
{
    return a->GetOrder() < b->GetOrder();
}

CTreeRoot::~CTreeRoot()
{
    for (const CPointer<CElement>& child : m_children)
        static_cast<CTreeLeave*>(child.Get())->m_parent = nullptr;
    m_children.clear();
}

void CTreeRoot::AddChild(CElement* child)
{
    if (!child)
        return;
    CTreeLeave* leave = child;
    if (leave->m_parent == this)
        return;
    // Held across the move, so leaving the old parent cannot free it.
    const CPointer<CElement> keep(child);
    if (leave->m_parent)
        leave->m_parent->RemoveChild(child);
    m_children.push_back(child);
    leave->m_parent = this;
    m_childrenDirty = true;
}

void CTreeRoot::RemoveChild(CElement* child)
{
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [child](const CPointer<CElement>& entry) { return entry.Get() == child; });
    if (found == m_children.end())
        return;
    static_cast<CTreeLeave*>(child)->m_parent = nullptr;
    m_children.erase(found);
}

void CTreeRoot::ForgetDyingChild(CTreeLeave* child)
{
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [child](const CPointer<CElement>& entry)
                                    { return static_cast<CTreeLeave*>(entry.Get()) == child; });
    if (found == m_children.end())
        return;
    child->m_parent = nullptr;
    // The child is already being destroyed (its owner deleted it while the tree still held it): the entry's
    // release must not delete it a second time.
    child->AddRef();
    m_children.erase(found);
}

void CTreeRoot::SortChildrenIfDirty()
{
    if (!m_childrenDirty)
        return;
    m_children.sort(ElementOrderLess);
    m_childrenDirty = false;
}

} // namespace Bellwright
