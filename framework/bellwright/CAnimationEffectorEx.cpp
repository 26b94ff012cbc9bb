#include "framework/bellwright/CAnimationEffectorEx.h"

#include "framework/bellwright/CCompositionElement.h"

namespace Bellwright
{

CAnimationEffectorEx::CAnimationEffectorEx()
    : m_delayedStart(false), m_lifeTimeSet(false), m_delay(0.0f), m_lifeTimeStart(0.0f), m_lifeTimeEnd(0.0f)
{
}

CAnimationEffectorEx::~CAnimationEffectorEx() = default;

void CAnimationEffectorEx::PlayAt(float delay)
{
    m_delayedStart = true;
    m_delay = delay;
    Play();
}

void CAnimationEffectorEx::SetLifeTime(float start, float end)
{
    m_lifeTimeSet = true;
    m_lifeTimeStart = start;
    m_lifeTimeEnd = end;
    if (GetAnimationTime() < end)
        SetAnimationTime(end);
}

void CAnimationEffectorEx::SetToStart()
{
    ApplyStartValues();
    UpdateLifeTime();
}

void CAnimationEffectorEx::SetToFinish()
{
    ApplyFinishValues();
    UpdateLifeTime();
}

void CAnimationEffectorEx::Update(float dt)
{
    if (m_delayedStart)
    {
        m_delay -= dt;
        if (m_delay > 0.0f)
            return;
        m_delayedStart = false;
    }
    CAnimationEffector::Update(dt);
    UpdateLifeTime();
}

void CAnimationEffectorEx::UpdateLifeTime()
{
    if (!m_lifeTimeSet || !m_parent)
        return;
    ShowParent(m_lifeTimeStart <= m_time && m_time <= m_lifeTimeEnd);
}

void CAnimationEffectorEx::ShowParent(bool shown)
{
    // An element is drawn by its sequence, which reads the element's own flag, not the entity's.
    if (auto* element = dynamic_cast<CCompositionElement*>(m_parent))
    {
        element->SetVisible(shown);
        return;
    }
    // Judged by IsVisible: an entity hidden by an ancestor is left alone outside the window.
    if (m_parent->IsVisible() != shown)
        m_parent->SetVisible(shown);
}

} // namespace Bellwright
