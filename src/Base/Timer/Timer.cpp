#include "src/Base/Timer/Timer.h"

#include "src/Base/Timer/Action.h"
#include "src/Base/Timer/TimeDependentAction.h"

#include <algorithm>

namespace
{

//! What Timer::Add takes remaining -1.0 to mean: the action's natural length.
constexpr float kNaturalRun = -1.0f;

} // namespace

Timer::Timer() : m_paused(false) {}

Timer::~Timer()
{
    Clear();
}

std::shared_ptr<IAction> Timer::Add(std::function<void()> callback, float delay, const std::string& name, bool repeat,
                                    float interval, float remaining, bool flag)
{
    if (remaining == kNaturalRun)
        remaining = 0.0f;
    auto action = std::make_shared<Action>(std::move(callback), delay, name, repeat, interval, remaining, flag);
    Append(action);
    return action;
}

std::shared_ptr<IAction> Timer::Add(std::function<void(float)> callback, float duration, float delay,
                                    const std::string& name, bool repeat, float interval, float remaining, bool flag)
{
    if (remaining == kNaturalRun)
        remaining = duration; // both clocks end together
    auto action = std::make_shared<TimeDependentAction>(std::move(callback), duration, delay, name, repeat, interval,
                                                        remaining, flag);
    Append(action);
    return action;
}

void Timer::Update(float dt)
{
    // The copy keeps every action of this pass alive and fixes who is updated, whatever the callbacks add or
    // remove. It reuses the last pass's storage, so a pass allocates nothing once the list has been this long.
    std::vector<std::shared_ptr<IAction>> pass;
    pass.swap(m_pass);
    pass.assign(m_actions.begin(), m_actions.end());
    for (const std::shared_ptr<IAction>& action : pass)
        action->Update(dt);
    pass.clear();
    m_pass.swap(pass);
}

void Timer::Clear()
{
    // Each cancel erases its own entry.
    while (!m_actions.empty())
        m_actions.front()->Cancel();
}

void Timer::Append(const std::shared_ptr<IAction>& action)
{
    m_actions.push_back(action);
    IAction* const raw = action.get();
    action->SetDetach([this, raw] { Erase(raw); });
}

void Timer::Erase(const IAction* action)
{
    const auto it = std::find_if(m_actions.begin(), m_actions.end(),
                                 [action](const std::shared_ptr<IAction>& listed) { return listed.get() == action; });
    if (it != m_actions.end())
        m_actions.erase(it);
}
