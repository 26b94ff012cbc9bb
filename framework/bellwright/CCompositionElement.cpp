/*
 * Implements an element of a composition, an animation drawn as a quad placed through a chain of
 * parent elements. Update advances the animation and its effector, either by time or, when
 * frame-synchronized and not looping, by the effector's clock. Render first brings the world
 * transform up to date. The transform is cached per render-context frame, rebuilt when the
 * placement changes and re-concatenated when a parent's changed. Parent links are kept both ways,
 * with each parent holding a list of its children.
 */
#include "framework/bellwright/CCompositionElement.h"

#include "framework/bellwright/CCompositionSequence.h"
#include "framework/bellwright/CRenderContext.h"
#include "framework/services/CGameLog.h"

#include <algorithm>

namespace Bellwright
{

namespace
{

// Below this combined opacity nothing is drawn.
constexpr float kMinDrawnOpacity = 0.01f;

//! The render context's frame, or nothing when there is no context (every drawing then recomputes).
bool CurrentFrame(std::uint64_t& frame)
{
    // Without a context, UpdateTransform recomputes the transform on every call.
    const CRenderContext* context = CRenderContext::GetCurrent();
    if (!context)
        return false;
    frame = context->GetFrame();
    return true;
}

DWORD WithAlpha(DWORD colour, float opacity)
{
    // Scales the colour's own alpha. For example, 0x80FFFFFF at opacity 0.5 gives alpha 64, so
    // 0x40FFFFFF; the min keeps opacity above 1 from overflowing the byte.
    const auto alpha = static_cast<DWORD>(static_cast<float>(colour >> 24) * opacity);
    return (colour & 0x00FFFFFF) | (std::min<DWORD>(alpha, 0xFF) << 24);
}

} // namespace

CCompositionElement::CCompositionElement(CAnimation* animation)
    : m_useBlendColor(false), m_transformDirty(true), m_animation(animation),
      m_effector(std::make_unique<CAnimationEffectorEx>()), m_parentElement(nullptr), m_cachedX(0.0f), m_cachedY(0.0f),
      m_cachedScaleX(0.0f), m_cachedScaleY(0.0f), m_cachedAngle(0.0f), m_hotX(0.0f), m_hotY(0.0f),
      m_transformFrame(kNoFrame), m_parentOpacity(1.0f), m_elementVisible(true), m_blendColor(0),
      m_frameSynchronization(false), m_owner(nullptr)
{
    // The effector drives this element's values over time.
    m_effector->AttachTo(this);
}

CCompositionElement::~CCompositionElement()
{
    // Detaches from the owner, the parent and every child before the members go. The children are
    // left without a parent and are not deleted.
    if (m_owner)
        m_owner->Release(this);
    SetParentElement(nullptr);
    for (CCompositionElement* child : m_childElements)
        child->m_parentElement = nullptr;
    m_effector.reset();
    m_animation.reset();
}

void CCompositionElement::Update(float dt)
{
    // A synchronized animation that does not loop is not advanced by time. Its frame comes from
    // SynchronizeFrame below.
    if (m_elementVisible && m_animation && !(m_frameSynchronization && !AnimationLoops()))
        m_animation->Update(dt);
    // The effector runs even while the element is hidden.
    m_effector->Update(dt);
    if (m_elementVisible && m_animation && m_frameSynchronization && !AnimationLoops())
        SynchronizeFrame();
}

bool CCompositionElement::AnimationLoops() const
{
    return (m_animation->GetMode() & oakAnimation::ANIM_LOOP) != 0;
}

void CCompositionElement::SynchronizeFrame()
{
    const int frames = m_animation->GetFrames();
    if (frames < 1)
        return;
    const float t = m_effector->GetTime();
    const float start = m_effector->GetLifeTimeStart() + m_effector->GetDelay();
    const float end = m_effector->GetLifeTimeEnd() + m_effector->GetDelay();
    // Maps the effector's lifetime onto the frames. For example, start 1, end 3, 5 frames and t 2
    // give (1/2)·4, so frame 2.
    if (t <= start)
        m_animation->SetFrame(0);
    else if (t >= end)
        m_animation->SetFrame(frames - 1);
    else
        m_animation->SetFrame(static_cast<int>((t - start) / (end - start) * static_cast<float>(frames - 1)));
}

void CCompositionElement::Render()
{
    UpdateTransform();
    if (!m_animation)
        return;
    const float opacity = m_opacity * m_parentOpacity;
    if (opacity < kMinDrawnOpacity)
        return;
    // The blend colour, once set, replaces the animation's first-vertex colour for all four
    // vertices.
    const DWORD colour = WithAlpha(m_useBlendColor ? m_blendColor : m_animation->quad.v[0].col, opacity);
    // Texture coordinates are copied only while the animation is playing. Otherwise the ones from
    // the last transform rebuild stay.
    if (m_animation->IsPlaying())
    {
        for (int i = 0; i < 4; ++i)
        {
            m_quad.v[i].tx = m_animation->quad.v[i].tx;
            m_quad.v[i].ty = m_animation->quad.v[i].ty;
        }
    }
    for (oakVertex& vertex : m_quad.v)
        vertex.col = colour;
    OAK* oak = oakCreate(OAK_VERSION);
    oak->Gfx_RenderQuad(&m_quad);
    oak->Release();
}

void CCompositionElement::UpdateTransform()
{
    std::uint64_t frame = 0;
    const bool cached = CurrentFrame(frame);
    if (cached && m_transformFrame == frame)
        return;
    bool parentChanged = false;
    // The parent is brought up to date first. A parent stamped with this frame changed this frame.
    if (m_parentElement)
    {
        m_parentElement->UpdateTransform();
        parentChanged = !cached || m_parentElement->m_transformFrame == frame;
    }

    const float x = GetScrXUnrotated();
    const float y = GetScrYUnrotated();
    const float scaleX = m_parent ? m_scaleX * m_parent->GetScrScaleX() : m_scaleX;
    const float scaleY = m_parent ? m_scaleY * m_parent->GetScrScaleY() : m_scaleY;
    const float angle = m_angle;
    // Any difference in position, scale or angle, or the dirty flag, forces a rebuild.
    const bool placementKept = x == m_cachedX && y == m_cachedY && scaleX == m_cachedScaleX &&
                               scaleY == m_cachedScaleY && angle == m_cachedAngle && !m_transformDirty;
    if (placementKept && cached)
    {
        // Children compare against the frame number: f - 1 tells them nothing changed here.
        m_transformFrame = frame - 1;
        if (!parentChanged)
            return;
    }
    // A changed parent with an unchanged placement keeps the local transform and only redoes the
    // concatenation below.
    if (!placementKept)
        RebuildLocalTransform(x, y, scaleX, scaleY, angle);

    m_worldTransform = m_localTransform;
    if (m_parentElement)
        TransformConcat(m_worldTransform, m_parentElement->m_worldTransform);
    // A stamp equal to the frame tells children this element changed this frame.
    m_transformFrame = cached ? frame : kNoFrame;

    if (m_animation)
    {
        // Rebuilds the quad in the animation's own pixel box, from 0,0 to its width and height,
        // then moves it into world space.
        m_quad = m_animation->quad;
        const float width = m_animation->width;
        const float height = m_animation->height;
        m_quad.v[0].x = 0.0f;
        m_quad.v[0].y = 0.0f;
        m_quad.v[1].x = width;
        m_quad.v[1].y = 0.0f;
        m_quad.v[2].x = width;
        m_quad.v[2].y = height;
        m_quad.v[3].x = 0.0f;
        m_quad.v[3].y = height;
        TransformQuad(m_worldTransform, m_quad);
    }
}

void CCompositionElement::RebuildLocalTransform(float x, float y, float scaleX, float scaleY, float angle)
{
    m_cachedX = x;
    m_cachedY = y;
    m_cachedScaleX = scaleX;
    m_cachedScaleY = scaleY;
    m_cachedAngle = angle;
    m_transformDirty = false;

    // The hot spot is moved to the origin before scale and rotation, then the result is placed at
    // x, y, so the hot spot lands on the position.
    TransformIdentity(m_localTransform);
    TransformTranslate(m_localTransform, -m_hotX, -m_hotY);
    // Identity scale or zero angle skips that step.
    if (scaleX != 1.0f || scaleY != 1.0f)
        TransformScale(m_localTransform, scaleX, scaleY);
    if (angle != 0.0f)
        TransformRotate(m_localTransform, angle);
    TransformTranslate(m_localTransform, x, y);
}

void CCompositionElement::SetTransformDirty(bool dirty)
{
    m_transformDirty = dirty;
}

void CCompositionElement::SetVisible(bool visible)
{
    m_elementVisible = visible;
}

void CCompositionElement::Rewind(float t)
{
    m_effector->SetCurrentTime(t);
    if (m_animation && m_animation->GetFrames() >= 1)
    {
        const int frames = m_animation->GetFrames();
        // The code takes the length as frames times fSpeed. For example, 10 frames at 0.1 give
        // 1.0, and t 0.35 gives frame 3.
        const float length = static_cast<float>(frames) * m_animation->fSpeed;
        if (t >= length)
            m_animation->SetFrame(frames - 1);
        else
            m_animation->SetFrame(static_cast<int>(t / length * static_cast<float>(frames)));
    }
    m_effector->Go();
}

void CCompositionElement::Rewind(bool toEnd)
{
    if (toEnd)
        m_effector->ApplyFinishValues();
    else
        m_effector->ApplyStartValues();
    // The lifetime is recomputed after the start or finish values are applied.
    m_effector->UpdateLifeTime();
    if (m_animation && m_animation->GetFrames() >= 1)
        m_animation->SetFrame(toEnd ? m_animation->GetFrames() - 1 : 0);
    m_effector->Go();
}

void CCompositionElement::SetBlendColor(DWORD colour)
{
    m_blendColor = colour;
    m_useBlendColor = true;
}

void CCompositionElement::SetParentElement(CCompositionElement* parent)
{
    // Walks up from the new parent. Reaching this element would make a cycle, so the call is
    // refused and the old parent kept.
    for (const CCompositionElement* up = parent; up; up = up->m_parentElement)
    {
        if (up == this)
        {
            CGameLog::Instance()->Error("Failed to set parent element of \"" + m_name + "\" to \"" + parent->m_name +
                                        "\": it is the element itself or one of its children");
            return;
        }
    }
    if (m_parentElement)
    {
        std::vector<CCompositionElement*>& siblings = m_parentElement->m_childElements;
        // The element is always in its current parent's list. Setting the same parent again moves
        // it to the end of that list.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    m_parentElement = parent;
    if (parent)
        parent->m_childElements.push_back(this);
}

void CCompositionElement::SetHotSpot(float x, float y)
{
    m_hotX = x;
    m_hotY = y;
    // Kept both here, for the local transform, and on the animation.
    if (m_animation)
        m_animation->SetHotSpot(x, y);
}

CCompositionElement* CreateCompositionElement(const std::string& textureName)
{
    // The element is not handed to any manager here; the caller receives it.
    return new CCompositionElement(CreateAnimationByTextureName(textureName));
}

} // namespace Bellwright
