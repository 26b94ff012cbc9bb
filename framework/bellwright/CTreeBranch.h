#pragma once

#include "framework/bellwright/CTreeLeave.h"
#include "framework/bellwright/CTreeRoot.h"

namespace Bellwright
{

//! A node of the element tree: it has a parent and children, sharing one reference count.
class CTreeBranch : public CTreeLeave, public CTreeRoot
{
public:
    CTreeBranch() = default;
    ~CTreeBranch() override = default;
};

} // namespace Bellwright
