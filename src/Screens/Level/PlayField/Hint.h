#pragma once

#include "framework/tarn/CEntity.h"

#include <vector>

class CParticleSystemEntity;

//! The effect that points the player at an object: four particle emitters circle the object at a radius of 60
//! pixels, half a turn per second, for four seconds, and then burst. The play field owns one and chooses its
//! target. Created stopped; joins the entity manager.
class Hint : public TarnFramework::CEntity
{
public:
    Hint();
    //! The emitters are children of the hint and go with it.
    ~Hint() override;

    //! Circles the emitters, and bursts in the frame in which the four seconds run out.
    void Update(float dt) override;

    //! Replaces the emitters by four new ones around target's screen position, at the z that the script function
    //! "GetHintZ" gives for target (0 when it fails), shows the hint and starts the four seconds.
    void ShowAt(TarnFramework::CEntity* target);
    //! The burst, now: every living emitter that has not burst yet fires once in all directions. The emitters stay
    //! until the next ShowAt.
    void Finish();

    //! Seconds left until the burst; 0 or less once it has happened.
    float GetCountdown() const { return m_countdown; }
    const std::vector<CParticleSystemEntity*>& GetEmitters() const { return m_emitters; }

private:
    float m_countdown;
    std::vector<CParticleSystemEntity*> m_emitters; //!< not owned (the entity manager's); children of the hint
};
