#pragma once

#include <functional>
#include <string>

//! One timed action of a Timer: it waits for its start delay, then runs for its remaining time, ticking on every
//! frame of the run, and then either leaves its timer or, when it repeats, waits for its interval and runs again.
//! Held by shared pointers: the timer's list holds one, Timer::Add returns another.
class IAction
{
public:
    //! A countdown that can be restarted from its initial value; seconds.
    struct Countdown
    {
        float current;
        float initial;
    };

    //! remaining of a run that lasts until the action is cancelled.
    static constexpr float kEndless = -8.0f;

    virtual ~IAction();
    IAction(const IAction&) = delete;
    IAction& operator=(const IAction&) = delete;

    //! One frame of dt seconds: counts the delay down, or ticks, or ends the run (see the class comment).
    virtual void Update(float dt);
    //! One frame of the run; false once the run is over. remaining counts down; an endless run never ends, and a
    //! run whose remaining is already below 0 is over.
    virtual bool Tick(float dt);
    //! Restarts the countdowns for the next run of a repeating action.
    virtual void Reset();

    //! Leaves the timer. Later calls, and the end of a run after it, do nothing. The timer's reference may be the
    //! last one: a caller that goes on using the action must hold its own.
    void Cancel();
    //! Set by the timer that lists the action; running it erases that entry.
    void SetDetach(std::function<void()> detach) { m_detach = std::move(detach); }

    float GetDelay() const { return m_delay; }
    void SetDelay(float delay) { m_delay = delay; }
    bool IsRepeat() const { return m_repeat; }
    float GetRemaining() const { return m_remaining; }
    //! The pause between runs of a repeating action, seconds.
    float GetInterval() const { return m_interval.initial; }
    //! Sets the pause between runs and restarts the countdown from it.
    void SetInterval(float interval) { m_interval = {interval, interval}; }
    //! A diagnostic label, usually the place that added the action.
    const std::string& GetName() const { return m_name; }

protected:
    //! remaining: seconds of one run, or kEndless. The last argument is not used.
    IAction(float delay, const std::string& name, bool repeat, float interval, float remaining, bool);

private:
    std::function<void()> m_detach; //!< empty while the action is in no timer's list
    float m_delay;                  //!< seconds before the first run; counted down while positive
    bool m_repeat;
    Countdown m_interval; //!< between the end of one run and the start of the next
    float m_remaining;    //!< seconds left of the current run, or kEndless
    std::string m_name;
};
