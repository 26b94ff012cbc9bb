#pragma once

#include "framework/tarn/CEntity.h"

//! Scrolls the texture of the animation entity it is attached to horizontally, once played. Stopping it does
//! nothing; only a stopped ancestor pauses it. It draws nothing.
class CTextureEffector : public TarnFramework::CEntity
{
public:
    //! Hands itself to the entity manager, which owns it.
    CTextureEffector();
    ~CTextureEffector() override;

    void Play() { m_playing = true; }
    float GetSpeed() const { return m_speed; }
    //! Texture pixels per second; negative scrolls to the left.
    void SetSpeed(float speed) { m_speed = speed; }

    //! Moves the parent animation's texture rectangle by speed x dt; nothing before Play, without a parent, or
    //! under a parent that is no animation entity or has no animation.
    void Update(float dt) override;
    //! Does nothing: the effector scrolls on.
    void Stop() override;
    //! Logs a parent that is no animation entity, which the effector then leaves alone.
    void OnAttached() override;

private:
    bool m_playing; //!< set by Play; nothing clears it
    float m_speed;  //!< texture pixels per second
};

//! A new texture effector; its constructor has handed it to the entity manager, which owns it.
CTextureEffector* CreateTextureEffector();
