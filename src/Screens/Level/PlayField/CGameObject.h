#pragma once

#include "game/entities/CAutoRegisterEntity.h"

#include "framework/bellwright/CRenderClipper.h"
#include "framework/tarn/CEntityRef.h"

#include "engine/oakVector.h"

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CGameScreen;
class CParticleSystemEntity;
class CPlayField;

namespace Bellwright
{
class CAnimation;
}

//! One named thing of a scene: a hidden object of the play field, a part of the panel or a tool of the inventory.
//! It draws an animation of its own, may drag a particle effect along, may be clipped to a rectangle, and is found
//! under the mouse pixel by pixel (FindGameObjectAt). Registered with the entity manager when constructed.
class CGameObject : public CAutoRegisterEntity, public Bellwright::CRenderClipper
{
public:
    //! Takes animation over (null: the object draws nothing and is never hit) and starts it when it moves (more
    //! than 0 frames per second). An animation that another game object owns already is not taken: this object
    //! draws a copy of it (logged). angle: radians.
    CGameObject(const std::string& name, Bellwright::CAnimation* animation, float x, float y, float z, float angle,
                float scaleX, float scaleY);
    //! Leaves the game screen it is registered with and the play field that holds it. The particle effect stays
    //! in the scene.
    ~CGameObject() override;

    //! Advances the animation while visible and moves a following effect onto a random point of the sprite.
    void Update(float dt) override;
    //! The animation at the screen position, angle, scales and opacity, inside the clip rectangle.
    void Render() override;

    //! Null only for an object made without one.
    Bellwright::CAnimation* GetAnimation() const { return m_animation.get(); }
    //! Replaces the animation by a copy of animation (sharing its texture).
    void SetAnimation(const Bellwright::CAnimation& animation);

    //! A new particle-system entity running the ".psi" file with the resource script's sprite of that name, fired,
    //! at z 0.001, a sibling of this object (attached to its parent) and handed to the entity manager. follow: the
    //! effect jumps every frame to a random point of this object's sprite. An earlier effect is forgotten, not
    //! destroyed.
    void AddParticleSystem(const std::string& fileName, const std::string& spriteName, bool follow);
    bool HasParticleSystem() const { return static_cast<bool>(m_particleSystem); }
    //! Null when none (or deleted since); not owned.
    CParticleSystemEntity* GetParticleSystem() const { return m_particleSystem.Get(); }
    //! Kills the effect's particles, hides, stops and destroys it, and forgets it. Nothing without an effect.
    void ResetParticleSystem();

    //! A value kept for scripts, 0..1.
    float GetMaxOpacity() const { return m_maxOpacity; }
    //! Clamped to 0..1.
    void SetMaxOpacity(float opacity);

    //! Some game object owns animation (and will delete it).
    static bool IsAnimationOwned(const Bellwright::CAnimation* animation);

private:
    friend class CGameScreen;
    friend class CPlayField;

    void FollowWithParticleSystem();
    //! Owns animation (null for none) in place of the current one.
    void TakeAnimation(std::unique_ptr<Bellwright::CAnimation> animation);

    std::unique_ptr<Bellwright::CAnimation> m_animation;              //!< owned; null only when made without one
    TarnFramework::CEntityRef<CParticleSystemEntity> m_particleSystem; //!< the entity manager's; empty when none
    bool m_particleFollows;
    float m_maxOpacity;
    std::vector<CGameScreen*> m_screens; //!< not owned; the screens whose indexes hold the object, kept by them
    CPlayField* m_playField; //!< not owned; the play field that holds the object, kept by it; null when none
};

//! The object under the screen point: of the visible objects with a screen opacity above 0 whose name is not
//! excluded, whose screen position lies closer to the point than their sprite's diagonal times their screen scale
//! (strictly), and whose animation has an opaque texel under the point, the one with the greatest screen z; among
//! equal z the first in the list. Null when there is none.
CGameObject* FindGameObjectAt(const oakVector& point, const std::list<CGameObject*>& objects,
                              const std::set<std::string>& excludedNames);
