/*
 * Plain counter steps; deleting an object at zero is left to its holder.
 */
#include "framework/bellwright/CRefCounter.h"

namespace Bellwright
{

void CRefCounter::AddRef()
{
    ++m_refCount;
}

void CRefCounter::Release()
{
    --m_refCount;
}

int CRefCounter::GetRefCount() const
{
    return m_refCount;
}

} // namespace Bellwright
