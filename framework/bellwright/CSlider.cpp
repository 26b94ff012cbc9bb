/*
 * Runs the slider's drag cycle. A button press copies the committed value into the drag value.
 * Each Update while dragging recomputes that value from the mouse x through ValueAt, and in
 * continuous mode also performs the action every frame. The release commits the drag value and
 * performs the action. GetKnobCentre reads the drag value while dragging, so the knob follows the
 * mouse before the value is committed.
 */
#include "framework/bellwright/CSlider.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/ControlImage.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/services/MousePosition.h"

namespace Bellwright
{

float Clamp(float value, float low, float high)
{
    if (value < low)
        value = low;
    if (value > high)
        value = high;
    return value;
}

CSlider::CSlider() : m_continuous(false), m_dragging(false), m_value(0.0f), m_dragValue(0.0f), m_knobSize(5) {}

CSlider::~CSlider() = default;

void CSlider::SetValue(float value)
{
    if (value != m_value)
        m_value = value;
}

void CSlider::SetBackgroundTexture(const std::string& texture)
{
    m_background = LoadControlImage(texture);
}

void CSlider::SetKnobTexture(const std::string& texture)
{
    m_knob = LoadControlImage(texture);
}

float CSlider::ValueAt(float mouseX) const
{
    const float knob = static_cast<float>(m_knobSize);
    const float track = m_rect.width - knob;
    // A knob as wide as the rectangle or wider leaves no track to slide along.
    if (!(track > 0.0f))
        return 0.0f;
    // The track is the rectangle width minus the knob, with the mouse measured from the knob's
    // half-width. For example, with x 100, width 110 and knob 10 the track is 100: mouse x 155
    // gives (155-100-5)/100 = 0.5, and mouse x 100 gives -0.05, clamped to 0.
    return Clamp((mouseX - m_rect.x - knob / 2.0f) / track, 0.0f, 1.0f);
}

Point CSlider::GetKnobCentre() const
{
    const float knob = static_cast<float>(m_knobSize);
    const float value = m_dragging ? m_dragValue : m_value;
    // This is the inverse of ValueAt: value 0 puts the centre at x + knob/2 and value 1 at x +
    // width - knob/2, vertically in the middle of the rectangle.
    return Point(m_rect.x + knob / 2.0f + (m_rect.width - knob) * value, m_rect.y + m_rect.height / 2.0f);
}

void CSlider::OnMouseButton(bool down)
{
    if (down)
    {
        m_dragging = true;
        // Starting from the committed value keeps the knob where it is until the next Update moves
        // it under the mouse.
        m_dragValue = m_value;
        return;
    }
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_dragValue != m_value)
        m_value = m_dragValue;
    // Every release that ends a drag performs the action, even when the value came back unchanged.
    PerformAction();
}

void CSlider::Update(float dt)
{
    if (m_dragging)
    {
        m_dragValue = ValueAt(GetMousePos().x);
        if (m_continuous)
            PerformAction();
    }
    CGUIControl::Update(dt);
}

void CSlider::Render()
{
    if (m_background)
        m_background->RenderStretch(m_rect.x, m_rect.y, m_rect.x + m_rect.width, m_rect.y + m_rect.height);
    if (m_knob)
    {
        const CFadedImage faded(*m_knob, GetScrOpacity());
        const Point centre = GetKnobCentre();
        m_knob->Render(centre.x, centre.y);
    }
}

CSlider* CreateSlider()
{
    auto* slider = new CSlider;
    TarnFramework::AddToEntityManager(slider);
    return slider;
}

} // namespace Bellwright
