#include "src/Screens/CScreenEx.h"

#include "src/Screens/CScreenExDelegate.h"
#include "src/Screens/CallScriptFunctionWithString.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/services/CGameLog.h"

CScreenEx::CScreenEx(const std::string& name) : CScreenEntity(name), m_finished(false), m_delegate(nullptr)
{
    TarnFramework::AddToEntityManager(this);
}

CScreenEx::~CScreenEx()
{
    // Finishing now would hand the script a screen whose derived part is gone; every deletion by the entity
    // manager during the game has finished the screen already (OnBeforeDelete).
    m_finished = true;
    if (m_delegate)
        m_delegate->RemoveScreen(this);
}

void CScreenEx::Update(float dt)
{
    CScreenEntity::Update(dt);
    if (!m_timer.m_paused)
        m_timer.Update(dt);
}

void CScreenEx::Show()
{
    OnShow();
    ScreenShow();
}

void CScreenEx::ScreenDestroy()
{
    CScreenEntity::ScreenDestroy();
    Finish();
    StopChildren();
}

void CScreenEx::OnBeforeDelete()
{
    Finish();
}

void CScreenEx::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    OnFinish();
    if (m_delegate)
        m_delegate->ScreenDidFinish(this);
}

void CScreenEx::AttachElement(TarnFramework::CEntity* entity)
{
    if (!entity)
    {
        CGameLog::Instance()->Error("Failed to attach an element to screen \"" + GetName() + "\": no entity given");
        return;
    }
    TarnFramework::AddToEntityManager(entity);
    entity->AttachTo(this);
}

void CScreenEx::OnButtonMouseEnter(const std::string& name)
{
    CallScriptFunctionWithString("ScreenButtonMouseEnter", name);
}

void CScreenEx::OnButtonMouseLeave(const std::string& name)
{
    CallScriptFunctionWithString("ScreenButtonMouseLeave", name);
}

void CScreenEx::OnShow() {}

void CScreenEx::OnFinish() {}

CScreenEx* CreateScreen()
{
    return new CScreenEx("");
}
