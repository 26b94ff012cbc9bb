#include "src/Base/Timer/IAction.h"

IAction::IAction(float delay, const std::string& name, bool repeat, float interval, float remaining, bool)
    : m_delay(delay), m_repeat(repeat), m_interval{interval, interval}, m_remaining(remaining), m_name(name)
{
}

IAction::~IAction() = default;

void IAction::Update(float dt)
{
    if (m_delay > 0.0f)
    {
        m_delay -= dt; // a frame that uses up delay does not tick
        return;
    }
    if (Tick(dt))
        return;
    if (!m_repeat)
    {
        Cancel();
        return;
    }
    if (m_interval.current > 0.0f)
    {
        m_interval.current -= dt;
        return;
    }
    // The interval is over, or there is none (an interval of 0 repeats at once): the next frame starts the next
    // run. remaining is only raised to 0, so every run after the first lasts one frame.
    if (m_remaining < 0.0f)
        m_remaining = 0.0f;
    Reset();
}

bool IAction::Tick(float dt)
{
    if (m_remaining == kEndless)
        return true;
    if (m_remaining < 0.0f)
        return false;
    // The frame that takes remaining below zero still belongs to the run.
    m_remaining -= dt;
    return true;
}

void IAction::Reset()
{
    m_interval.current = m_interval.initial;
}

void IAction::Cancel()
{
    if (!m_detach)
        return;
    // The detach erases the timer's reference, which may be the last: move it out first and touch nothing after.
    std::function<void()> detach = std::move(m_detach);
    m_detach = nullptr;
    detach();
}
