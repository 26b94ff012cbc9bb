/*
 * Implements a check box whose integer state toggles on a release over its rectangle and picks
 * which of two loaded images Render stretches over it.
 */
#include "framework/bellwright/CCheckBox.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/ControlImage.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/services/MousePosition.h"

namespace Bellwright
{

CCheckBox::CCheckBox() : m_state(0) {}

CCheckBox::~CCheckBox() = default;

void CCheckBox::Update(float dt)
{
    CGUIControl::Update(dt);
}

void CCheckBox::SetState(int state)
{
    if (state != m_state)
        m_state = state;
}

void CCheckBox::SetOnTexture(const std::string& texture)
{
    // Replaces the previous on-image.
    m_onImage = LoadControlImage(texture);
}

void CCheckBox::SetOffTexture(const std::string& texture)
{
    m_offImage = LoadControlImage(texture);
}

void CCheckBox::OnMouseButton(bool down)
{
    // A press does nothing; all work happens on release.
    if (down)
        return;
    const Point mouse = GetMousePos();
    // Uses the mouse position at the time of the call.
    if (HitTest(mouse.x, mouse.y))
        m_state = m_state == 0 ? 1 : 0;
    if (m_pressed && m_mouseOver)
        PerformAction();
}

void CCheckBox::Render()
{
    // The rectangle's far corner, so the image fills the whole control.
    const float x2 = m_rect.x + m_rect.width;
    const float y2 = m_rect.y + m_rect.height;
    if (m_state != 0 && m_onImage)
    {
        // The fade lives only for this draw of the on-image.
        const CFadedImage faded(*m_onImage, GetScrOpacity());
        m_onImage->RenderStretch(m_rect.x, m_rect.y, x2, y2);
    }
    else if (m_offImage)
    {
        m_offImage->RenderStretch(m_rect.x, m_rect.y, x2, y2);
    }
}

CCheckBox* CreateCheckBox()
{
    auto* box = new CCheckBox;
    // The entity manager takes the new box.
    TarnFramework::AddToEntityManager(box);
    return box;
}

} // namespace Bellwright
