/*
 * Draws and hit-tests a named game object built on an owned animation. A file-wide registry of
 * owned animations makes a second object given the same animation draw a copy instead. On deletion
 * the object unregisters itself from each screen that lists it and from its play field. An
 * optional particle effect lives beside the object under its parent; Update moves it to random
 * points inside the picture each frame. FindGameObjectAt picks the topmost visible object whose
 * pixel lies under a point.
 */
#include "src/Screens/Level/PlayField/CGameObject.h"

#include "src/Screens/Level/CGameScreen.h"
#include "src/Screens/Level/PlayField/CPlayField.h"

#include "game/entities/CParticleSystemEntity.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/EntityGeometry.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "engine/oakResourceManager.h"

#include <algorithm>
#include <cmath>

namespace
{

//! The screen opacity scales the alpha byte of a colour, truncated toward zero.
DWORD WithOpacity(DWORD colour, float opacity)
{
    // For example, alpha 0x80 at opacity 0.5 gives 0x40, with the RGB unchanged.
    const DWORD alpha = static_cast<DWORD>(opacity * static_cast<float>(colour >> 24));
    return (colour & 0x00FFFFFFu) | (alpha << 24);
}

//! The whole texels from -hot to size - hot: a sprite of odd size has its hot spot between two texels.
int LowerBound(float hot)
{
    // A hot spot of 16.5 gives -17, and a size of 33 gives an upper bound of 16.
    return static_cast<int>(std::floor(-hot));
}

int UpperBound(float size, float hot)
{
    return static_cast<int>(std::floor(size - hot));
}

//! The animations that game objects own: a script may hand one animation to two objects. Never freed, as objects
//! may still be deleted while the process's statics go.
std::set<const Bellwright::CAnimation*>& OwnedAnimations()
{
    static auto* s_owned = new std::set<const Bellwright::CAnimation*>();
    return *s_owned;
}

} // namespace

CGameObject::CGameObject(const std::string& name, Bellwright::CAnimation* animation, float x, float y, float z,
                         float angle, float scaleX, float scaleY)
    : m_particleFollows(false), m_maxOpacity(1.0f), m_playField(nullptr)
{
    SetName(name);
    if (IsAnimationOwned(animation))
    {
        CGameLog::Instance()->Warning("The animation given to object \"" + name +
                                      "\" belongs to another object already: the object draws a copy of it");
        // The copy is registered as this object's own, so the original's owner keeps its
        // animation.
        TakeAnimation(std::make_unique<Bellwright::CAnimation>(*animation));
    }
    else
    {
        TakeAnimation(std::unique_ptr<Bellwright::CAnimation>(animation));
    }
    // Only an animation with a positive speed is started; others stay still.
    if (m_animation && m_animation->GetSpeed() > 0.0f)
        m_animation->Play();
    SetXY(x, y);
    SetZ(z);
    m_angle = angle;
    SetScaleX(scaleX);
    SetScaleY(scaleY);
}

CGameObject::~CGameObject()
{
    // Not only the owner: every screen that merely lists the object (the level lists the play field's objects, the
    // inventory its tools) must not keep a pointer to it either.
    while (!m_screens.empty())
        m_screens.back()->UnregisterObject(this);
    if (m_playField)
        m_playField->ForgetObject(this);
    // This drops the animation from the registry before freeing it.
    TakeAnimation(nullptr);
}

bool CGameObject::IsAnimationOwned(const Bellwright::CAnimation* animation)
{
    return animation && OwnedAnimations().count(animation) != 0;
}

void CGameObject::TakeAnimation(std::unique_ptr<Bellwright::CAnimation> animation)
{
    // The old pointer leaves the registry before the move frees it, so a new animation allocated
    // at the same address is not taken for one already owned.
    OwnedAnimations().erase(m_animation.get());
    m_animation = std::move(animation);
    if (m_animation)
        OwnedAnimations().insert(m_animation.get());
}

void CGameObject::Update(float dt)
{
    // Hidden objects keep their animation frame.
    if (m_animation && IsVisible())
        m_animation->Update(dt);
    // When the effect was deleted elsewhere, the reference is emptied and following stops, so the
    // warning appears once.
    if (m_particleSystem.ResetIfCleared())
    {
        m_particleFollows = false;
        CGameLog::Instance()->Warning("The particle effect of object \"" + GetName() + "\" was deleted: forgotten");
    }
    if (m_particleSystem && m_particleFollows)
        FollowWithParticleSystem();
}

void CGameObject::FollowWithParticleSystem()
{
    // The effect is drawn just above its object.
    m_particleSystem->SetZ(static_cast<float>(GetScrZ() + 0.10000000149011612));
    const float x = GetScrX();
    const float y = GetScrY();
    m_particleSystem->SetXY(x, y);
    if (!m_animation)
        return;
    CEngineReference oak;
    if (!oak)
        return;
    // Each frame the effect jumps to a random texel of the picture, scaled by the object's screen
    // scale.
    const int ry = oak->Random_Int(LowerBound(m_animation->hotY), UpperBound(m_animation->height, m_animation->hotY));
    const int rx = oak->Random_Int(LowerBound(m_animation->hotX), UpperBound(m_animation->width, m_animation->hotX));
    m_particleSystem->SetXY(x + static_cast<float>(rx) * GetScrScaleX(), y + static_cast<float>(ry) * GetScrScaleY());
}

void CGameObject::Render()
{
    ApplyClipping();
    const float opacity = GetScrOpacity();
    if (m_animation && opacity > 0.0f)
    {
        const DWORD colour = m_animation->GetColor();
        // The opacity is applied only for this draw and the colour is put back, so repeated frames
        // do not compound the fade.
        m_animation->SetColor(WithOpacity(colour, opacity));
        m_animation->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
        m_animation->SetColor(colour);
    }
    RestoreClipping();
}

void CGameObject::SetAnimation(const Bellwright::CAnimation& animation)
{
    TakeAnimation(std::make_unique<Bellwright::CAnimation>(animation));
}

void CGameObject::AddParticleSystem(const std::string& fileName, const std::string& spriteName, bool follow)
{
    auto* effect = new CParticleSystemEntity();
    oakResourceManager* resources = m_engine->resourceManager;
    effect->SetParticleSystem(fileName, resources ? resources->GetSprite(spriteName.c_str()) : nullptr);
    if (oakParticleSystem* system = effect->GetParticleSystem())
        system->Fire();
    effect->SetZ(0.001f);
    // The effect hangs on the object's parent, so it follows the object only through
    // FollowWithParticleSystem.
    effect->AttachTo(GetParent());
    TarnFramework::AddToEntityManager(effect);
    m_particleSystem = effect;
    m_particleFollows = follow;
}

void CGameObject::ResetParticleSystem()
{
    CParticleSystemEntity* effect = m_particleSystem.Get();
    // The reference is cleared before the effect is stopped and destroyed, and following ends even
    // when there is no effect.
    m_particleSystem.Reset();
    m_particleFollows = false;
    if (!effect)
        return;
    if (oakParticleSystem* system = effect->GetParticleSystem())
        system->Stop(true);
    effect->SetVisible(false);
    effect->Stop();
    effect->Destroy();
}

void CGameObject::SetMaxOpacity(float opacity)
{
    // For example, 1.4 is stored as 1 and -0.2 as 0.
    m_maxOpacity = std::clamp(opacity, 0.0f, 1.0f);
}

CGameObject* FindGameObjectAt(const oakVector& point, const std::list<CGameObject*>& objects,
                              const std::set<std::string>& excludedNames)
{
    CGameObject* found = nullptr;
    for (CGameObject* object : objects)
    {
        const Bellwright::CAnimation* animation = object->GetAnimation();
        if (!animation || !object->IsVisible() || object->GetScrOpacity() <= 0.0f)
            continue;
        // The scaled diagonal bounds the picture. For example, 30 by 40 at scale 1 gives a reach
        // of 50, and a point 50 or more away skips the pixel test.
        const float reach = object->GetScrScale() * std::hypot(animation->width, animation->height);
        if (std::hypot(point.x - object->GetScrX(), point.y - object->GetScrY()) >= reach)
            continue;
        if (excludedNames.count(object->GetName()) != 0)
            continue;
        if (!TarnFramework::TestEntityPixel(*object, *animation, Bellwright::Point(point.x, point.y)))
            continue;
        // The highest screen Z wins; on a tie the earlier object in the list stays, and null is
        // returned when no object matches.
        if (!found || object->GetScrZ() > found->GetScrZ())
            found = object;
    }
    return found;
}
