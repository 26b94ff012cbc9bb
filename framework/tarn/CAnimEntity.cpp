/*
 * Keeps one animation, owned or borrowed, advancing it on Update and drawing it through DrawTinted
 * on Render. Only Replace frees an owned animation before taking the next one, so all three
 * setters and the destructor go through it.
 */
#include "framework/tarn/CAnimEntity.h"

#include "framework/tarn/EntityDrawing.h"
#include "engine/oakAnimation.h"

namespace TarnFramework
{

CAnimEntity::CAnimEntity()
    : m_animation(nullptr), m_ownsAnimation(false), m_color(0xFFFFFFFF), m_restoreColor(0xFFFFFFFF)
{
}

CAnimEntity::~CAnimEntity()
{
    Replace(nullptr, false);
}

void CAnimEntity::Replace(oakAnimation* animation, bool owned)
{
    // The ownership flag belongs to the pointer being dropped, so it is checked before both are
    // overwritten.
    if (m_ownsAnimation)
        delete m_animation;
    m_animation = animation;
    m_ownsAnimation = owned;
}

void CAnimEntity::CreateAnimation(const std::string& textureName, int frames, float fps, float x, float y, float w,
                                  float h)
{
    const HTEXTURE tex = EntityTexture(*m_engine, textureName, "animation");
    Replace(new oakAnimation(tex, frames, fps, x, y, w, h), true);
    m_animation->SetHotSpot(w / 2.0f, h / 2.0f);
    // A created animation starts white and untinted rather than taking its own colour.
    m_color = m_restoreColor = 0xFFFFFFFF;
}

void CAnimEntity::SetAnimationRef(oakAnimation* animation)
{
    Replace(animation, false);
    // A null reference keeps the previous colours.
    if (m_animation)
        m_color = m_restoreColor = m_animation->GetColor();
}

void CAnimEntity::SetAnimationCopy(const oakAnimation& animation)
{
    Replace(new oakAnimation(animation), true);
    m_color = m_restoreColor = m_animation->GetColor();
}

void CAnimEntity::Update(float dt)
{
    if (m_animation)
        m_animation->Update(dt);
}

void CAnimEntity::Render()
{
    if (m_animation)
        DrawTinted(*this, *m_animation, m_color, m_restoreColor);
}

} // namespace TarnFramework
