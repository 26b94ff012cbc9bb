/*
 * Sets up the menu's P shortcut and fade-in, routes a shortcut's button name to the matching
 * visible child control, and plays the hover sound when the engine has an audio manager.
 */
#include "src/Screens/CMenuScreen.h"

#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/SEngineServices.h"

namespace
{

constexpr int kSelectPlayerKey = 0x50; // P
constexpr float kMenuZ = -1.0f;
constexpr float kMenuLayer = 1.0f;

} // namespace

CMenuScreen::CMenuScreen(const std::string& name) : CScreenEx(name)
{
    // The P key's entry names the button that ButtonPress looks up among the children.
    m_keyShortcuts[kSelectPlayerKey] = "SelectPlayer";
    SetZ(kMenuZ);
    SetOpacity(0.0f);
    ScreenShow();
    SetLayer(kMenuLayer);
}

void CMenuScreen::OnFocusGained()
{
    CScreenEntity::OnFocusGained();
    if (IsHidden())
        ScreenShow();
}

void CMenuScreen::ButtonPress(const std::string& name)
{
    for (TarnFramework::CEntity* child : GetChildren())
    {
        // Children that are not GUI controls are skipped. The first visible control with the name
        // performs its action and ends the search.
        auto* control = dynamic_cast<Bellwright::CGUIControl*>(child);
        if (control && control->GetName() == name && !control->IsHidden())
        {
            control->PerformAction();
            return;
        }
    }
}

void CMenuScreen::OnButtonMouseEnter(const std::string&)
{
    // Without an audio manager, entering a button is silent.
    if (TarnFramework::CAudioManager* audio = m_engine->audioManager)
        audio->PlaySound("MouseOver", false);
}

void CMenuScreen::OnButtonMouseLeave(const std::string&) {}

CMenuScreen* CreateMenuScreen(const std::string& name)
{
    return new CMenuScreen(name);
}
