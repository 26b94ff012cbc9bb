/*
 * Draws one text entity with a shared bitmap font and cuts long texts into pages. Render and the
 * width queries set scale, tracking, spacing, colour, blend mode or rotation on the shared font. A
 * scoped keeper writes the old settings back when the call ends. Render draws either inside the
 * border box or on the entity's position, rotating through the engine transform in the second
 * case. ExplodeText first splits the text into sentences and packs them into pages using
 * ExplodeWords. ExplodeWords fills lines word by word, measured with GetWidth(text) at the
 * entity's screen scale, and closes a page when its lines reach the box height.
 */
#include "framework/bellwright/CTextEntity.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/services/CGameLog.h"
#include "framework/services/CLocalization.h"
#include "framework/services/TextLines.h"
#include "framework/services/TextUtils.h"

#include "engine/oakFont.h"

namespace Bellwright
{

namespace
{

//! Puts back every setting of a shared font that drawing or measuring changes.
class CFontSettingsKeeper
{
public:
    // All six settings are read here, before the caller changes any of them. The destructor runs
    // on every exit from the enclosing scope, so other users of the same font see it unchanged.
    explicit CFontSettingsKeeper(oakFont& font)
        : m_font(font), m_scale(font.GetScale()), m_rotation(font.GetRotation()), m_color(font.GetColor()),
          m_blend(font.GetBlendMode()), m_tracking(font.GetTracking()), m_spacing(font.GetSpacing())
    {
    }
    CFontSettingsKeeper(const CFontSettingsKeeper&) = delete;
    CFontSettingsKeeper& operator=(const CFontSettingsKeeper&) = delete;
    ~CFontSettingsKeeper()
    {
        m_font.SetScale(m_scale);
        m_font.SetRotation(m_rotation);
        m_font.SetColor(m_color);
        m_font.SetBlendMode(m_blend);
        m_font.SetTracking(m_tracking);
        m_font.SetSpacing(m_spacing);
    }

private:
    oakFont& m_font;
    float m_scale;
    float m_rotation;
    DWORD m_color;
    int m_blend;
    float m_tracking;
    float m_spacing;
};

// Blanks go only between pieces. For example, {"a", "b", "c"} with first 1 gives "b c"; a first at
// or past the end gives the empty string.
std::string JoinWithBlanks(const std::vector<std::string>& pieces, std::size_t first = 0)
{
    std::string joined;
    for (std::size_t i = first; i < pieces.size(); ++i)
    {
        if (i > first)
            joined += ' ';
        joined += pieces[i];
    }
    return joined;
}

DWORD WithAlphaScaled(DWORD color, float opacity)
{
    // The alpha is scaled by opacity and truncated toward zero: alpha 255 at opacity 0.5 gives
    // 127.
    return SETA(color, static_cast<DWORD>(static_cast<float>(GETA(color)) * opacity));
}

} // namespace

// The border sizes of -1 mean no box, so Render draws on the position. The unset tracking and
// spacing flags leave the font's own values in use.
CTextEntity::CTextEntity(const std::string& name)
    : m_alignment(OAKTEXT_CENTER), m_borderWidth(-1.0f), m_borderHeight(-1.0f), m_color(0xFFFFFFFF),
      m_highlightColor(0xFFFFFFFF), m_currentColor(0xFFFFFFFF), m_tracking(0.0f), m_spacing(1.0f), m_trackingSet(false),
      m_spacingSet(false), m_fontScale(1.0f), m_blendMode(BLEND_DEFAULT)
{
    SetName(name);
}

void CTextEntity::Update(float dt)
{
    CGUIControl::Update(dt);
}

void CTextEntity::OnMouseOver(bool inside)
{
    if (IsPaused())
        return;
    // The colour is picked at the moment of the event. A later SetColor replaces the current
    // colour with the normal one even while the mouse is inside.
    m_currentColor = inside ? m_highlightColor : m_color;
}

void CTextEntity::SetFontByName(const std::string& name)
{
    m_font = CResourceManager::Instance()->GetFont(name, true);
    // Only the normal colour follows the font. The highlight colour and the drawn colour keep
    // their old values until the mouse moves or SetColor is called.
    if (m_font)
        m_color = m_font.GetValue()->GetColor();
}

void CTextEntity::SetFont(const CFontHandle& font)
{
    if (!font || font.GetValue() == nullptr)
    {
        CGameLog::Instance()->Warning("Failed to set the font of text entity \"" + m_name + "\": no font given");
        return;
    }
    m_font = font;
    m_color = m_highlightColor = m_currentColor = font.GetValue()->GetColor();
}

void CTextEntity::SetBorderSize(float width, float height)
{
    m_borderWidth = width;
    m_borderHeight = height;
}

void CTextEntity::SetColor(DWORD color)
{
    m_color = m_currentColor = color;
}

void CTextEntity::SetColor(const std::string& color)
{
    SetColor(HexStringToColor(color.c_str()));
}

void CTextEntity::SetHighlightColor(const std::string& color)
{
    m_highlightColor = HexStringToColor(color.c_str());
}

void CTextEntity::SetTracking(float tracking)
{
    m_tracking = tracking;
    m_trackingSet = true;
}

void CTextEntity::SetSpacing(float spacing)
{
    m_spacing = spacing;
    m_spacingSet = true;
}

float CTextEntity::GetSpacing() const
{
    if (m_spacingSet)
        return m_spacing;
    // An explicit spacing wins over the font's, even one set before any font.
    return m_font ? m_font.GetValue()->GetSpacing() : 1.0f;
}

void CTextEntity::EnableClipping(float x, float y, float width, float height)
{
    // Without a parent the rectangle is taken as absolute screen coordinates.
    const float originX = m_parent ? m_parent->GetScrX() : 0.0f;
    const float originY = m_parent ? m_parent->GetScrY() : 0.0f;
    SetClippingRect(originX + x, originY + y, width, height);
}

void CTextEntity::Render()
{
    if (m_text.empty() || !m_font)
        return;
    oakFont& font = *m_font.GetValue();
    // The keeper is declared before the first change, so the font is restored after drawing and
    // after RestoreClipping.
    CFontSettingsKeeper keeper(font);
    font.SetScale(GetScrScale() * m_fontScale);
    if (m_trackingSet)
        font.SetTracking(m_tracking);
    if (m_spacingSet)
        font.SetSpacing(m_spacing);
    font.SetColor(WithAlphaScaled(m_currentColor, GetScrOpacity()));
    font.SetBlendMode(m_blendMode);
    // ApplyClipping and RestoreClipping bracket both drawing paths.
    ApplyClipping();
    if (HasBox())
        DrawInBox(font);
    else
        DrawOnPosition(font);
    RestoreClipping();
}

void CTextEntity::DrawInBox(oakFont& font)
{
    // A boxed text is not rotated.
    const float boxWidth = GetScrScaleX() * m_borderWidth;
    const float boxHeight = GetScrScaleY() * m_borderHeight;
    float x = GetScrX();
    // With centred text the position marks the middle of the box. For example, box width 200 at
    // screen x 300 starts the box at 200.
    if (m_alignment & OAKTEXT_CENTER)
        x -= boxWidth / 2.0f;
    // The position is the vertical middle of the first line, so y moves up by half a scaled line
    // height.
    const float y = GetScrY() - font.GetHeight() * font.GetScale() / 2.0f;
    font.PrintfBox(x, y, boxWidth, boxHeight, m_alignment, "%s", m_text.c_str());
}

void CTextEntity::DrawOnPosition(oakFont& font)
{
    float x = GetScrX();
    float y = GetScrY();
    const float angle = GetScrAngle();
    OAK* oak = Engine();
    // Rotation needs the engine. The transform moves the origin to the position and rotates there,
    // so the text is printed at (0, 0).
    const bool rotated = angle != 0.0f && oak != nullptr;
    if (rotated)
    {
        oak->Gfx_SetTransform(0.0f, 0.0f, x, y, -angle, 1.0f, 1.0f);
        x = 0.0f;
        y = 0.0f;
    }
    const float lineHeight = font.GetHeight() * font.GetScale();
    // The position is the middle of the first line, or of the whole block when vertically centred.
    if ((m_alignment & OAKTEXT_VERTMASK) == OAKTEXT_MIDDLE)
        y -= lineHeight * static_cast<float>(CountLines(m_text)) / 2.0f;
    else
        y -= lineHeight / 2.0f;
    font.Printf(x, y, m_alignment, "%s", m_text.c_str());
    if (rotated)
        oak->Gfx_SetTransform();
}

float CTextEntity::MeasureAtScreenScale(const std::string& text, bool entityTracking)
{
    if (!m_font)
        return 0.0f;
    oakFont& font = *m_font.GetValue();
    CFontSettingsKeeper keeper(font);
    // The measure uses the screen scale without m_fontScale and with the entity's rotation, unlike
    // Render.
    font.SetScale(GetScrScale());
    font.SetRotation(GetScrAngle());
    // GetWidth(text) passes false here, so page breaking measures with the font's own tracking.
    if (entityTracking && m_trackingSet)
        font.SetTracking(m_tracking);
    return font.GetStringWidth(text.c_str(), true);
}

float CTextEntity::GetWidth()
{
    // The box width is returned as given, without the screen scale.
    if (HasBox())
        return m_borderWidth;
    return MeasureAtScreenScale(m_text, true);
}

float CTextEntity::GetWidth(const std::string& text)
{
    return MeasureAtScreenScale(text, false);
}

std::vector<std::string> CTextEntity::ExplodeText(const std::string& text, float width, float height)
{
    static const std::vector<std::string> kSentenceEnds = {".", "!", "?", "..."};
    const std::vector<std::string> sentences = ExplodeStringWithSeparators(kSentenceEnds, text);
    std::vector<std::string> result;
    std::string current;
    std::size_t i = 0;
    while (i < sentences.size())
    {
        // The gathered text plus the next sentence is tried as a whole. If it fits one page, the
        // sentence joins the gathered text.
        const std::vector<std::string> pages = ExplodeWords(current + sentences[i], width, height);
        if (pages.size() > 1)
        {
            if (!current.empty())
            {
                // The sentence does not fit beside what is gathered: close that page and try it again alone.
                result.push_back(current);
                current.clear();
                continue;
            }
            result.push_back(pages.front());
            // A lone sentence longer than a page gives its first page directly. Its remaining
            // pages, rejoined with blanks, become the gathered text that later sentences are added
            // to.
            current = JoinWithBlanks(pages, 1);
        }
        else
        {
            current += sentences[i];
        }
        ++i;
    }
    // The gathered text still pending is cut by ExplodeWords, which may yield more than one page.
    if (!current.empty())
    {
        for (const std::string& page : ExplodeWords(current, width, height))
            result.push_back(page);
    }
    return result;
}

std::vector<std::string> CTextEntity::ExplodeWords(const std::string& text, float width, float height)
{
    const std::vector<std::string> words = ExplodeString(" ", text);
    float lineHeight = 0.0f;
    if (m_font)
    {
        const oakFont& font = *m_font.GetValue();
        // The line height includes spacing and screen scale. Without a font it stays 0, the page
        // check below never passes, and all lines land on one page.
        lineHeight = font.GetHeight() * font.GetScale() * font.GetSpacing() * GetScrScale();
    }
    std::vector<std::string> pages;
    std::vector<std::string> box;
    std::string line;
    std::size_t i = 0;
    while (i < words.size())
    {
        const std::size_t first = i;
        // The width test uses a strict less-than, so a line exactly as wide as the box is refused.
        while (i < words.size() && GetWidth(line + " " + words[i]) < width)
        {
            if (!line.empty())
                line += ' ';
            line += words[i++];
        }
        // A word wider than the box still takes a line of its own, so every pass moves on.
        if (i == first)
            line = words[i++];
        // A page closes only before a new line is added. With line height 20 and height 50 the
        // check first passes at three lines (60), so each page holds three lines.
        if (!box.empty() && static_cast<float>(box.size()) * lineHeight >= height)
        {
            pages.push_back(JoinWithBlanks(box));
            box.clear();
        }
        box.push_back(line);
        line.clear();
    }
    // The last box is always pushed, so text with no words yields one empty page.
    pages.push_back(JoinWithBlanks(box));
    return pages;
}

CTextEntity* CreateTextEntityWOLocalization(const std::string& font, const std::string& text)
{
    // The entity gets the empty name, and its font is looked up before the text is set.
    auto* entity = new CTextEntity("");
    entity->SetFontByName(font);
    entity->SetText(text);
    TarnFramework::AddToEntityManager(entity);
    return entity;
}

CTextEntity* CreateTextEntity(const std::string& font, const std::string& key)
{
    // The key's localized string becomes the text unchanged.
    return CreateTextEntityWOLocalization(font, CLocalization::Instance()->GetString(key));
}

} // namespace Bellwright
