/*
 * Detaches a destroyed element from its parent's child list without releasing it again.
 */
#include "framework/bellwright/CTreeLeave.h"

#include "framework/bellwright/CTreeRoot.h"

namespace Bellwright
{

CTreeLeave::~CTreeLeave()
{
    if (m_parent)
        m_parent->ForgetDyingChild(this);
}

} // namespace Bellwright
