#pragma once

#include "framework/tarn/CEntity.h"
#include "framework/services/Geometry.h"

//! The one invisible entity that follows the mouse: every frame it takes the mouse position, and moving it by any
//! other means (a script's SetXY) moves the mouse. Children attached to it follow the mouse.
class CMouseHolder : public TarnFramework::CEntity
{
public:
    //! The one holder. The first call makes it and hands it to the entity manager, which owns it from then on;
    //! later calls return the same holder until the entity manager deletes it.
    static CMouseHolder* Create();

    //! The next Create makes a new holder.
    ~CMouseHolder() override;

    //! Copies the mouse position into the holder without moving the mouse.
    void Update(float dt) override;
    //! Moves the mouse to the holder (when the window is active) and makes the holder's position this frame's
    //! mouse position of the engine owner. Not passed on to the children, which follow through their parent anyway.
    void OnPositionChanged() override;

    //! The local position: window pixels, as the holder has no parent.
    Bellwright::Point GetPosition() const { return Bellwright::Point(m_x, m_y); }

private:
    CMouseHolder();

    bool m_movesMouse; //!< false only while Update copies the mouse position in

    static CMouseHolder* s_instance; //!< not owned; the entity manager owns the holder
};
