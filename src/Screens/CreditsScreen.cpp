/*
 * Runs the scrolling credits: a layout of two logos, localized section headings with their name
 * lines and a closing notice moves up through a clipping rectangle at m_speed pixels per second.
 * m_offset is the layout's top edge. Update lowers it, and once the whole layout has passed above
 * the rectangle's top it either restarts the layout at the bottom or stops the screen. Render both
 * draws the layout and measures its height into m_contentHeight, which Update needs in order to
 * know when the scroll has ended. Any button press plays a sound, destroys the screen and gives
 * the focus back.
 */
#include "src/Screens/CreditsScreen.h"

#include "src/Screens/CScreenExDelegate.h"

#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CLocalization.h"
#include "framework/services/CResourceManager.h"

#include "engine/OAK.h"
#include "engine/oakFont.h"
#include "engine/oakResourceManager.h"
#include "engine/oakSprite.h"

#include <vector>

namespace
{

// The layout rises by this many pixels per second: 30 pixels each second until m_speed is changed.
constexpr float kDefaultSpeed = 30.0f;
// These sizes are used only when no engine exists at construction.
constexpr float kDefaultScreenWidth = 1024.0f;
constexpr float kDefaultScreenHeight = 768.0f;
const std::string kFontName = "data/Font/default.fnt";
constexpr DWORD kNameColour = 0xFFFFFF;
constexpr DWORD kHeadingColour = 0xFFFF9B;

// Distances of the layout at scale 1, from its origin or from the line before.
constexpr float kMakerLogoY = 64.0f;
constexpr float kStudioLogoY = 270.0f;
constexpr float kFirstHeadingY = 420.0f;
constexpr float kHeadingToNames = 15.0f;
constexpr float kLineSpacing = 40.0f;
constexpr float kSectionSpacing = 100.0f;
constexpr float kNoticeLines = 3.0f;

// The heading is a localization key; the names are drawn as they stand, unlocalized.
struct SSection
{
    const char* headingKey;
    std::vector<const char*> names;
};

const std::vector<SSection>& Sections()
{
    static const std::vector<SSection> sections = {
        {"CREDITS_PRODUCERS", {"ADA PENROSE", "TOBIAS QUILL", "MARGIT VANCE"}},
        {"CREDITS_PROJECT_MANAGER", {"HELENA STROUD"}},
        {"CREDITS_SCENARIO", {"OSWIN MARCH"}},
        {"CREDITS_GAME_DESIGN", {"TOBIAS QUILL"}},
        {"CREDITS_HEAD_OF_PROGRAMMING", {"JONAS ELDRIDGE"}},
        {"CREDITS_PROGRAMMING",
         {"JONAS ELDRIDGE", "PRIYA NANDAKUMAR", "LEO HARTWELL", "INES CARVALHO", "RUPERT OAKES", "SASHA VOLKOVA",
          "MILO FENWICK", "CLARA BRENNER", "DEV PATEL", "NORA LINDQVIST", "OWEN PRICE", "YUKI TANAKA"}},
        {"CREDITS_ART_DIRECTOR", {"BEATRICE MOSS"}},
        {"CREDITS_LEAD_ARTIST", {"FELIX AMBROSE"}},
        {"CREDITS_ARTISTS",
         {"FELIX AMBROSE",   "GRETA HOLM",     "HUGO DELACROIX", "IRIS CALLOWAY",  "JASPER WYNNE",  "KATYA ORLOVA",
          "LIAM DONNELLY",   "MAREN SOLBERG",  "NICO ROSSI",     "OLIVE TRENT",    "PAVEL NOVAK",   "QUINN HARLOW",
          "ROSA MENDEZ",     "SILAS GRANT",    "TESSA BLOOM",    "ULRICH HAAS",    "VERA LINDGREN", "WILL ASHBY",
          "XENIA MARKOVA",   "YARA HADDAD",    "ZANE CORBIN",    "AMELIA FROST",   "BRUNO KESSLER", "CELIA DUVAL",
          "DORIAN FLETCHER", "ELSA NORDIN",    "FINN GALLAGHER", "GWEN PARRISH",   "HARVEY COLE",   "IMOGEN LACEY",
          "JULES MARCEAU",   "KIRA BELMONT"}},
        {"CREDITS_QUALITY_ASSURANCE", {"LUCAS WREN", "MIRA OSTROVA", "NATHAN BIRCH", "OPHELIA STONE"}},
        {"CREDITS_MUSIC_SOUND", {"QUILLMOOR SOUND STUDIO"}},
        {"CREDITS_COMPOSER", {"PERCIVAL LARK"}},
        {"CREDITS_SPECIAL_THANKS",
         {"OUR FAMILIES", "THE PLAYTESTERS", "ROSALIND AUBREY", "SEBASTIAN CROFT", "THEO MARLOWE", "UNA FITZGERALD",
          "VICTOR HALE", "WINIFRED ASH", "EVERYONE WHO PLAYS"}},
    };
    return sections;
}

// This is drawn last, in the heading colour; kNoticeLines reserves room for it in the measured
// height.
constexpr const char* kNotice = "THE CLOCKMAKER'S ATTIC (C) QUILLMOOR\nALL RIGHTS RESERVED";

DWORD WithAlpha(DWORD alpha, DWORD colour)
{
    // Alpha goes into the top byte, so colour must have a zero top byte or the OR mixes the two;
    // opacity 0.5 gives alpha 127.
    return (alpha << 24) | colour;
}

void PlaySoundOnce(const char* name)
{
    // With no audio manager, the sound is skipped.
    if (TarnFramework::CAudioManager* audio = TarnFramework::EngineServices()->audioManager)
        audio->PlaySound(name, false);
}

} // namespace

CreditsScreen::CreditsScreen(const std::string& name)
    : CScreenEx(name), m_cyclic(true), m_offset(0.0f), m_speed(kDefaultSpeed), m_contentHeight(-1.0f), m_rectX(0.0f),
      m_rectY(0.0f), m_rectWidth(0.0f), m_rectHeight(0.0f)
{
    OAK* oak = Engine();
    const float width = oak ? static_cast<float>(oak->System_GetState(OAK_SCREENWIDTH)) : kDefaultScreenWidth;
    const float height = oak ? static_cast<float>(oak->System_GetState(OAK_SCREENHEIGHT)) : kDefaultScreenHeight;
    // SetRect also puts the layout's top at the rectangle's bottom, so the credits enter from
    // below.
    SetRect(0.0f, 0.0f, width, height);
    // Headings are localized once, here; Render indexes m_headings in step with Sections().
    m_headings.reserve(Sections().size());
    for (const SSection& section : Sections())
        m_headings.push_back(CLocalization::Instance()->GetString(section.headingKey));
}

CreditsScreen::~CreditsScreen() = default;

void CreditsScreen::SetRect(float x, float y, float width, float height)
{
    m_rectX = x;
    m_rectY = y;
    m_rectWidth = width;
    m_rectHeight = height;
    SetClippingRect(x, y, width, height);
    // With the rectangle 0, 0, 1024, 768 the offset becomes 768, just below the visible area.
    m_offset = y + height;
}

void CreditsScreen::Update(float dt)
{
    CScreenEx::Update(dt);
    // At 30 pixels per second and dt 0.02, the offset drops by 0.6.
    m_offset -= m_speed * dt;
    if (!HasScrolledOut())
        return;
    // Cyclic credits restart just below the rectangle.
    if (m_cyclic)
        m_offset = m_rectY + m_rectHeight;
    else
        Stop();
}

bool CreditsScreen::HasScrolledOut() const
{
    // Measured by the drawing: nothing ends before the screen has been drawn once.
    return m_contentHeight > 0.0f && m_offset < m_rectY - m_contentHeight;
}

void CreditsScreen::Render()
{
    ApplyClipping();
    // A missing font still lets the layout cursor advance, so the height is measured even though
    // no text is drawn.
    Bellwright::CFontHandle handle = Bellwright::CResourceManager::Instance()->GetFont(kFontName, true);
    oakFont* font = handle ? handle.GetValue() : nullptr;
    const float scale = GetScrScale();
    const float o = m_offset;
    const float xc = m_rectX + m_rectWidth * 0.5f;
    // Opacity 1 gives alpha 255; the text fades with the screen.
    const DWORD alpha = static_cast<DWORD>(GetScrOpacity() * 255.0f);
    const DWORD nameColour = WithAlpha(alpha, kNameColour);
    const DWORD headingColour = WithAlpha(alpha, kHeadingColour);

    // Logo positions are scaled distances from the offset, so the whole layout grows with the
    // screen's scale.
    RenderLogo("QuillmoorLogoMini", o + kMakerLogoY * scale, scale, nameColour);
    RenderLogo("TWLogoCredits", o + kStudioLogoY * scale, scale, nameColour);

    float y = o + kFirstHeadingY * scale;
    if (font)
        font->SetScale(scale);
    for (std::size_t i = 0; i < Sections().size(); ++i)
    {
        const SSection& section = Sections()[i];
        if (font)
        {
            font->SetColor(headingColour);
            font->Render(xc, y, OAKTEXT_CENTER, m_headings[i].c_str());
        }
        // Each name line advances 40 before drawing, so at scale 1 the first name sits 15 + 40 =
        // 55 below its heading.
        y += kHeadingToNames * scale;
        if (font)
            font->SetColor(nameColour);
        for (const char* line : section.names)
        {
            y += kLineSpacing * scale;
            if (font)
                font->Render(xc, y, OAKTEXT_CENTER, line);
        }
        // The gap to the next heading is 100 after the section's last name.
        y += kSectionSpacing * scale;
    }
    if (font)
    {
        font->SetColor(headingColour);
        font->Render(xc, y, OAKTEXT_CENTER, kNotice);
        // The font is shared with every other user of the file.
        font->SetColor(0xFFFFFFFF);
        font->SetScale(1.0f);
    }
    // The height is measured from the offset, so it does not depend on the scroll position. At
    // scale 1, one section with one name gives 420 + 15 + 40 + 100 = 575, plus 120 for the notice,
    // which is 695.
    m_contentHeight = y + kNoticeLines * kLineSpacing * scale - o;
    RestoreClipping();
}

void CreditsScreen::RenderLogo(const char* sprite, float y, float scale, std::uint32_t colour)
{
    oakResourceManager* resources = TarnFramework::EngineServices()->resourceManager;
    // A missing resource manager is treated like a missing logo.
    oakSprite* logo = resources ? resources->GetSprite(sprite) : nullptr;
    // A logo the resource script lacks is left out; the layout stays as it is.
    if (!logo)
        return;
    logo->SetColor(colour);
    // The logo is drawn at the rectangle's horizontal middle, unrotated, at the same scale on both
    // axes.
    logo->RenderEx(m_rectX + m_rectWidth * 0.5f, y, 0.0f, scale, scale);
}

// These empty overrides never set the base class's m_hasFocus, so it stays false for this screen.
void CreditsScreen::OnFocusGained() {}

void CreditsScreen::OnFocusLost() {}

void CreditsScreen::ButtonPress(const std::string&)
{
    // The button's name is ignored: every press closes the credits.
    PlaySoundOnce("BtnPress");
    // Destroy is called directly, with no fade-out.
    Destroy();
    // The controller brings back the screen made current before this one; a screen put on the focus stack twice
    // would keep the focus after its second release.
    if (CScreenExDelegate* controller = GetDelegate())
        controller->RemoveScreen(this);
    if (TarnFramework::CEntityManager* entities = TarnFramework::EngineServices()->entityManager)
        entities->ReleaseFocus(this);
}

void CreditsScreen::OnButtonPressed(const std::string& name)
{
    // Every button reporting to this screen closes it, whatever its name.
    ButtonPress(name);
}

void CreditsScreen::OnButtonMouseEnter(const std::string&)
{
    // Hovering only plays a sound; unlike the base screen, no script function is called.
    PlaySoundOnce("BtnOver");
}

CreditsScreen* CreateCreditsScreen()
{
    // The screen is named "credits"; the CScreenEx constructor registers it with the entity
    // manager.
    return new CreditsScreen("credits");
}
