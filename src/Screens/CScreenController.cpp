/*
 * Tracks which scripted screen is current and moves the entity manager's focus with it.
 * SetCurrentScreen releases the old screen's focus, pushes the new screen and makes this
 * controller its delegate. Screens then report back through ScreenDidFinish, which goes to the
 * script, and through RemoveScreen. Entities() is read on each call, so focus changes are skipped
 * while it is null.
 */
#include "src/Screens/CScreenController.h"

#include "src/Screens/CScreenEx.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/ScriptBinding.h"

#include <algorithm>

namespace
{

//! Null while no engine owner runs: screens are then tracked without focus changes.
TarnFramework::CEntityManager* Entities()
{
    return TarnFramework::EngineServices()->entityManager;
}

} // namespace

void CScreenController::SetCurrentScreen(CScreenEx* screen)
{
    if (screen == m_current)
        return;
    TarnFramework::CEntityManager* entities = Entities();
    if (m_current && entities)
        entities->ReleaseFocus(m_current);
    m_current = screen;
    if (!screen)
        return;
    // Only an identical top is skipped, so making A, B and then A current leaves A on the stack
    // twice.
    if (m_screens.empty() || m_screens.back() != screen)
        m_screens.push_back(screen);
    screen->SetDelegate(this);
    if (entities)
        entities->SetFocusTo(screen);
}

void CScreenController::ScreenDidFinish(CScreenEx* screen)
{
    Bellwright::CScriptManager::Instance()->CallFunction<void>("ScreenDidFinish", screen);
}

void CScreenController::RemoveScreen(CScreenEx* screen)
{
    // The erase-remove drops every entry of screen, not just the top one.
    m_screens.erase(std::remove(m_screens.begin(), m_screens.end(), screen), m_screens.end());
    if (screen != m_current)
        return;
    if (m_screens.empty())
        m_current = nullptr;
    else
        SetCurrentScreen(m_screens.back());
}

void CScreenController::ClearScreens()
{
    for (CScreenEx* screen : m_screens)
        screen->SetDelegate(nullptr);
}
