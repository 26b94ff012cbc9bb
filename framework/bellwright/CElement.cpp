/*
 * Update and Render recurse through the children, and each element's world transform is rebuilt
 * lazily, at most once per render frame and always after its parent's. The position, scale, hot
 * spot and angle callbacks only mark the transform dirty; UpdateTransform composes it on demand.
 */
#include "framework/bellwright/CElement.h"

namespace Bellwright
{

void CElement::Update(float dt)
{
    ForEachChild([dt](const CPointer<CElement>& child) { child->Update(dt); });
}

void CElement::Render(std::uint64_t frame)
{
    SortChildrenIfDirty();
    UpdateTransform(frame);
    ForEachChild(
        [frame](const CPointer<CElement>& child)
        {
            if (!child->IsVisible())
                return;
            // Refreshed here too because an overriding Render need not call UpdateTransform; a
            // second call in the same frame returns at once.
            child->UpdateTransform(frame);
            child->Render(frame);
        });
}

bool CElement::HitTest(Point /*p*/)
{
    return false;
}

void CElement::OnPositionChanged(float /*x*/, float /*y*/)
{
    m_transformDirty = true;
}

void CElement::OnScaleChanged(float /*x*/, float /*y*/)
{
    m_transformDirty = true;
}

void CElement::OnHotSpotChanged(float /*x*/, float /*y*/)
{
    m_transformDirty = true;
}

void CElement::OnAngleChanged(float /*angle*/)
{
    m_transformDirty = true;
}

void CElement::UpdateTransform(std::uint64_t frame)
{
    // Already computed this frame: Render and a child's walk up the parents both call this, and
    // the matrix is built only once.
    if (m_transformFrame == frame)
        return;
    CElement* parent = GetParentElement();
    bool parentRecomputed = false;
    if (parent)
    {
        parent->UpdateTransform(frame);
        // A parent that recomputed this frame changed its world transform, so this element must
        // recompose even with unchanged values of its own.
        parentRecomputed = parent->m_transformFrame == frame;
    }
    // Nothing changed: m_transformFrame keeps its old value, so this element's children recompute
    // only when they are dirty themselves.
    if (!m_transformDirty && !parentRecomputed)
        return;

    m_transformDirty = false;
    m_transformFrame = frame;
    AffineTransform world;
    float angle = m_angle;
    AffineTransform parentWorld;
    if (parent)
    {
        parentWorld = parent->m_worldTransform;
        // Under a mirrored parent the element turns the other way.
        if (parent->m_scaleX * parent->m_scaleY < 0.0f)
            angle = -angle;
    }
    // Example: hot spot (10, 5), scale 2, position (100, 50): the point (10, 5) becomes (0, 0),
    // stays there when scaled, and lands on (100, 50).
    if (m_hotSpotX != 0.0f || m_hotSpotY != 0.0f)
        TransformTranslate(world, -m_hotSpotX, -m_hotSpotY);
    if (m_scaleX != 1.0f || m_scaleY != 1.0f)
        TransformScale(world, m_scaleX, m_scaleY);
    if (angle != 0.0f)
        TransformRotate(world, angle);
    if (m_x != 0.0f || m_y != 0.0f)
        TransformTranslate(world, m_x, m_y);
    TransformConcat(world, parentWorld);
    m_worldTransform = world;
}

CElement* CElement::GetParentElement() const
{
    // Null when the parent is not an element, which ends the walk up the parents there.
    return dynamic_cast<CElement*>(GetParent());
}

} // namespace Bellwright
