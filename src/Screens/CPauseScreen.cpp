/*
 * Builds the pause overlay: a dark veil and a full-screen GUI area as children, and the localised
 * "PAUSE" text drawn in red at the screen's fading opacity. A key press while the screen has focus
 * closes it and sends the listener "SetPaused" with 0 once. Losing focus destroys the screen
 * without that message.
 */
#include "src/Screens/CPauseScreen.h"

#include "src/Base/CQuestionListener.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CGUIEntity.h"
#include "framework/tarn/CSpriteEntity.h"
#include "framework/services/CLocalization.h"

#include "engine/OAK.h"
#include "engine/oakFont.h"
#include "engine/oakSprite.h"

namespace
{

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr DWORD kVeilColour = 0x99000000;
constexpr float kVeilZ = -10.0f;
constexpr float kTextX = 512.0f;
constexpr float kTextY = 284.0f;

//! The dark veil: one untextured pixel, stretched over the screen from its top-left corner.
class CVeil : public TarnFramework::CSpriteEntity
{
public:
    CVeil()
    {
        CreateSpriteFromTexture("");
        m_sprite->SetHotSpot(0.0f, 0.0f);
        m_color = kVeilColour;
    }
};

} // namespace

CPauseScreen::CPauseScreen(CQuestionListener* listener)
    : CScreenEx("PauseScreen"), m_focusLost(false), m_closed(false), m_listener(listener),
      m_font(Bellwright::CResourceManager::Instance()->GetFont("data/Font/default.fnt", true)),
      m_text(CLocalization::Instance()->GetString("PAUSE"))
{
    SetOpacity(0.0f);

    auto* veil = new CVeil();
    veil->AttachTo(this);
    veil->SetZ(kVeilZ);
    veil->SetScaleX(kScreenWidth);
    veil->SetScaleY(kScreenHeight);
    TarnFramework::AddToEntityManager(veil);

    auto* area = new TarnFramework::CGUIEntity();
    area->AttachTo(this);
    area->SetRect(0.0f, 0.0f, kScreenWidth, kScreenHeight);
    TarnFramework::AddToEntityManager(area);

    ScreenShow();
    m_focusLost = false;
}

CPauseScreen::~CPauseScreen() = default;

void CPauseScreen::Update(float dt)
{
    CScreenEx::Update(dt);
    OAK* oak = Engine();
    // Keys are ignored while the focus is lost; any non-zero key code closes the screen.
    if (oak && oak->Input_GetKey() != 0 && !m_focusLost)
        Close();
}

void CPauseScreen::Close()
{
    // Presses during the fade-out would repeat the message; the listener hears the close once.
    if (m_closed)
        return;
    m_closed = true;
    // A null listener still lets the screen close.
    if (m_listener)
        m_listener->OnQuestionAnswer2("SetPaused", 0);
    ScreenDestroy();
}

void CPauseScreen::Render()
{
    // Without a loaded font, nothing is drawn.
    oakFont* font = m_font ? m_font.GetValue() : nullptr;
    if (!font)
        return;
    // Opacity 0..1 is scaled to an alpha byte; for example, 0.5 gives 127.5, which the cast cuts
    // to 127.
    const DWORD alpha = static_cast<DWORD>(255.0f * GetScrOpacity());
    font->SetColor(ARGB(alpha, 0xFF, 0, 0));
    font->Render(kTextX, kTextY, OAKTEXT_CENTER, m_text.c_str());
}

void CPauseScreen::OnFocusGained()
{
    CScreenEntity::OnFocusGained();
    // Regaining focus lets a key press close the screen again.
    m_focusLost = false;
}

void CPauseScreen::OnFocusLost()
{
    CScreenEntity::OnFocusLost();
    m_focusLost = true;
    // Setting m_closed means a later Close neither notifies the listener nor destroys the screen
    // again.
    m_closed = true;
    ScreenDestroy();
}
