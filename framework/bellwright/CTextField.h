#pragma once

#include "framework/bellwright/CGUIControl.h"

#include <memory>
#include <string>

namespace Bellwright
{

//! A one-line text input centred in the control's rectangle. While editable it takes one typed character per
//! frame through its character filter, with backspace to delete and Enter to perform the action; each change
//! of the text is posted as "TextChanged" with the field as sender. The font is the control's string attribute
//! "Font name".
class CTextField : public CGUIControl
{
public:
    //! Not handed to the entity manager.
    CTextField();

    //! The control's update, then the character of this frame while editable.
    void Update(float dt) override;
    void Render() override;
    //! A click never performs the action of a text field; Enter does.
    void OnMouseButton(bool down) override;

    const std::string& GetText() const { return m_text; }
    //! A different text is stored and posted as "TextChanged"; an equal one changes nothing. Not limited by the
    //! maximum length.
    void SetText(const std::string& text);
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }
    //! The largest length typing can reach; negative for no limit.
    int GetMaxLength() const { return m_maxLength; }
    void SetMaxLength(int length) { m_maxLength = length; }
    //! Extra pixels after every character, in place of the font's own.
    void SetTracking(float tracking);
    //! "(", ")", "-", "[", "]", "_", blank and ".".
    bool GetAcceptsSeparatorCharacters() const { return m_acceptsSeparators; }
    void SetAcceptsSeparatorCharacters(bool accepts) { m_acceptsSeparators = accepts; }
    //! The 64 Cyrillic letters of code page 1251 (bytes 0xC0 to 0xFF).
    bool GetAcceptsCyrillicCharacters() const { return m_acceptsCyrillic; }
    void SetAcceptsCyrillicCharacters(bool accepts) { m_acceptsCyrillic = accepts; }

    //! Whether typing c may append it under the current settings (the length limit aside).
    bool Accepts(unsigned char c) const;

private:
    void TakeCharacter(unsigned char c);

    bool m_editable;
    bool m_acceptsSeparators;
    bool m_acceptsCyrillic;
    std::string m_text;                //!< single-byte characters
    int m_maxLength;                   //!< negative: no limit
    std::unique_ptr<float> m_tracking; //!< null: the font's own tracking
};

//! A new text field handed to the entity manager.
CTextField* CreateTextField();

} // namespace Bellwright
