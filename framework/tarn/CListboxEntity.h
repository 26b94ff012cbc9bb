#pragma once

#include "framework/tarn/CGUIEntity.h"
#include "framework/tarn/CListenerRef.h"

#include "engine/OAK.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class oakFont;
class oakSprite;

namespace TarnFramework
{

class CListboxListener;

struct SListboxItem
{
    std::uint32_t m_data; //!< the caller's value
    std::string m_text;
};

//! A single column of text rows drawn with a bitmap font from the top of its rectangle, with one selectable row
//! behind a translucent bar. A press or release over the list selects the row under the mouse; a press also
//! tells the listener. It does not scroll: rows that do not end inside the rectangle are not drawn.
class CListboxEntity : public CGUIEntity
{
public:
    //! listener is not owned and must outlive the list box. The rows take their height from the font "Main".
    CListboxEntity(const std::string& name, CListboxListener* listener);
    ~CListboxEntity() override;

    void Render() override;
    //! Selects the row under the mouse (if any); on the press, tells the listener.
    void OnLeftButton(bool pressed) override;
    //! The font of the resource script called name; the row height becomes its height x 0.5 + 15.
    virtual void SetFont(const std::string& name);

    //! The rectangle of that size centred on the entity's screen position; later moves keep it centred.
    void SetSize(float w, float h);
    //! ARGB of the selection bar; its alpha is scaled by the screen opacity.
    void SetHighlightColor(DWORD colour) { m_highlightColor = colour; }

    //! Appends a row; an empty text is ignored.
    void AddItem(const std::string& text, std::uint32_t data);
    //! Deletes the row; a selection on it is cleared, one after it moves up with its row. Bad indices are ignored.
    void RemoveItem(int index);
    //! Deletes every row and clears the selection.
    void Clear();
    //! Bad indices are ignored.
    void SetSelection(int index);
    int GetSelection() const { return m_selection; }
    //! Null when nothing is selected.
    SListboxItem* GetSelectedItem() const;
    //! The first row with exactly that text; -1 for none or an empty text.
    int FindItem(const std::string& text) const;
    //! The first row with that value, or -1.
    int FindItemByData(std::uint32_t data) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const SListboxItem& GetItem(int index) const { return *m_items[static_cast<std::size_t>(index)]; }
    float GetItemHeight() const { return m_itemHeight; }

private:
    //! The font called m_fontName, or null (logged when logMissing).
    oakFont* Font(bool logMissing) const;
    void DrawRow(oakFont* font, int row, float left, float right, float top, float opacity);

    CListenerRef<CListboxListener> m_listener;          //!< not owned; told nothing once its screen is deleted
    std::vector<std::unique_ptr<SListboxItem>> m_items; //!< display order
    float m_itemHeight;                                 //!< pixels
    int m_selection;                                    //!< -1 for none
    std::unique_ptr<oakSprite> m_highlight;             //!< bar behind the selected row
    std::string m_fontName;
    DWORD m_highlightColor;
};

} // namespace TarnFramework
