#pragma once

#include "framework/bellwright/CResponder.h"
#include "framework/bellwright/CTreeBranch.h"
#include "framework/services/Geometry.h"

#include <cstdint>
#include <string>

namespace Bellwright
{

//! A node of the framework's drawable tree and a responder. It has a position, scale, hot spot and angle in its
//! parent's space and keeps its world transform, recomputed at most once per render-context frame.
class CElement : public CResponder, public CTreeBranch
{
public:
    CElement() = default;
    ~CElement() override = default;

    //! Updates every child in child order (paused or not).
    virtual void Update(float dt);
    //! Sorts the children when needed, updates its own transform, then updates and renders every visible child.
    //! The base draws nothing itself; drawing classes override it and use the world transform.
    virtual void Render(std::uint64_t frame);
    //! Whether p (screen pixels) lies on the element; false in the base.
    virtual bool HitTest(Point p);
    // Each marks the transform dirty.
    virtual void OnPositionChanged(float x, float y);
    virtual void OnScaleChanged(float x, float y);
    virtual void OnHotSpotChanged(float x, float y);
    virtual void OnAngleChanged(float angle);
    //! Recomputes the world transform when it or the parent's changed, once per frame: translate(-hot spot), scale,
    //! rotate, translate(position), then the parent's world transform.
    virtual void UpdateTransform(std::uint64_t frame);

    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    bool IsPaused() const { return m_paused; }
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    int GetOrder() const { return m_order; }
    bool IsMouseTransparent() const { return m_mouseTransparent; }
    Point GetHotSpot() const { return Point(m_hotSpotX, m_hotSpotY); }
    const AffineTransform& GetWorldTransform() const { return m_worldTransform; }
    //! The parent as an element; null outside a tree or under a root that is no element (the application).
    CElement* GetParentElement() const;

protected:
    bool m_transformDirty = true;
    bool m_mouseTransparent = false; //!< the hit test skips the element itself, not its children
    std::string m_name;
    bool m_visible = true;
    bool m_paused = false; //!< skipped by the application's frame update
    float m_x = 0.0f;      //!< position in the parent's space
    float m_y = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_hotSpotX = 0.0f; //!< the point of the element placed at its position
    float m_hotSpotY = 0.0f;
    AffineTransform m_worldTransform;   //!< element space to screen
    int m_order = 0;                    //!< among siblings: smaller drawn first, hit last
    float m_angle = 0.0f;               //!< radians
    std::uint64_t m_transformFrame = 0; //!< render-context frame of the last computation; 0: never
};

} // namespace Bellwright
