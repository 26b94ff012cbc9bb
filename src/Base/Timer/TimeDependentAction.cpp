/*
 * Ticks only while both the base run and the action's own duration last, and passes each frame's
 * step to the callback.
 */
#include "src/Base/Timer/TimeDependentAction.h"

TimeDependentAction::TimeDependentAction(Callback callback, float duration, float delay, const std::string& name,
                                         bool repeat, float interval, float remaining, bool flag)
    : IAction(delay, name, repeat, interval, remaining, flag),
      m_callback(std::move(callback)), m_duration{duration, duration}
{
}

TimeDependentAction::~TimeDependentAction() = default;

bool TimeDependentAction::Tick(float dt)
{
    if (!IAction::Tick(dt))
        return false;
    // The duration is checked before it is stepped. With a duration of 0.1 and steps of 0.06, the
    // callback runs twice, and the second call takes it to -0.02.
    if (m_duration.current < 0.0f)
        return false;
    m_duration.current -= dt;
    m_callback(dt);
    return true;
}

void TimeDependentAction::Reset()
{
    IAction::Reset();
    // A repeating action's next run gets the full duration again.
    m_duration.current = m_duration.initial;
}
