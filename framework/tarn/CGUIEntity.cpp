/*
 * Keeps every GUI entity in one static list and, on each update, compares the frame's mouse
 * position with the entity's rectangle. An entity hears the mouse only when no other listed entity
 * covers that point, judged by effective layer first and screen Z second, so overlapping widgets
 * share one pointer. Presses start only over an uncovered entity; releases end them wherever the
 * mouse is.
 */
#include "framework/tarn/CGUIEntity.h"

#include "framework/tarn/CEngine.h"

#include "engine/OAK.h"

#include <algorithm>

namespace TarnFramework
{

namespace
{

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

} // namespace

void CGUIEntity::GetFrameMouse(float& x, float& y)
{
    if (const CEngine* owner = CEngine::GetInstance())
    {
        x = owner->GetMouseX();
        y = owner->GetMouseY();
        return;
    }
    OAK* oak = oakCreate(OAK_VERSION);
    oak->Input_GetMousePos(&x, &y);
    oak->Release();
}

std::vector<CGUIEntity*>& CGUIEntity::Entities()
{
    // A function-local static is built on first use, so entities constructed during static
    // initialisation still find the list.
    static std::vector<CGUIEntity*> entities;
    return entities;
}

CGUIEntity::CGUIEntity() : m_rect(0.0f, 0.0f, 0.0f, 0.0f), m_mouseOver(false), m_leftDown(false), m_rightDown(false)
{
    Entities().push_back(this);
}

CGUIEntity::~CGUIEntity()
{
    std::vector<CGUIEntity*>& entities = Entities();
    entities.erase(std::find(entities.begin(), entities.end(), this));
}

void CGUIEntity::Update(float)
{
    TrackMouse();
}

void CGUIEntity::OnPositionChanged()
{
    CEntity::OnPositionChanged();
    const float width = m_rect.x2 - m_rect.x1;
    const float height = m_rect.y2 - m_rect.y1;
    // Keeps the size and centres the rectangle on the screen position: a 100 x 40 rectangle moved
    // to (200, 300) becomes (150, 280)-(250, 320).
    m_rect.x1 = GetScrX() - width * 0.5f;
    m_rect.x2 = m_rect.x1 + width;
    m_rect.y1 = GetScrY() - height * 0.5f;
    m_rect.y2 = m_rect.y1 + height;
}

void CGUIEntity::OnMouseOver(bool) {}

void CGUIEntity::OnLeftButton(bool) {}

void CGUIEntity::OnRightButton(bool) {}

bool CGUIEntity::HitTest(float x, float y) const
{
    return m_rect.x1 <= x && x < m_rect.x2 && m_rect.y1 <= y && y < m_rect.y2;
}

void CGUIEntity::SetRect(float x, float y, float w, float h)
{
    m_rect = oakRect(x, y, x + w, y + h);
}

bool CGUIEntity::Covers(const CGUIEntity& other, float x, float y) const
{
    if (!HitTest(x, y) || IsPaused() || !m_visible || m_destroyed || IsHidden())
        return false;
    const float layer = GetLayer();
    const float otherLayer = other.GetLayer();
    // With equal layer and equal screen Z neither entity covers the other, so both then see the
    // mouse.
    return layer > otherLayer || (layer == otherLayer && GetScrZ() > other.GetScrZ());
}

bool CGUIEntity::IsCoveredAt(float x, float y) const
{
    for (const CGUIEntity* entity : Entities())
        if (entity != this && entity->Covers(*this, x, y))
            return true;
    return false;
}

void CGUIEntity::TrackMouse()
{
    float x = 0.0f;
    float y = 0.0f;
    GetFrameMouse(x, y);
    OAK* oak = oakCreate(OAK_VERSION);
    const bool leftPressed = oak->Input_KeyDown(kLeftButton);
    const bool rightPressed = oak->Input_KeyDown(kRightButton);
    const bool leftReleased = oak->Input_KeyUp(kLeftButton);
    const bool rightReleased = oak->Input_KeyUp(kRightButton);
    // All four button states are read, and the interface released, before any callback runs.
    oak->Release();

    if (HitTest(x, y))
    {
        if (IsCoveredAt(x, y))
        {
            if (m_mouseOver)
            {
                m_mouseOver = false;
                OnMouseOver(false);
            }
            // A covered entity stops here, so this frame it hears neither presses nor releases.
            return;
        }
        if (!m_mouseOver)
        {
            m_mouseOver = true;
            OnMouseOver(true);
        }
        if (leftPressed)
        {
            m_leftDown = true;
            OnLeftButton(true);
        }
        if (rightPressed)
        {
            m_rightDown = true;
            OnRightButton(true);
        }
    }
    else if (m_mouseOver)
    {
        m_mouseOver = false;
        OnMouseOver(false);
    }

    // These checks sit outside the hit test, so a release anywhere ends a press that began over
    // the entity.
    if (m_leftDown && leftReleased)
    {
        m_leftDown = false;
        OnLeftButton(false);
    }
    if (m_rightDown && rightReleased)
    {
        m_rightDown = false;
        OnRightButton(false);
    }
}

} // namespace TarnFramework
