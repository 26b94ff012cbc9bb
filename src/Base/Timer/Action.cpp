/*
 * Calls the callback, which takes no time step, on each frame that IAction::Tick counts as part of
 * the run.
 */
#include "src/Base/Timer/Action.h"

Action::Action(Callback callback, float delay, const std::string& name, bool repeat, float interval, float remaining,
               bool flag)
    : IAction(delay, name, repeat, interval, remaining, flag), m_callback(std::move(callback))
{
}

Action::~Action() = default;

bool Action::Tick(float dt)
{
    // False means the run is over, and Update then cancels the action or waits out the interval.
    if (!IAction::Tick(dt))
        return false;
    m_callback();
    return true;
}
