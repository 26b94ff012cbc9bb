#pragma once

#include "src/Base/Timer/IAction.h"

#include <functional>

//! A timed action that calls its callback on every frame of its run. With remaining 0 (what Timer::Add makes of
//! -1.0) it calls it exactly once, in the first frame after its delay.
class Action : public IAction
{
public:
    using Callback = std::function<void()>;

    //! callback must be callable. The last argument is not used.
    Action(Callback callback, float delay, const std::string& name, bool repeat, float interval, float remaining,
           bool flag);
    ~Action() override;

    //! IAction::Tick, and the callback when the frame belongs to the run.
    bool Tick(float dt) override;

private:
    Callback m_callback;
};
