/*
 * Stores rows as owned items and tracks a single selection index that every removal keeps valid.
 * Rows are drawn top-down with a bitmap font looked up by name on each render. Row height is taken
 * from the font when it is set, so a missing font leaves 15-pixel rows without text. A click maps
 * the mouse's offset from the rectangle's top to a row and reports the press through a listener
 * reference that goes empty once a listener entity is deleted.
 */
#include "framework/tarn/CListboxEntity.h"

#include "framework/tarn/CListboxListener.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

#include "engine/oakFont.h"
#include "engine/oakResourceManager.h"
#include "engine/oakSprite.h"

#include <algorithm>

namespace TarnFramework
{

namespace
{

constexpr DWORD kDefaultHighlight = 0x64646464;
constexpr const char* kDefaultFont = "Main";
//! What a press tells the listener in place of the row's text.
constexpr const char* kClickText = "11111";

float RowHeight(const oakFont* font)
{
    // A font 20 pixels high gives 20 x 0.5 + 15 = 25-pixel rows; no font gives 15.
    return (font ? font->GetHeight() : 0.0f) * 0.5f + 15.0f;
}

DWORD ScaleAlpha(DWORD colour, float opacity)
{
    // Only the alpha is scaled, and it is clamped to 0xFF: alpha 0xFF at opacity 0.5 becomes 127
    // (0x7F).
    const auto alpha = static_cast<DWORD>(static_cast<float>(colour >> 24) * opacity);
    return (colour & 0x00FFFFFF) | (std::min<DWORD>(alpha, 0xFF) << 24);
}

} // namespace

CListboxEntity::CListboxEntity(const std::string& name, CListboxListener* listener)
    : m_listener(listener), m_itemHeight(0.0f), m_selection(-1), m_highlight(new oakSprite(0, 0.0f, 0.0f, 1.0f, 1.0f)),
      m_fontName(kDefaultFont), m_highlightColor(kDefaultHighlight)
{
    SetName(name);
    m_highlight->SetColor(kDefaultHighlight);
    m_itemHeight = RowHeight(Font(true));
}

CListboxEntity::~CListboxEntity() = default;

oakFont* CListboxEntity::Font(bool logMissing) const
{
    oakResourceManager* resources = m_engine->resourceManager;
    oakFont* font = resources ? resources->GetFont(m_fontName.c_str()) : nullptr;
    if (!font && logMissing)
        CGameLog::Instance()->Error("Failed to find font \"" + m_fontName + "\" for list box \"" + m_name +
                                    "\": its rows are 15 pixels high and show no text");
    return font;
}

void CListboxEntity::SetFont(const std::string& name)
{
    m_fontName = name;
    m_itemHeight = RowHeight(Font(true));
}

void CListboxEntity::SetSize(float w, float h)
{
    m_rect.x1 = GetScrX() - w * 0.5f;
    m_rect.y1 = GetScrY() - h * 0.5f;
    m_rect.x2 = m_rect.x1 + w;
    m_rect.y2 = m_rect.y1 + h;
}

void CListboxEntity::AddItem(const std::string& text, std::uint32_t data)
{
    if (!text.empty())
        m_items.push_back(std::make_unique<SListboxItem>(SListboxItem{data, text}));
}

void CListboxEntity::RemoveItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    m_items.erase(m_items.begin() + index);
    // Keeps the selection on the same item: with row 3 selected, removing row 1 moves the
    // selection to 2.
    if (m_selection == index)
        m_selection = -1;
    else if (m_selection > index)
        --m_selection;
}

void CListboxEntity::Clear()
{
    m_selection = -1;
    m_items.clear();
}

void CListboxEntity::SetSelection(int index)
{
    if (index >= 0 && index < GetItemCount())
        m_selection = index;
}

SListboxItem* CListboxEntity::GetSelectedItem() const
{
    // Relies on m_selection being -1 or in range, which RemoveItem, Clear and SetSelection
    // maintain.
    return m_selection >= 0 ? m_items[static_cast<std::size_t>(m_selection)].get() : nullptr;
}

int CListboxEntity::FindItem(const std::string& text) const
{
    if (text.empty())
        return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[static_cast<std::size_t>(i)]->m_text == text)
            return i;
    return -1;
}

int CListboxEntity::FindItemByData(std::uint32_t data) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[static_cast<std::size_t>(i)]->m_data == data)
            return i;
    return -1;
}

void CListboxEntity::OnLeftButton(bool pressed)
{
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    GetFrameMouse(mouseX, mouseY);
    // Divides the offset from the top by the row height and truncates: with the top at 100, rows
    // 25 high and the mouse at 160, this gives 2.4, so row 2. A row past the end is ignored by
    // SetSelection, and the old selection stays.
    const int row = static_cast<int>((mouseY - m_rect.y1) / m_itemHeight);
    SetSelection(row);
    CListboxListener* listener = m_listener.Get();
    if (pressed && listener)
        listener->OnListboxClick(GetName(), kClickText);
}

void CListboxEntity::Render()
{
    if (m_items.empty())
        return;
    // With a height of 100 and 25-pixel rows, rows 0 to 2 are drawn; row 3 would end exactly at
    // the bottom and is left out.
    const float width = m_rect.x2 - m_rect.x1;
    const float height = m_rect.y2 - m_rect.y1;
    const float opacity = GetScrOpacity();
    const float centreX = GetScrX();
    const float top = GetScrY() - height * 0.5f;
    oakFont* font = Font(false);
    if (font)
        font->SetColor(ScaleAlpha(0xFFFFFFFF, opacity));
    // A row is drawn only when it ends strictly inside the rectangle.
    for (int row = 0; row < GetItemCount() && static_cast<float>(row + 1) < height / m_itemHeight; ++row)
        DrawRow(font, row, centreX - width * 0.5f, centreX + width * 0.5f, top, opacity);
    // The font is put back to opaque white after drawing, so the faded colour does not stay on it.
    if (font)
        font->SetColor(0xFFFFFFFF);
}

void CListboxEntity::DrawRow(oakFont* font, int row, float left, float right, float top, float opacity)
{
    const float rowTop = top + static_cast<float>(row) * m_itemHeight;
    // The bar is drawn before the text, so the row's text sits on top of it.
    if (row == m_selection)
    {
        m_highlight->SetColor(ScaleAlpha(m_highlightColor, opacity));
        m_highlight->RenderStretch(left, rowTop, right, rowTop + m_itemHeight);
    }
    if (font)
        font->Render((left + right) * 0.5f, rowTop - 7.0f + 3.0f, OAKTEXT_CENTER,
                     m_items[static_cast<std::size_t>(row)]->m_text.c_str());
}

} // namespace TarnFramework
