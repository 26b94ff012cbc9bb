/*
 * Runs an owned engine particle system as an entity. Update drives emission and ageing, Render
 * moves the emitter to the entity's screen position and draws it, and SetGeneration or the first
 * Update decides when emission starts. They share m_started, so whichever comes first ends the
 * automatic start.
 */
#include "game/entities/CParticleSystemEntity.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"
#include "engine/oakResourceManager.h"

CParticleSystemEntity::CParticleSystemEntity() : m_started(false), m_affectedByAngle(false) {}

CParticleSystemEntity::~CParticleSystemEntity() = default;

void CParticleSystemEntity::SetParticleSystem(const std::string& fileName, oakSprite* sprite)
{
    // The old system is destroyed before the new one is built, so the two never exist together.
    m_system.reset();
    m_system = std::make_unique<oakParticleSystem>(fileName.c_str(), sprite);
}

void CParticleSystemEntity::SetGeneration(bool on)
{
    // This is set even without a system, so a system set later is not started automatically
    // either.
    m_started = true;
    if (!m_system)
        return;
    if (on)
        m_system->Fire();
    else
        m_system->Stop(false);
}

void CParticleSystemEntity::Update(float dt)
{
    if (!m_system)
        return;
    if (!m_started)
    {
        m_started = true;
        // Stopping and then firing starts emission from a clean state; the update returns without
        // ageing the particles this frame.
        m_system->Stop(false);
        m_system->Fire();
        return;
    }
    // A hidden entity skips the update, so its particles neither move nor age until it is shown
    // again.
    if (!IsVisible())
        return;
    if (!m_affectedByAngle)
    {
        m_system->Update(dt);
        return;
    }
    // Only the particles born in this update leave in the turned direction; the system keeps its own.
    const float direction = m_system->info.fDirection;
    // For example, a direction of 1.0 and a screen angle of 0.5 emit at 1.5 during this update,
    // and 1.0 is then put back.
    m_system->info.fDirection = direction + GetScrAngle();
    m_system->Update(dt);
    m_system->info.fDirection = direction;
}

void CParticleSystemEntity::Render()
{
    if (!m_system)
        return;
    OAK* oak = oakCreate(OAK_VERSION);
    // The rectangle's four fields are truncated to int for the clipping call; the call with no
    // arguments below turns clipping off again.
    if (m_clipRect)
        oak->Gfx_SetClipping(static_cast<int>(m_clipRect->x1), static_cast<int>(m_clipRect->y1),
                             static_cast<int>(m_clipRect->x2), static_cast<int>(m_clipRect->y2));
    m_system->MoveTo(GetScrX(), GetScrY(), false);
    // Nothing is drawn while no particle is alive.
    if (m_system->GetParticlesAlive() > 0)
        m_system->Render();
    if (m_clipRect)
        oak->Gfx_SetClipping();
    oak->Release();
}

CParticleSystemEntity* CreateParticleSystemEntity(const std::string& fileName, const std::string& spriteName)
{
    auto* entity = new CParticleSystemEntity();
    TarnFramework::AddToEntityManager(entity);
    // The entity is registered before the sprite lookup, so it exists in the manager even when the
    // sprite is missing, and the null sprite is still passed on.
    oakResourceManager* resources = TarnFramework::EngineServices()->resourceManager;
    oakSprite* sprite = resources ? resources->GetSprite(spriteName.c_str()) : nullptr;
    if (!sprite)
        CGameLog::Instance()->Warning("Failed to find sprite \"" + spriteName + "\" for particle system \"" + fileName +
                                      "\": its particles are not drawn");
    entity->SetParticleSystem(fileName, sprite);
    return entity;
}
