#pragma once

struct oakInputEvent;

namespace Bellwright
{

//! A framework input event made from an engine event. It lives on the stack for one delegate call: handlers use
//! it while they run and never keep it.
class CInputEvent
{
public:
    // Framework event types.
    static constexpr int kNone = 0;
    static constexpr int kMouseDown = 1;
    static constexpr int kMouseUp = 2;
    static constexpr int kRightMouseDown = 3;
    static constexpr int kRightMouseUp = 4;
    static constexpr int kMouseMove = 5;
    static constexpr int kScrollWheel = 6;
    static constexpr int kKeyDown = 7;
    static constexpr int kKeyUp = 8;

    //! Keeps the point, the wheel steps and the framework type of event; its key, character and flags are dropped.
    explicit CInputEvent(const oakInputEvent& event);

    float GetX() const { return m_x; } //!< client pixels
    float GetY() const { return m_y; }
    int GetType() const { return m_type; }
    int GetWheel() const { return m_wheel; } //!< steps, positive away from the user

    //! The framework type of an engine event: the engine's type and, for buttons, its key.
    static int TypeOf(const oakInputEvent& event);

private:
    float m_x;
    float m_y;
    int m_type;
    int m_wheel;
};

} // namespace Bellwright
