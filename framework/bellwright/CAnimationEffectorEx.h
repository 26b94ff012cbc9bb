#pragma once

#include "framework/tarn/CAnimationEffector.h"

namespace Bellwright
{

//! The key-framed effector with a delayed start and a life-time window: inside the window (effector time, both
//! ends included) its parent is shown, outside it the parent is hidden. When the parent is a composition element,
//! the window switches the element's own visible flag instead of the entity's. Not handed to the entity manager
//! by its constructor: whoever creates it hands it over or updates it.
class CAnimationEffectorEx : public TarnFramework::CAnimationEffector
{
public:
    CAnimationEffectorEx();
    ~CAnimationEffectorEx() override;

    //! Plays at once, so the parent takes the start values now; the time starts to run once delay seconds passed.
    void PlayAt(float delay);
    //! Shows the parent from start to end (seconds of effector time); the animation time grows to end if shorter.
    void SetLifeTime(float start, float end);
    //! Start values, time 0, stopped; then the window is re-evaluated.
    void SetToStart();
    //! Finish values, time at the animation time, stopped; then the window is re-evaluated.
    void SetToFinish();

    //! Counts a delayed start down; once it is over, advances by the whole dt and applies the window.
    void Update(float dt) override;
    //! Shows or hides the parent as the current time lies inside or outside the window; nothing without one.
    void UpdateLifeTime();

    bool HasLifeTime() const { return m_lifeTimeSet; }
    float GetLifeTimeStart() const { return m_lifeTimeStart; }
    float GetLifeTimeEnd() const { return m_lifeTimeEnd; }
    //! Seconds left of a delayed start; 0 or slightly below once it has passed.
    float GetDelay() const { return m_delay; }
    bool IsDelayedStart() const { return m_delayedStart; }

private:
    void ShowParent(bool shown);

    bool m_delayedStart;
    bool m_lifeTimeSet;
    float m_delay;         //!< seconds
    float m_lifeTimeStart; //!< seconds of effector time
    float m_lifeTimeEnd;
};

} // namespace Bellwright
