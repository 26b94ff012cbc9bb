#pragma once

#include "framework/tarn/CEntity.h"

#include "engine/oakParticleSystem.h"
#include "engine/oakRect.h"

#include <memory>
#include <optional>
#include <string>

class oakSprite;

//! Runs an engine particle system in the entity tree: the emitter follows the entity's screen position and may turn
//! with its screen angle. A new system starts emitting on the first update that finds it (unless generation was
//! switched already); a hidden entity freezes its particles.
class CParticleSystemEntity : public TarnFramework::CEntity
{
public:
    CParticleSystemEntity();
    ~CParticleSystemEntity() override;

    //! Replaces the system by one read from the ".psi" file, drawn with sprite (not owned; null draws nothing).
    //! The new system is not started here.
    virtual void SetParticleSystem(const std::string& fileName, oakSprite* sprite);
    //! On: emission starts again; off: emission stops and the live particles run out their lives. Either way the
    //! automatic start is over. Nothing happens to a missing system.
    void SetGeneration(bool on);
    //! While on, the emission direction is turned by the entity's screen angle.
    void AffectedByEntityAngle(bool on) { m_affectedByAngle = on; }
    //! Clips drawing to the rectangle, read as x, y, width, height.
    void SetClipRect(float x1, float y1, float x2, float y2) { m_clipRect = oakRect(x1, y1, x2, y2); }

    //! Null until a system is set; owned by the entity.
    oakParticleSystem* GetParticleSystem() const { return m_system.get(); }

    void Update(float dt) override;
    void Render() override;

private:
    std::unique_ptr<oakParticleSystem> m_system;
    bool m_started;         //!< the automatic start is over
    bool m_affectedByAngle; //!< turn the emission direction by the screen angle
    std::optional<oakRect> m_clipRect;
};

//! A new particle-system entity handed to the entity manager, which owns it, with the system of the ".psi" file
//! drawn with the resource script's sprite of that name. A sprite name that no resource script declares is logged;
//! the system then draws nothing.
CParticleSystemEntity* CreateParticleSystemEntity(const std::string& fileName, const std::string& spriteName);
