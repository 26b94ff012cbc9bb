#include "src/Screens/Movie/CMovieScreen.h"

#include "src/Base/GameApp.h"

#include "framework/tarn/SEngineServices.h"

#include "engine/OAK.h"
#include "engine/oakResourceManager.h"

namespace
{

constexpr float kScreenZ = -1.0f;
constexpr float kScreenLayer = 1.0f;
//! With the default fade speed the screen is then nearly transparent.
constexpr float kFadeOutTime = 0.45f;

} // namespace

CMovieScreen::CMovieScreen(const std::string& name)
    : CScreenEx(name), m_terminatesOnAnyKey(true), m_fadesOutOnEnd(false), m_finishQueued(false), m_duration(0.0f)
{
    SetZ(kScreenZ);
    SetOpacity(0.0f);
    SetLayer(kScreenLayer);
    ScreenShow();
}

CMovieScreen::~CMovieScreen() = default;

void CMovieScreen::Update(float dt)
{
    CScreenEx::Update(dt);
    FinishAfterCompletedFade();
    OAK* oak = Engine();
    if (m_terminatesOnAnyKey && oak && oak->Input_GetKey() != 0)
        Finish();
    m_duration -= dt;
    if (m_duration <= 0.0f)
        End();
}

void CMovieScreen::End()
{
    if (!m_fadesOutOnEnd)
    {
        Finish();
        return;
    }
    // The time stays run out in every later update; the fade and its finish start once.
    if (m_finishQueued || IsFinished())
        return;
    m_finishQueued = true;
    ScreenHide();
    GetTimer().Add([this] { Finish(); }, kFadeOutTime, "CMovieScreen::End: finish after the fade-out");
    FinishAfterCompletedFade();
}

void CMovieScreen::FinishAfterCompletedFade()
{
    // A screen that was not yet opaque is transparent before its queued finish is due. The end of the fade stops
    // the screen, and with it its timer: the queued finish would never run.
    if (m_finishQueued && !IsHiding())
        Finish();
}

void CMovieScreen::OnFocusGained()
{
    CScreenEntity::OnFocusGained();
    if (GameApp* app = GetGameApp())
        app->SetDontSuspend(false);
}

void CMovieScreen::OnFocusLost()
{
    CScreenEntity::OnFocusLost();
    if (GameApp* app = GetGameApp())
        app->SetDontSuspend(true);
}

void CMovieScreen::Precache(int group)
{
    if (oakResourceManager* resources = TarnFramework::EngineServices()->resourceManager)
        static_cast<void>(resources->LoadGroup(group));
}

void CMovieScreen::Purge(int group)
{
    if (oakResourceManager* resources = TarnFramework::EngineServices()->resourceManager)
        resources->FreeGroup(group);
}

void CMovieScreen::OnShow()
{
    if (GameApp* app = GetGameApp())
        app->SetDrawCursorSprite(false);
}

void CMovieScreen::OnFinish()
{
    Destroy();
    SetVisible(false);
}

CMovieScreen* CreateMovieScreen(const std::string& name)
{
    return new CMovieScreen(name);
}
