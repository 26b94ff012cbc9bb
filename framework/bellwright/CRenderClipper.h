#pragma once

#include "engine/oakRect.h"

namespace Bellwright
{

//! Lets a drawable restrict its drawing to a screen rectangle. A class that needs clipping carries this as a second
//! base and brackets its own drawing with ApplyClipping and RestoreClipping. Brackets do not nest: RestoreClipping
//! always returns to the whole screen.
class CRenderClipper
{
public:
    CRenderClipper() = default;
    virtual ~CRenderClipper() = default;

    //! Clips to the rectangle at (x, y) of the given size, in screen pixels.
    virtual void SetClippingRect(float x, float y, float width, float height);
    //! Stops clipping; the rectangle stays stored.
    virtual void ResetClippingRect();
    //! Copies whether the other clips and its rectangle; null changes nothing.
    virtual void AssignClippingRect(const CRenderClipper* other);

    //! Sets the engine's clipping to the rectangle, truncated to whole pixels; nothing while clipping is off.
    void ApplyClipping();
    //! Clips to the whole screen again; nothing while clipping is off.
    void RestoreClipping();

    bool IsClippingEnabled() const { return m_clippingEnabled; }
    //! Left x, top y, width and height are kept in x1, y1, x2, y2.
    const oakRect& GetClippingRect() const { return m_clippingRect; }

private:
    bool m_clippingEnabled = false;
    oakRect m_clippingRect; //!< x, y, width, height in x1, y1, x2, y2
};

} // namespace Bellwright
