/*
 * Stores a clipping rectangle and an on flag, and forwards the rectangle to the engine around a
 * drawable's drawing. Each engine call goes through a temporary engine reference.
 */
#include "framework/bellwright/CRenderClipper.h"

#include "framework/services/CEngineReference.h"

namespace Bellwright
{

namespace
{

void SetEngineClipping(int x, int y, int width, int height)
{
    CEngineReference oak;
    oak->Gfx_SetClipping(x, y, width, height);
}

} // namespace

void CRenderClipper::SetClippingRect(float x, float y, float width, float height)
{
    m_clippingRect.x1 = x;
    m_clippingRect.y1 = y;
    // The size goes into x2 and y2, not the right and bottom edges, and ApplyClipping passes them
    // on as width and height.
    m_clippingRect.x2 = width;
    m_clippingRect.y2 = height;
    m_clippingRect.bClean = false;
    m_clippingEnabled = true;
}

void CRenderClipper::ResetClippingRect()
{
    m_clippingEnabled = false;
}

void CRenderClipper::AssignClippingRect(const CRenderClipper* other)
{
    if (other == nullptr)
        return;
    m_clippingEnabled = other->m_clippingEnabled;
    m_clippingRect = other->m_clippingRect;
}

void CRenderClipper::ApplyClipping()
{
    if (!m_clippingEnabled)
        return;
    // The casts truncate toward zero; for example, 10.7 becomes 10.
    SetEngineClipping(static_cast<int>(m_clippingRect.x1), static_cast<int>(m_clippingRect.y1),
                      static_cast<int>(m_clippingRect.x2), static_cast<int>(m_clippingRect.y2));
}

void CRenderClipper::RestoreClipping()
{
    if (m_clippingEnabled)
        SetEngineClipping(0, 0, 0, 0);
}

} // namespace Bellwright
