#pragma once

#include "framework/bellwright/CGUIControl.h"

#include <memory>
#include <string>

namespace Bellwright
{

class CAnimation;

//! A horizontal slider: a background stretched over the rectangle and a knob dragged along it, for a value of 0
//! to 1. Letting go of the knob performs the action; in continuous mode so does every frame of the drag.
class CSlider : public CGUIControl
{
public:
    //! Not handed to the entity manager.
    CSlider();
    ~CSlider() override;

    //! Moves the drag to the mouse, then the control's update.
    void Update(float dt) override;
    void Render() override;
    //! A press starts a drag; the release commits it and performs the action.
    void OnMouseButton(bool down) override;

    //! The committed value; during a drag still the one from before it.
    float GetValue() const { return m_value; }
    //! Stored as given (not clamped), without an action.
    void SetValue(float value);
    int GetKnobSize() const { return m_knobSize; }
    void SetKnobSize(int size) { m_knobSize = size; }
    bool IsContinuous() const { return m_continuous; }
    void SetContinuous(bool continuous) { m_continuous = continuous; }
    void SetBackgroundTexture(const std::string& texture);
    void SetKnobTexture(const std::string& texture);

    bool IsDragging() const { return m_dragging; }
    //! The knob's centre, screen pixels.
    Point GetKnobCentre() const;
    //! The value under the mouse x: 0..1 along the knob's track; 0 when the track has no length.
    float ValueAt(float mouseX) const;

private:
    bool m_continuous;
    bool m_dragging;
    float m_value;
    float m_dragValue; //!< the value under the knob while dragging
    int m_knobSize;    //!< knob width, pixels, kept clear of both ends
    std::unique_ptr<CAnimation> m_background;
    std::unique_ptr<CAnimation> m_knob;
};

//! A new slider handed to the entity manager.
CSlider* CreateSlider();

//! value raised to low, then lowered to high (so with low above high the result is high).
float Clamp(float value, float low, float high);

} // namespace Bellwright
