/*
 * Draws one character through a shared resource-manager font, overriding the font's colour,
 * rotation and scale for this entity and restoring them afterwards.
 */
#include "game/entities/CLetterEntity.h"

#include "framework/services/CResourceManager.h"
#include "engine/oakFont.h"

CLetterEntity::CLetterEntity(char letter, const std::string& fontName) : m_letter(letter), m_fontName(fontName) {}

CLetterEntity::~CLetterEntity() = default;

void CLetterEntity::Render()
{
    const Bellwright::CFontHandle handle = Bellwright::CResourceManager::Instance()->GetFont(m_fontName, true);
    oakFont* font = handle.GetValue();
    const DWORD colour = font->GetColor();
    const float rotation = font->GetRotation();
    const float scale = font->GetScale();

    // The 0 to 1 opacity becomes the alpha byte and the RGB stays white; for example, opacity 0.5
    // gives 127.
    const DWORD alpha = static_cast<DWORD>(255.0f * GetScrOpacity());
    font->SetColor((alpha << 24) | 0x00FFFFFF);
    font->SetRotation(m_angle);
    font->SetScale(GetScale());
    font->Printf(GetScrX(), GetScrY() - 30.0f * GetScale() - 20.0f, OAKTEXT_LEFT, "%c", m_letter);

    font->SetRotation(rotation);
    font->SetScale(scale);
    font->SetColor(colour);
}
