/*
 * Drives the hint effect: ShowAt puts fresh particle emitters on a circle around the target and
 * starts a countdown, Update turns them around the hint's origin each frame and calls Finish once
 * the countdown crosses zero, and Finish rewrites each emitter's particle settings for a one-off
 * burst. The hint stays stopped until ShowAt makes it go.
 */
#include "src/Screens/Level/PlayField/Hint.h"

#include "game/entities/CParticleSystemEntity.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CEngine.h"
#include "framework/services/ScriptBinding.h"

#include "engine/oakParticleSystem.h"
#include "engine/oakResourceManager.h"
#include "engine/oakVector.h"

#include <cmath>

namespace
{

const char* const kEmitterFile = "data/ParticleSystem/HintNew.psi";
const char* const kEmitterSprite = "HintNewParticle";
constexpr float kShowTime = 4.0f;
constexpr float kRadius = 60.0f;
constexpr double kQuarterTurn = 1.5707963705062866;
constexpr double kFullTurn = 6.2831854820251465;
constexpr float kTurnPerSecond = 3.1415927410125732f;
// Also marks an emitter that has burst already.
constexpr int kBurstEmission = 400;

oakSprite* EmitterSprite()
{
    const TarnFramework::CEngine* engine = TarnFramework::CEngine::GetInstance();
    oakResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    // Null without an engine or resource manager.
    return resources ? resources->GetSprite(kEmitterSprite) : nullptr;
}

} // namespace

Hint::Hint() : m_countdown(0.0f)
{
    // Stopped before it joins the entity manager, so it is not updated until ShowAt calls Go.
    CEntity::Stop();
    TarnFramework::AddToEntityManager(this);
}

Hint::~Hint() = default;

void Hint::Update(float dt)
{
    // Only the crossing from above 0 bursts: the countdown keeps falling below 0 afterwards and
    // Finish is not called again.
    const bool wasRunning = m_countdown > 0.0f;
    m_countdown -= dt;
    if (wasRunning && m_countdown <= 0.0f)
        Finish();
    for (CParticleSystemEntity* emitter : m_emitters)
    {
        oakVector position(emitter->GetX(), emitter->GetY());
        // Positions are relative to the hint, so rotating them turns the emitters around the
        // target; at 60 frames a second each frame turns about 0.052 radians.
        position.Rotate(dt * kTurnPerSecond);
        emitter->SetXY(position.x, position.y);
    }
}

void Hint::ShowAt(TarnFramework::CEntity* target)
{
    for (CParticleSystemEntity* emitter : m_emitters)
        emitter->Destroy();
    m_emitters.clear();
    // One emitter per quarter turn from 0, at radius 60: angle 0 gives (60, 0).
    for (double angle = 0.0; angle < kFullTurn; angle += kQuarterTurn)
    {
        auto* emitter = new CParticleSystemEntity();
        emitter->AttachTo(this);
        emitter->SetParticleSystem(kEmitterFile, EmitterSprite());
        TarnFramework::AddToEntityManager(emitter);
        m_emitters.push_back(emitter);
        emitter->SetXY(static_cast<float>(std::cos(angle) * kRadius), static_cast<float>(std::sin(angle) * kRadius));
    }
    if (target)
    {
        SetScrXY(target->GetScrX(), target->GetScrY());
        SetZ(Bellwright::CScriptManager::Instance()->CallFunction<float>("GetHintZ", target));
    }
    Show();
    Go();
    m_countdown = kShowTime;
}

void Hint::Finish()
{
    // Zeroed so that Update does not burst a second time.
    if (m_countdown > 0.0f)
        m_countdown = 0.0f;
    for (CParticleSystemEntity* emitter : m_emitters)
    {
        oakParticleSystem* system = emitter->GetParticleSystem();
        if (!emitter->IsAlive() || !system || system->info.nEmission == kBurstEmission)
            continue;
        oakParticleSystemInfo& info = system->info;
        info.nEmission = kBurstEmission;
        info.fLifetime = 0.8f;
        info.fParticleLifeMin = 1.0f;
        info.fParticleLifeMax = 2.0f;
        info.fSpread = 6.2831855f;
        info.fSpeedMin = 20.0f;
        info.fSpeedMax = 30.0f;
        system->Fire();
    }
}
