/*
 * Implements a one-line text input. While editable, Update reads one engine character per frame
 * and passes it to TakeCharacter. Backspace, Enter and Escape are handled first, then the length
 * limit, then the Accepts filter built on the Latin, digit, Cyrillic and separator tests. Every
 * real change goes through SetText, which posts "TextChanged". Render looks the font up by the
 * "Font name" attribute each frame and restores the colour and tracking it changes.
 */
#include "framework/bellwright/CTextField.h"

#include "framework/bellwright/CNotificationCenter.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/services/CResourceManager.h"

#include "engine/OAK.h"
#include "engine/oakFont.h"

#include <cstring>

namespace Bellwright
{

namespace
{

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kEscape = 27;
constexpr unsigned char kFirstCyrillic = 0xC0; // code page 1251: capital A to small ya run up to 0xFF
constexpr char kSeparators[] = "()-[]_ .";
constexpr char kFontAttribute[] = "Font name";
constexpr char kTextChanged[] = "TextChanged";

bool IsLatinLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsSeparator(unsigned char c)
{
    // The zero test is needed because strchr also finds the string's terminating zero.
    return c != 0 && std::strchr(kSeparators, c) != nullptr;
}

} // namespace

CTextField::CTextField() : m_editable(false), m_acceptsSeparators(true), m_acceptsCyrillic(false), m_maxLength(-1) {}

void CTextField::Update(float dt)
{
    CGUIControl::Update(dt);
    if (!m_editable || Engine() == nullptr)
        return;
    // Only one character is taken per frame. A 0 from the engine is ignored by TakeCharacter.
    TakeCharacter(static_cast<unsigned char>(Engine()->Input_GetChar()));
}

void CTextField::TakeCharacter(unsigned char c)
{
    switch (c)
    {
    case kBackspace:
        if (!m_text.empty())
            SetText(m_text.substr(0, m_text.size() - 1));
        return;
    case kEnter:
        PerformAction();
        return;
    case kEscape:
    case 0:
        return;
    default:
        break;
    }
    // For example, with max length 3 and text "abc", a fourth letter is dropped.
    if (m_maxLength >= 0 && m_text.size() >= static_cast<std::size_t>(m_maxLength))
        return;
    if (Accepts(c))
        SetText(m_text + static_cast<char>(c));
}

bool CTextField::Accepts(unsigned char c) const
{
    return IsLatinLetter(c) || IsDigit(c) || (m_acceptsCyrillic && c >= kFirstCyrillic) ||
           (m_acceptsSeparators && IsSeparator(c));
}

void CTextField::OnMouseButton(bool) {}

void CTextField::SetText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Backspace, typing and outside calls all post through this line, with the field as sender.
    CNotificationCenter::GetInstance()->PostNotification(kTextChanged, this);
}

void CTextField::SetTracking(float tracking)
{
    if (!m_tracking)
        m_tracking = std::make_unique<float>(tracking);
    else
        *m_tracking = tracking;
}

void CTextField::Render()
{
    std::string fontName;
    m_attributes.GetAttribute(kFontAttribute, fontName);
    // Without the attribute, or with an unknown name, no font is found and nothing is drawn.
    const CFontHandle handle = CResourceManager::Instance()->GetFont(fontName, true);
    if (!handle)
        return;
    oakFont& font = *handle.GetValue();
    const DWORD color = font.GetColor();
    const float tracking = font.GetTracking();
    font.SetColor(SETA(color, static_cast<DWORD>(static_cast<float>(GETA(color)) * GetScrOpacity())));
    if (m_tracking)
        font.SetTracking(*m_tracking);
    const float x = m_rect.x + m_rect.width / 2.0f;
    const float y = m_rect.y + m_rect.height / 2.0f - font.GetHeight() * font.GetScale() / 2.0f;
    // While editable a bar is appended as a cursor. Since the text is centred, the whole line
    // shifts as it grows.
    font.Printf(x, y, OAKTEXT_CENTER, m_editable ? "%s|" : "%s", m_text.c_str());
    // Only tracking and colour are restored, the two settings this method changes.
    font.SetTracking(tracking);
    font.SetColor(color);
}

CTextField* CreateTextField()
{
    auto* field = new CTextField;
    TarnFramework::AddToEntityManager(field);
    return field;
}

} // namespace Bellwright
