/*
 * Implements the scripted screen's life cycle. The constructor registers the screen with the
 * entity manager, Show and ScreenDestroy start the fades, and Finish runs OnFinish and tells the
 * delegate exactly once, whether reached through ScreenDestroy or through OnBeforeDelete.
 * Animations made by CreateAnimation are owned in m_animations. On destruction the delegate drops
 * the screen, and any entity still pointing at one of these animations is cleared.
 */
#include "src/Screens/CScreenEx.h"

#include "src/Screens/CScreenExDelegate.h"
#include "src/Screens/CallScriptFunctionWithString.h"

#include "game/entities/CAnimExEntity.h"
#include "framework/bellwright/CAnimation.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

CScreenEx::CScreenEx(const std::string& name) : CScreenEntity(name), m_finished(false), m_delegate(nullptr)
{
    // Registration happens in the base constructor, so the entity manager holds the screen before
    // any derived constructor has run.
    TarnFramework::AddToEntityManager(this);
}

CScreenEx::~CScreenEx()
{
    // Finishing now would hand the script a screen whose derived part is gone; every deletion by the entity
    // manager during the game has finished the screen already (OnBeforeDelete).
    m_finished = true;
    if (m_delegate)
        m_delegate->RemoveScreen(this);
    ForgetAnimations();
}

void CScreenEx::ForgetAnimations()
{
    // Without an entity manager there are no entities to walk, so nothing is cleared.
    if (m_animations.empty() || !m_engine || !m_engine->entityManager)
        return;
    // An entity a script has detached from the screen lives on; it must not keep drawing an animation freed here.
    for (TarnFramework::CEntity* entity : m_engine->entityManager->GetEntities())
    {
        auto* shown = dynamic_cast<TarnFramework::CAnimEntity*>(entity);
        // Each entity's animation is compared with every owned one, so the cost grows with
        // entities times animations.
        if (!shown || !shown->GetAnimation())
            continue;
        for (const std::unique_ptr<Bellwright::CAnimation>& animation : m_animations)
            if (shown->GetAnimation() == animation.get())
                shown->SetAnimationRef(nullptr);
    }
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
    // OnShow runs before the fade-in starts, so a derived screen can prepare its children before
    // they are set going.
    ScreenShow();
}

void CScreenEx::ScreenDestroy()
{
    CScreenEntity::ScreenDestroy();
    // StopChildren runs again after Finish, so children that the delegate's script set going or
    // attached meanwhile are stopped as well.
    Finish();
    StopChildren();
}

void CScreenEx::OnBeforeDelete()
{
    Finish();
}

void CScreenEx::Finish()
{
    // This guard makes the later of ScreenDestroy and OnBeforeDelete a no-op.
    if (m_finished)
        return;
    m_finished = true;
    OnFinish();
    if (m_delegate)
        m_delegate->ScreenDidFinish(this);
}

CAnimExEntity* CScreenEx::CreateAnimation(const std::string& textureName)
{
    std::unique_ptr<Bellwright::CAnimation> animation;
    try
    {
        animation.reset(Bellwright::CreateAnimationByTextureName(textureName));
    }
    catch (const std::exception& error)
    {
        CGameLog::Instance()->Error("Failed to create an animation of screen \"" + GetName() + "\": " + error.what() +
                                    " (\"" + textureName + "\")");
    }
    // The entity is made even when loading failed, so the caller always gets a non-null entity.
    CAnimExEntity* entity = NewAnimationEntity();
    if (animation)
    {
        entity->SetAnimationRef(animation.get());
        // The entity keeps a raw pointer; the unique_ptr moves into the vector, which leaves the
        // pointed-to animation where it is.
        m_animations.push_back(std::move(animation));
    }
    return entity;
}

CAnimExEntity* CScreenEx::CreateAnimationByRef(const std::string& animationName)
{
    CAnimExEntity* entity = NewAnimationEntity();
    entity->SetAnimRef(animationName);
    // The entity draws its own copy, so the resource script's animation stays as it is.
    if (const oakAnimation* shared = entity->GetAnimation())
        entity->SetAnimationCopy(*shared);
    return entity;
}

CAnimExEntity* CScreenEx::NewAnimationEntity()
{
    auto* entity = new CAnimExEntity();
    TarnFramework::AddToEntityManager(entity);
    entity->AttachTo(this);
    return entity;
}

void CScreenEx::AttachElement(TarnFramework::CEntity* entity)
{
    if (!entity)
    {
        CGameLog::Instance()->Error("Failed to attach an element to screen \"" + GetName() + "\": no entity given");
        return;
    }
    // Registration comes before attaching, so the entity belongs to the manager when it joins the
    // screen.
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
