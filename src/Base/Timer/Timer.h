#pragma once

#include "engine/CLifeToken.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IAction;

//! A list of timed actions advanced by the frame's time step; no system timer is involved. The game manager owns
//! the global timer, every scripted screen and every play field one of their own. The owner calls Update once per
//! frame unless m_paused is set. An action may add, cancel or clear actions of its own timer from its callback:
//! a pass works on a copy of the list, so an action added during a pass is first updated in the next one, and
//! one that leaves the list during a pass lives on until the pass ends.
//!
//! Every call site in the game adds a single delayed call: Add(callback, delay, "<where>"), which calls callback
//! once, in the first Update that finds the delay used up.
class Timer
{
public:
    Timer();
    //! Clear: pending actions are cancelled without running.
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    //! A new Action at the end of the list; the timer keeps one reference, the result is another, with which a
    //! caller may cancel the action later. remaining -1.0 means a run of one frame (a single call); kEndless a call
    //! on every frame until cancelled. name is a diagnostic label; flag is not used. callback must be callable.
    std::shared_ptr<IAction> Add(std::function<void()> callback, float delay, const std::string& name,
                                 bool repeat = false, float interval = 0.0f, float remaining = -1.0f,
                                 bool flag = false);
    //! A new TimeDependentAction that calls callback with the frame step while duration runs; remaining -1.0 means
    //! as long as the duration.
    std::shared_ptr<IAction> Add(std::function<void(float)> callback, float duration, float delay,
                                 const std::string& name, bool repeat = false, float interval = 0.0f,
                                 float remaining = -1.0f, bool flag = false);

    //! Advances every listed action by dt seconds, in the order added. Does not look at m_paused. The timer must
    //! outlive the pass.
    void Update(float dt);
    //! Cancels every listed action; none of them runs again.
    void Clear();

    //! True until the timer is destroyed with its owner; a script's reference to the timer learns of that by it.
    std::shared_ptr<const bool> LifeToken() const { return m_life.Get(); }

    //! The live actions in the order added.
    const std::vector<std::shared_ptr<IAction>>& GetActions() const { return m_actions; }

    //! Set: the owner stops calling Update, so delays, runs and intervals stand still.
    bool m_paused;

private:
    void Append(const std::shared_ptr<IAction>& action);
    void Erase(const IAction* action);

    std::vector<std::shared_ptr<IAction>> m_actions; //!< owned (shared); the order added
    std::vector<std::shared_ptr<IAction>> m_pass;    //!< empty between passes; keeps its capacity for the next copy
    Bellwright::CLifeToken m_life;
};
