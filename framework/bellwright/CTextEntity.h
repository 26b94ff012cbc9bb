#pragma once

#include "framework/bellwright/CGUIControl.h"
#include "framework/bellwright/CRenderClipper.h"
#include "framework/services/CResourceManager.h"

#include "engine/OAK.h"

#include <string>
#include <vector>

class oakFont;

namespace Bellwright
{

//! One text drawn with a bitmap font as an entity: placed, scaled, rotated and faded with its parent chain,
//! aligned on its position or broken into lines inside a box, optionally clipped, and drawn in a highlight colour
//! while the mouse is over it. The font is shared: its settings change only for the length of one call.
class CTextEntity : public CGUIControl, public CRenderClipper
{
public:
    //! Not handed to the entity manager.
    explicit CTextEntity(const std::string& name);

    void Update(float dt) override;
    void Render() override;
    //! Switches between the highlight colour (inside) and the normal colour; ignored while paused.
    void OnMouseOver(bool inside) override;

    //! The cache's font of that name ("SystemFont" for the built-in one); only the normal colour follows it.
    void SetFontByName(const std::string& name);
    //! Takes the font; the normal, highlight and current colours all become the font's colour. An empty handle
    //! is refused with a log line and the entity keeps its font.
    void SetFont(const CFontHandle& font);
    CFontHandle GetFont() const { return m_font; }

    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }
    //! OAKTEXT_LEFT, OAKTEXT_RIGHT or OAKTEXT_CENTER, plus OAKTEXT_MIDDLE.
    void SetTextAlignment(int alignment) { m_alignment = alignment; }
    int GetTextAlignment() const { return m_alignment; }
    //! The text box, unscaled pixels; -1 in either size means no box.
    void SetBorderSize(float width, float height);
    void SetColor(DWORD color);
    //! A colour text such as "0xFF00FF00".
    void SetColor(const std::string& color);
    DWORD GetColor() const { return m_color; }
    void SetHighlightColor(const std::string& color);
    DWORD GetHighlightColor() const { return m_highlightColor; }
    //! Extra pixels after every letter, in place of the font's own.
    void SetTracking(float tracking);
    //! Line spacing factor in place of the font's own.
    void SetSpacing(float spacing);
    //! The entity's line spacing, else the font's (1 without a font).
    float GetSpacing() const;
    //! Factor on top of the entity's screen scale when drawing.
    void SetFontScale(float scale) { m_fontScale = scale; }
    float GetFontScale() const { return m_fontScale; }
    void SetBlendMode(int blend) { m_blendMode = blend; }
    int GetBlendMode() const { return m_blendMode; }
    //! Clips drawing to (x, y, width, height) relative to the parent's screen position.
    void EnableClipping(float x, float y, float width, float height);

    //! The box width when there is a box, else the widest line of the text at the entity's screen scale.
    float GetWidth();
    //! The widest line of text at the entity's screen scale (0 without a font).
    float GetWidth(const std::string& text);
    //! Cuts text into pages that each fit a box of width x height with this entity's font, breaking between
    //! sentences where it can.
    std::vector<std::string> ExplodeText(const std::string& text, float width, float height);
    //! Cuts text into pages of whole lines that fit a box of width x height; a word wider than the box gets a
    //! line of its own.
    std::vector<std::string> ExplodeWords(const std::string& text, float width, float height);

private:
    bool HasBox() const { return m_borderWidth != -1.0f && m_borderHeight != -1.0f; }
    void DrawInBox(oakFont& font);
    void DrawOnPosition(oakFont& font);
    float MeasureAtScreenScale(const std::string& text, bool entityTracking);

    CFontHandle m_font; //!< nothing is drawn without one
    std::string m_text; //!< single-byte characters; "\n" starts a new line
    int m_alignment;
    float m_borderWidth;
    float m_borderHeight;
    DWORD m_color;
    DWORD m_highlightColor;
    DWORD m_currentColor; //!< the colour drawn: m_color or m_highlightColor
    float m_tracking;
    float m_spacing;
    bool m_trackingSet;
    bool m_spacingSet;
    float m_fontScale;
    int m_blendMode;
};

//! A new text entity with the empty name, the cache's font of that name and the localized text of key, handed to
//! the entity manager.
CTextEntity* CreateTextEntity(const std::string& font, const std::string& key);
//! The same with the text taken as given.
CTextEntity* CreateTextEntityWOLocalization(const std::string& font, const std::string& text);

} // namespace Bellwright
