#pragma once

#include "src/Base/Timer/IAction.h"

#include <functional>

//! A timed action that calls its callback with the frame's time step on every frame while its own duration runs:
//! a per-frame animation step.
class TimeDependentAction : public IAction
{
public:
    //! Takes the frame's time step, seconds.
    using Callback = std::function<void(float)>;

    //! callback must be callable; duration in seconds. The last argument is not used.
    TimeDependentAction(Callback callback, float duration, float delay, const std::string& name, bool repeat,
                        float interval, float remaining, bool flag);
    ~TimeDependentAction() override;

    //! IAction::Tick, then one step of the duration with a call of the callback; false once either has run out.
    bool Tick(float dt) override;
    //! Restarts the interval and the duration.
    void Reset() override;

private:
    Callback m_callback;
    Countdown m_duration;
};
