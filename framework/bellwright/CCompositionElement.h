#pragma once

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CAnimationEffectorEx.h"
#include "framework/tarn/CEntity.h"
#include "framework/services/Geometry.h"

#include "engine/OAK.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Bellwright
{

class CCompositionSequence;

//! One picture of a composition: an animation moved, turned, scaled and faded by its own scripted effector. The
//! entity's position, angle, scale and opacity are its placement; a parent element's world transform is
//! appended to its own, so moving a parent moves its children. Not handed to the entity manager: the sequence
//! that holds it updates, draws and deletes it.
class CCompositionElement : public TarnFramework::CEntity
{
public:
    //! Takes ownership of animation (null for an element that draws nothing) and attaches a new effector.
    explicit CCompositionElement(CAnimation* animation);
    //! Deletes the effector, then the animation; child elements lose their parent element.
    ~CCompositionElement() override;

    //! Advances the animation and the effector by dt seconds and keeps a synchronized frame in step.
    void Update(float dt) override;
    //! Draws the animation's quad mapped by the world transform, faded by opacity x parent opacity.
    void Render() override;

    //! Forces the local transform to be rebuilt at its next recomputation.
    virtual void SetTransformDirty(bool dirty);
    //! The element's own visible flag, read by the sequence that draws it; independent of the entity's.
    virtual void SetVisible(bool visible);
    //! Seeks the effector to t seconds (values apply at its next update) and the animation to the matching frame.
    virtual void Rewind(float t);
    //! Applies the effector's finish (toEnd) or start values and shows the animation's last or first frame.
    virtual void Rewind(bool toEnd);
    //! Draws with colour (ARGB) in place of the animation's own colour from now on.
    virtual void SetBlendColor(DWORD colour);

    //! Rebuilds the world transform and the quad at most once per drawn frame.
    void UpdateTransform();

    CAnimation* GetAnimation() const { return m_animation.get(); }
    CAnimationEffectorEx* GetEffector() const { return m_effector.get(); }
    CCompositionElement* GetParentElement() const { return m_parentElement; }
    //! Null detaches. Refused (with an error in the game log) when it would make the element its own ancestor.
    void SetParentElement(CCompositionElement* parent);
    //! Pixels of the picture that sit at the element's position; the animation's hot spot follows.
    void SetHotSpot(float x, float y);
    bool IsElementVisible() const { return m_elementVisible; }
    DWORD GetBlendColor() const { return m_blendColor; }
    bool UsesBlendColor() const { return m_useBlendColor; }
    float GetParentOpacity() const { return m_parentOpacity; }
    void SetParentOpacity(float opacity) { m_parentOpacity = opacity; }
    //! The animation's frame follows the effector's time across its life-time window (non-looping animations).
    void SetFrameSynchronizationActive(bool active) { m_frameSynchronization = active; }
    const AffineTransform& GetWorldTransform() const { return m_worldTransform; }
    //! Render-context frame of the last change of the world transform.
    std::uint64_t GetTransformFrame() const { return m_transformFrame; }
    const oakQuad& GetQuad() const { return m_quad; }

    //! The sequence that holds the element, or null.
    CCompositionSequence* GetOwner() const { return m_owner; }

protected:
    static constexpr std::uint64_t kNoFrame = ~std::uint64_t(0);

    bool m_useBlendColor;
    bool m_transformDirty;
    std::unique_ptr<CAnimation> m_animation;
    std::unique_ptr<CAnimationEffectorEx> m_effector;

private:
    friend class CCompositionSequence;

    bool AnimationLoops() const;
    void SynchronizeFrame();
    void RebuildLocalTransform(float x, float y, float scaleX, float scaleY, float angle);

    CCompositionElement* m_parentElement;              //!< not owned
    std::vector<CCompositionElement*> m_childElements; //!< not owned; the elements whose parent element this is
    float m_cachedX;
    float m_cachedY;
    float m_cachedScaleX;
    float m_cachedScaleY;
    float m_cachedAngle; //!< radians
    float m_hotX;
    float m_hotY;
    std::uint64_t m_transformFrame;   //!< kNoFrame before the first computation
    AffineTransform m_worldTransform; //!< local transform followed by the parent element's world transform
    AffineTransform m_localTransform;
    float m_parentOpacity; //!< handed down by the owning sequence
    oakQuad m_quad;        //!< the animation's quad with its corners on the screen
    bool m_elementVisible;
    DWORD m_blendColor;
    bool m_frameSynchronization;
    CCompositionSequence* m_owner; //!< not owned; the sequence that holds and deletes the element
};

//! A new element over a one-frame animation of the whole texture called textureName. The caller owns it.
CCompositionElement* CreateCompositionElement(const std::string& textureName);

} // namespace Bellwright
