/*
 * Implements a progress bar control that draws a stored fraction as the share of an inset
 * rectangle covered by the progress image. The background image is drawn afterwards over the full
 * rectangle. Each texture setter loads an owned image that replaces the previous one.
 */
#include "framework/bellwright/CProgressBar.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/ControlImage.h"
#include "framework/bellwright/CSlider.h"
#include "framework/tarn/AddToEntityManager.h"

namespace Bellwright
{

CProgressBar::CProgressBar() : m_progress(0.0f), m_verticalMargin(5.0f), m_horizontalMargin(5.0f) {}

CProgressBar::~CProgressBar() = default;

void CProgressBar::Update(float) {}

void CProgressBar::SetProgress(float progress)
{
    // Example: 1.5 is stored as 1. Passing the value already held changes nothing.
    if (progress != m_progress)
        m_progress = Clamp(progress, 0.0f, 1.0f);
}

void CProgressBar::SetBackgroundTexture(const std::string& texture)
{
    m_background = LoadControlImage(texture);
}

void CProgressBar::SetProgressTexture(const std::string& texture)
{
    m_progressImage = LoadControlImage(texture);
}

Rect CProgressBar::InsetRect(const Rect& rect, float dx, float dy)
{
    // Example: (0, 0, 100, 20) with dx 5 and dy 5 gives (5, 5, 90, 10).
    return Rect(rect.x + dx, rect.y + dy, rect.width - 2.0f * dx, rect.height - 2.0f * dy);
}

void CProgressBar::Render()
{
    if (m_progressImage)
    {
        const Rect inner = InsetRect(m_rect, m_horizontalMargin, m_verticalMargin);
        // Only the left part is filled: with progress 0.5 and the inner rect above, the image
        // spans x 5 to 50.
        m_progressImage->RenderStretch(inner.x, inner.y, inner.x + m_progress * inner.width, inner.y + inner.height);
    }
    if (m_background)
        m_background->RenderStretch(m_rect.x, m_rect.y, m_rect.x + m_rect.width, m_rect.y + m_rect.height);
}

CProgressBar* CreateProgressBar()
{
    auto* bar = new CProgressBar;
    TarnFramework::AddToEntityManager(bar);
    return bar;
}

} // namespace Bellwright
