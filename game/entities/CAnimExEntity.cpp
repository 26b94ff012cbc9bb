/*
 * Script controls on top of the framework's animation entity. The animation is looked up by name
 * in the engine's resource manager, and each animation setter then forwards to it and does nothing
 * while there is none. Position and scale go to the base entity instead.
 */
#include "game/entities/CAnimExEntity.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"
#include "engine/oakAnimation.h"
#include "engine/oakResourceManager.h"

CAnimExEntity::CAnimExEntity() = default;

CAnimExEntity::~CAnimExEntity() = default;

void CAnimExEntity::SetAnimRef(const std::string& name)
{
    // A missing resource manager counts as an unknown name, so the warning is logged in that case
    // too.
    oakAnimation* animation =
        m_engine->resourceManager ? m_engine->resourceManager->GetAnimation(name.c_str()) : nullptr;
    if (!animation)
        CGameLog::Instance()->Warning("Failed to find animation \"" + name + "\" for entity \"" + GetName() + "\"");
    // Also called with null, so a failed lookup replaces any earlier animation instead of keeping
    // it.
    SetAnimationRef(animation);
}

void CAnimExEntity::SetHotSpot(float x, float y)
{
    if (!m_animation)
        return;
    m_animation->hotX = x;
    m_animation->hotY = y;
}

void CAnimExEntity::Play()
{
    if (m_animation)
        m_animation->Play();
}

void CAnimExEntity::SetFrame(int frame)
{
    if (m_animation)
        m_animation->SetFrame(frame);
}

void CAnimExEntity::SetFlip(bool x, bool y, bool hotSpot)
{
    if (m_animation)
        m_animation->SetFlip(x, y, hotSpot);
}

void CAnimExEntity::SetPosXY(float x, float y)
{
    SetXY(x, y);
}

void CAnimExEntity::SetScaleXY(float scaleX, float scaleY)
{
    SetScaleX(scaleX);
    SetScaleY(scaleY);
}

void CAnimExEntity::SetPosZ(float z)
{
    SetZ(z);
}

void CAnimExEntity::SetColor(DWORD color)
{
    // The colour is stored even when there is no animation to tint.
    m_color = color;
    if (m_animation)
        m_animation->SetColor(color);
}

void CAnimExEntity::SetBlendMode(int mode)
{
    // The mode goes straight into the quad with no check of its value.
    if (m_animation)
        m_animation->quad.blend = mode;
}

void CAnimExEntity::SetMode(int mode)
{
    if (m_animation)
        m_animation->SetMode(mode);
}

CAnimExEntity* CreateAnimationEntity()
{
    auto* entity = new CAnimExEntity();
    TarnFramework::AddToEntityManager(entity);
    return entity;
}
