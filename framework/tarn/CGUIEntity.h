#pragma once

#include "framework/tarn/CEntity.h"

#include "engine/oakRect.h"

#include <vector>

namespace TarnFramework
{

//! A mouse-aware entity: tracks the mouse against its screen rectangle once per update and reports entering,
//! leaving and the left and right buttons. Only the topmost GUI entity under the mouse sees it (higher effective
//! layer, or equal layer and higher screen Z; live, unpaused, visible ones only). Draws nothing by itself.
class CGUIEntity : public CEntity
{
public:
    //! Joins the process-wide list of GUI entities.
    CGUIEntity();
    //! Leaves the list.
    ~CGUIEntity() override;

    //! Tracks the mouse; dt is not used.
    void Update(float dt) override;
    //! Tells the children, then centres the rectangle on the new screen position, keeping its size.
    void OnPositionChanged() override;

    //! True when the mouse enters, false when it leaves or another GUI entity comes to cover it.
    virtual void OnMouseOver(bool over);
    //! True when the left button goes down over the entity, false when it is released (anywhere).
    virtual void OnLeftButton(bool pressed);
    virtual void OnRightButton(bool pressed);
    //! Left and top edges inside, right and bottom edges outside.
    virtual bool HitTest(float x, float y) const;

    //! The rectangle at (x, y) of size w x h, screen pixels; it is centred on the entity at the next move.
    void SetRect(float x, float y, float w, float h);
    const oakRect& GetRect() const { return m_rect; }
    bool IsMouseOver() const { return m_mouseOver; }

    //! Compares the mouse of this frame with the rectangle and reports the changes.
    void TrackMouse();

    //! The mouse of this frame as the engine owner read it (the engine's own without an engine owner), pixels.
    static void GetFrameMouse(float& x, float& y);
    //! Every GUI entity alive, in construction order; not owned.
    static const std::vector<CGUIEntity*>& GetEntities() { return Entities(); }

protected:
    oakRect m_rect;   //!< left, top, right, bottom in screen pixels
    bool m_mouseOver; //!< the mouse was over the entity, uncovered, at the last tracking
    bool m_leftDown;  //!< the left button went down over the entity and its release is not yet reported
    bool m_rightDown;

private:
    static std::vector<CGUIEntity*>& Entities();

    bool IsCoveredAt(float x, float y) const;
    bool Covers(const CGUIEntity& other, float x, float y) const;
};

} // namespace TarnFramework
