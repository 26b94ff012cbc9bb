#pragma once

#include "framework/bellwright/CGUIControl.h"

#include <memory>
#include <string>

namespace Bellwright
{

class CAnimation;

//! Shows a progress of 0 to 1 as a progress image stretched over the filled part of an inner rectangle, with a
//! background image drawn over the whole rectangle on top. Takes no input, but covers the controls below it.
class CProgressBar : public CGUIControl
{
public:
    //! Not handed to the entity manager.
    CProgressBar();
    ~CProgressBar() override;

    //! No key equivalent and no mouse tracking.
    void Update(float dt) override;
    void Render() override;

    float GetProgress() const { return m_progress; }
    //! Stores a different value clamped to 0..1.
    void SetProgress(float progress);
    float GetVerticalMargin() const { return m_verticalMargin; }
    void SetVerticalMargin(float margin) { m_verticalMargin = margin; }
    float GetHorizontalMargin() const { return m_horizontalMargin; }
    void SetHorizontalMargin(float margin) { m_horizontalMargin = margin; }
    //! One frame over the whole texture of that name, in place of the image held.
    void SetBackgroundTexture(const std::string& texture);
    void SetProgressTexture(const std::string& texture);

    //! (x + dx, y + dy, width - 2 dx, height - 2 dy).
    static Rect InsetRect(const Rect& rect, float dx, float dy);

private:
    float m_progress;
    float m_verticalMargin;   //!< inner rectangle's distance from the top and from the bottom
    float m_horizontalMargin; //!< from the left and from the right
    std::unique_ptr<CAnimation> m_background;
    std::unique_ptr<CAnimation> m_progressImage;
};

//! A new progress bar handed to the entity manager.
CProgressBar* CreateProgressBar();

} // namespace Bellwright
