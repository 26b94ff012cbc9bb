/*
 * Drives the load screen. The constructor shows the status line and reads the cache list. Each
 * Update adds a random step to a frame-counted progress value. Once the value reaches
 * kProgressEnd, Update switches the line to a pulsing prompt and waits for a key that finishes and
 * destroys the screen. The status line, the pulse and the bar are held through entity references
 * that a script's deletion can empty, so ForgetDeletedParts runs before they are used.
 */
#include "src/Screens/CLoadScreen.h"

#include "framework/bellwright/CProgressBar.h"
#include "framework/bellwright/CTextEntity.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CAnimationEffector.h"
#include "framework/services/CGameLog.h"
#include "framework/services/CLocalization.h"
#include "framework/services/XMLDocument.h"

#include "engine/OAK.h"

namespace
{

const char* const kDescriptionFile = "data/Screens/LoadScreen.xml";
const char* const kResourceElement = "ResourceToCache";
const char* const kStatusFont = "data/Font/ingame_menu.fnt";
constexpr float kStatusFontScale = 0.6f;
constexpr float kStatusX = 512.0f;
constexpr float kStatusY = 698.0f;
constexpr float kStatusZ = 100.0f;
// Bounds of the per-frame progress step.
constexpr int kSmallestStep = 5;
constexpr int kLargestStep = 25;

//! (time, uniform scale) of the status line's pulse: it swells to full size and back once a second.
constexpr float kPulseKeys[][2] = {{0.0f, 0.95f}, {0.25f, 0.95f}, {0.5f, 1.0f}, {0.75f, 0.95f}, {1.0f, 0.95f}};

} // namespace

CLoadScreen::CLoadScreen(const std::string& name)
    : CScreenEx(name), m_statusText(new Bellwright::CTextEntity("Press any key")), m_done(false), m_progress(0)
{
    SetOpacity(1.0f);
    ScreenShow();
    m_resourcesToCache = ReadResourcesToCache(kDescriptionFile);
    SetStatus("LOADING");
    m_statusText->SetXY(kStatusX, kStatusY);
    m_statusText->SetZ(kStatusZ);
    TarnFramework::AddToEntityManager(m_statusText.Get());
}

// The bar is a child entity: finishing destroyed it already, and otherwise (at shutdown) the entity manager
// deletes it with the screen.
CLoadScreen::~CLoadScreen() = default;

std::vector<std::string> CLoadScreen::ReadResourcesToCache(const std::string& fileName)
{
    std::vector<std::string> resources;
    XMLDocument description("");
    if (!description.Load(fileName) || !description.GetRoot())
        return resources;
    for (const auto& child : description.GetRoot()->GetChildren())
    {
        if (child->GetName() == kResourceElement)
            resources.push_back(child->GetText());
    }
    return resources;
}

void CLoadScreen::SetStatus(const std::string& key)
{
    m_statusText->SetText(CLocalization::Instance()->GetString(key));
    m_statusText->SetFontByName(kStatusFont);
    m_statusText->SetFontScale(kStatusFontScale);
}

void CLoadScreen::OnShow()
{
    CScreenEx::OnShow();
    // Stale references are dropped before attaching, so a status line a script deleted is not
    // touched.
    ForgetDeletedParts();
    if (m_statusText)
        m_statusText->AttachTo(this);
}

void CLoadScreen::OnFinish()
{
    CScreenEx::OnFinish();
    // Passing null destroys the current bar by the same path a replacement takes.
    SetProgressBar(nullptr);
    if (m_statusText)
        m_statusText->Destroy();
    // The references are cleared so later updates and GetStatusText see null. m_pulse is only
    // forgotten here, not destroyed.
    m_statusText.Reset();
    m_pulse.Reset();
}

void CLoadScreen::ForgetDeletedParts()
{
    if (m_statusText.ResetIfCleared())
        CGameLog::Instance()->Warning("The load screen's status line was deleted: the screen goes on without it");
    if (m_progressBar.ResetIfCleared())
        CGameLog::Instance()->Warning("The load screen's progress bar was deleted: the screen goes on without it");
}

// The screen's own timer runs with it, so calls a script delays while the load screen is current are made.
void CLoadScreen::Update(float dt)
{
    CScreenEx::Update(dt);
    ForgetDeletedParts();
    // Once the screen is marked to be destroyed after hiding, no more progress or key checks run.
    if (IsDestroyAfterHide())
        return;
    OAK* oak = Engine();
    if (m_progress < kProgressEnd)
    {
        // Without an engine, each step is kLargestStep: 34 frames reach 850, and the 35th reaches
        // 875, passing 870.
        m_progress += oak ? oak->Random_Int(kSmallestStep, kLargestStep) : kLargestStep;
        if (m_progressBar)
            m_progressBar->SetProgress(static_cast<float>(m_progress) / static_cast<float>(kProgressEnd));
        // The frame that reaches the end still returns here, so the prompt appears on the next
        // frame.
        return;
    }
    if (!m_done)
    {
        // m_done keeps the prompt and its pulse from being created again on later frames.
        m_done = true;
        ShowPressAnyKey();
    }
    // Any non-zero key code ends the screen. The check runs on every frame after the prompt.
    if (oak && oak->Input_GetKey() != 0)
    {
        Finish();
        Destroy();
    }
}

void CLoadScreen::ShowPressAnyKey()
{
    // With the status line deleted by a script, no prompt appears, but Update still waits for a
    // key.
    if (!m_statusText)
        return;
    SetStatus("PRESS_ANY_KEY");
    // The effector loops the status line's scale over the keys' one-second cycle. The entity
    // manager receives it, and m_pulse only refers to it.
    auto* pulse = new TarnFramework::CAnimationEffector();
    pulse->AttachTo(m_statusText.Get());
    pulse->SetMode(TarnFramework::CAnimationEffector::MODE_LOOP);
    for (const auto& key : kPulseKeys)
        pulse->SetKey(TarnFramework::CAnimationEffector::CHANNEL_SCALE, key[0], key[1]);
    pulse->Play();
    TarnFramework::AddToEntityManager(pulse);
    m_pulse = pulse;
}

void CLoadScreen::SetProgressBar(Bellwright::CProgressBar* bar)
{
    // Stale references are dropped first, so a bar a script already deleted is neither compared as
    // live nor destroyed again.
    ForgetDeletedParts();
    if (m_progressBar == bar)
        return;
    if (m_progressBar)
    {
        m_progressBar->Detach();
        m_progressBar->Destroy();
    }
    m_progressBar = bar;
    if (!bar)
        return;
    TarnFramework::AddToEntityManager(bar);
    bar->AttachTo(this);
}

CLoadScreen* CreateLoadScreen(const std::string& name)
{
    return new CLoadScreen(name);
}
