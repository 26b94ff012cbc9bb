#pragma once

#include "engine/OAK.h"

#include <string>

class oakAnimation;

namespace Bellwright
{

//! How the application shows the mouse cursor.
enum ECursorDisplayMode
{
    CURSOR_HIDDEN = 0,           //!< system cursor hidden, nothing drawn
    CURSOR_CUSTOM_DRAWN = 1,     //!< system cursor hidden, the custom cursor's animation drawn at the mouse
    CURSOR_SYSTEM = 2,           //!< the system arrow
    CURSOR_CUSTOM_SYSTEM = 3,    //!< the custom cursor's system cursor, else the arrow
    CURSOR_SYSTEM_WITH_COPY = 4, //!< the system arrow with a small copy of the custom animation beside it
};

//! A custom mouse cursor: an animation the application draws and a system cursor it can hand to the window.
//! Held through a shared pointer.
class CCursor
{
public:
    //! In mode 4, draw the animation at 70 % beside the system arrow.
    bool HasSmallCopy() const { return m_smallCopy; }
    void SetSmallCopy(bool smallCopy) { m_smallCopy = smallCopy; }
    //! Not owned: the resource manager that handed it out keeps it. Null: nothing to draw.
    oakAnimation* GetAnimation() const { return m_animation; }
    void SetAnimation(oakAnimation* animation) { m_animation = animation; }
    //! The system cursor shown in mode 3; null stands for the system arrow.
    HCURSOR GetCursorHandle() const { return m_cursorHandle; }
    void SetCursorHandle(HCURSOR handle) { m_cursorHandle = handle; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

private:
    bool m_smallCopy = false;
    oakAnimation* m_animation = nullptr; //!< not owned
    HCURSOR m_cursorHandle = nullptr;    //!< not owned; null: the system arrow
    std::string m_name;
};

} // namespace Bellwright
