/*
 * Scrolls a parent animation entity's texture sideways while playing. Each Update reads the
 * animation's current texture rectangle and writes it back shifted by speed times dt. OnAttached
 * only warns about a parent of another type.
 */
#include "game/entities/CTextureEffector.h"

#include "game/entities/CAnimExEntity.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/services/CGameLog.h"
#include "engine/oakAnimation.h"

CTextureEffector::CTextureEffector() : m_playing(false), m_speed(1.0f)
{
    TarnFramework::AddToEntityManager(this);
}

CTextureEffector::~CTextureEffector() = default;

void CTextureEffector::Update(float dt)
{
    if (!m_playing)
        return;
    // Cast on every update; a null parent also casts to null and ends here.
    const auto* target = dynamic_cast<const CAnimExEntity*>(m_parent);
    oakAnimation* animation = target ? target->GetAnimation() : nullptr;
    if (!animation)
        return;
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    animation->GetTextureRect(&left, &top, &width, &height);
    // The sprite's own rectangle: the animation's would snap back to the current frame.
    animation->oakSprite::SetTextureRect(left + m_speed * dt, top, width, height, true);
}

void CTextureEffector::Stop() {}

void CTextureEffector::OnAttached()
{
    if (!dynamic_cast<const CAnimExEntity*>(m_parent))
        CGameLog::Instance()->Warning("Texture effector \"" + GetName() + "\" is attached to \"" + m_parent->GetName() +
                                      "\", which is no animation entity: it scrolls nothing");
}

CTextureEffector* CreateTextureEffector()
{
    return new CTextureEffector();
}
