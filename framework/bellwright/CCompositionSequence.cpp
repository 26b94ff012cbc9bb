/*
 * Runs a composition timeline. Play, PlayAt and Resume go through Start, which links recorded
 * parent names, stretches short element effectors to the duration, rewinds to the start and runs.
 * Each Update does these steps in order: it deletes elements flagged destroyed, counts down a
 * delayed start and stops there while paused. It then advances the sequence's own effector, then
 * the speed-scaled timeline and, unless the timeline just ended, the elements. Elements sit in two
 * owned lists, the active one and m_removed, and Render draws the active list back to front
 * between the clipper's apply and restore calls.
 */
#include "framework/bellwright/CCompositionSequence.h"

#include "framework/bellwright/CRenderContext.h"
#include "framework/bellwright/CScriptInvocationArg.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

#include <algorithm>

namespace Bellwright
{

namespace
{
// A sequence whose parent opacity, or (when handed down) whose product of opacities, falls below
// this is not drawn at all.
constexpr float kMinDrawnOpacity = 0.01f;
} // namespace

// Speed 1 and duration 1 are preset, but the timeline neither advances nor ends until SetDuration
// raises m_durationSet.
CCompositionSequence::CCompositionSequence()
    : CCompositionElement(nullptr), m_speedSet(false), m_durationSet(false), m_cyclic(false), m_delayedStart(false),
      m_destroysOnEnd(true), m_paused(false), m_registered(false), m_considerParentOpacity(true), m_duration(1.0f),
      m_currentTime(0.0f), m_speed(1.0f), m_delay(0.0f)
{
    // A stopped element is skipped by a holding sequence's UpdateElements until Go runs.
    m_stopped = true;
}

CCompositionSequence::~CCompositionSequence()
{
    // Each list is swapped into a local first, so the vector being walked is no longer the member
    // that element destructors could reach.
    for (std::vector<CCompositionElement*>* owned : {&m_elements, &m_removed})
    {
        std::vector<CCompositionElement*> elements;
        elements.swap(*owned);
        for (CCompositionElement* element : elements)
        {
            // Cleared before delete so the element no longer points at the sequence being
            // destroyed.
            element->m_owner = nullptr;
            delete element;
        }
    }
    m_endAction = nullptr;
    m_parentInfo.clear();
}

void CCompositionSequence::AddElement(CCompositionElement* element)
{
    const auto refuse = [this](const std::string& why)
    { CGameLog::Instance()->Error("Failed to add an element to sequence \"" + m_name + "\": " + why); };
    if (!element)
        return refuse("no element given");
    if (Holds(element))
        return refuse("\"" + element->GetName() + "\" is already one of its elements");
    // Walks the owner chain upward. If A holds B, then B->AddElement(A) meets A as B's owner and
    // is refused, which prevents a loop of ownership.
    for (const CCompositionElement* holder = this; holder; holder = holder->m_owner)
        if (holder == element)
            return refuse("\"" + element->GetName() + "\" is the sequence itself or holds it");

    // Taken out of both lists of its former sequence, so only one sequence ever deletes it.
    if (element->m_owner)
        element->m_owner->Release(element);
    // Forgotten by the entity manager so the element is updated and drawn only through this
    // sequence.
    if (TarnFramework::CEntityManager* manager = m_engine->entityManager)
        manager->Forget(element);
    element->m_owner = this;
    m_elements.push_back(element);
}

void CCompositionSequence::RemoveElement(CCompositionElement* element)
{
    const auto it = std::find(m_elements.begin(), m_elements.end(), element);
    if (it == m_elements.end())
        return;
    m_elements.erase(it);
    // Parked rather than deleted: it is freed when flagged destroyed or with the sequence, unless
    // AddElement on another sequence releases it first.
    m_removed.push_back(element);
}

bool CCompositionSequence::Holds(const CCompositionElement* element) const
{
    return std::find(m_elements.begin(), m_elements.end(), element) != m_elements.end();
}

void CCompositionSequence::Release(CCompositionElement* element)
{
    for (std::vector<CCompositionElement*>* owned : {&m_elements, &m_removed})
        owned->erase(std::remove(owned->begin(), owned->end(), element), owned->end());
    element->m_owner = nullptr;
}

void CCompositionSequence::RegisterParentInfo(const std::string& child, const std::string& parent)
{
    if (child.empty() || parent.empty() || child == parent)
        return;
    // Keyed by child name, so a second registration for the same child overwrites the first.
    m_parentInfo[child] = parent;
}

CCompositionElement* CCompositionSequence::GetElementByName(const std::string& name) const
{
    // Searching from the back makes the newest of equally named elements win.
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
        if ((*it)->GetName() == name)
            return *it;
    return nullptr;
}

void CCompositionSequence::ResolveParentInfo()
{
    for (const auto& [childName, parentName] : m_parentInfo)
    {
        CCompositionElement* child = GetElementByName(childName);
        CCompositionElement* parent = GetElementByName(parentName);
        // Pairs with a name not in the list are dropped too, since the whole map is cleared below.
        if (child && parent)
            child->SetParentElement(parent);
    }
    m_parentInfo.clear();
}

void CCompositionSequence::FitElementEffectors()
{
    // Without a set duration there is no length to fit to.
    if (!m_durationSet)
        return;
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
    {
        CAnimationEffectorEx* effector = (*it)->GetEffector();
        // Only lengthens. In a 2 s sequence an effector of 0.5 s becomes 2 s, while one of 3 s
        // keeps 3 s.
        if (effector->GetAnimationTime() < m_duration)
            effector->SetAnimationTime(m_duration);
    }
}

void CCompositionSequence::Start()
{
    // Parents are linked and effectors fitted before the rewind, so the rewind already sees the
    // final links and lengths.
    ResolveParentInfo();
    FitElementEffectors();
    Rewind(false);
    Go();
}

void CCompositionSequence::Play()
{
    Start();
}

void CCompositionSequence::PlayAt(float delay)
{
    // The delay is set before Start; Update then counts it down before the timeline moves.
    m_delay = delay;
    m_delayedStart = true;
    Start();
}

void CCompositionSequence::Pause()
{
    m_paused = true;
}

void CCompositionSequence::Resume()
{
    if (m_paused)
        m_paused = false;
    else
        Start();
}

void CCompositionSequence::SetDuration(float duration)
{
    m_duration = duration;
    m_durationSet = true;
}

void CCompositionSequence::SetSpeed(float speed)
{
    // An equal speed leaves m_speedSet untouched, so setting 1 first keeps the timeline unscaled.
    if (speed == m_speed)
        return;
    m_speed = speed;
    m_speedSet = true;
}

void CCompositionSequence::SetEndAction(const std::string& functionName)
{
    m_endAction = new CScriptInvocationArg<CCompositionSequence*>(functionName);
}

void CCompositionSequence::Update(float dt)
{
    // Done first so no element flagged destroyed in the previous frame is updated again.
    DeleteDestroyedElements();
    if (m_delayedStart)
    {
        // Counts down on raw dt. A 0.5 s delay with 0.2 s frames leaves 0.3 s, then 0.1 s, and
        // runs on the third frame, where it reaches -0.1.
        m_delay -= dt;
        if (m_delay > 0.0f)
            return;
        m_delayedStart = false;
    }
    if (m_paused)
        return;
    // The sequence's own effector runs on unscaled dt; only the timeline and the elements get the
    // speed factor.
    CCompositionElement::Update(dt);
    if (m_speedSet)
        dt *= m_speed;
    if (!IsElementVisible())
        return;
    if (m_durationSet)
    {
        m_currentTime += dt;
        // With duration 2, speed 2 and 0.3 s frames, each frame adds 0.6. The fourth frame reaches
        // 2.4 and ends the timeline without updating the elements that frame.
        if (m_currentTime > m_duration)
            return EndTimeline();
    }
    // Resolved every frame, so names registered after Play link once both elements are in the
    // list.
    ResolveParentInfo();
    UpdateElements(dt);
}

void CCompositionSequence::DeleteDestroyedElements()
{
    // Elements flagged destroyed (a nested sequence at its end, or by a script) are deleted by their owner, as the
    // entity manager deletes the entities it owns.
    for (std::vector<CCompositionElement*>* owned : {&m_elements, &m_removed})
    {
        for (std::size_t i = 0; i < owned->size();)
        {
            CCompositionElement* element = (*owned)[i];
            if (element->IsAlive())
            {
                ++i;
                continue;
            }
            // i is not advanced, because the next element slides into index i.
            owned->erase(owned->begin() + static_cast<std::ptrdiff_t>(i));
            element->m_owner = nullptr;
            delete element;
        }
    }
}

void CCompositionSequence::EndTimeline()
{
    if (m_cyclic)
    {
        // Elements return to their start values, and the timeline restarts from zero for another
        // loop.
        for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
            (*it)->Rewind(false);
        m_currentTime = 0.0f;
        Go();
    }
    else if (m_destroysOnEnd)
    {
        // The action runs before Destroy, so it still receives a live sequence.
        InvokeEndAction();
        Destroy();
    }
    else
    {
        Stop();
        InvokeEndAction();
    }
}

void CCompositionSequence::InvokeEndAction()
{
    // The action may replace itself through SetEndAction while it runs.
    const CPointer<EndAction> action = m_endAction;
    if (action)
        action->Invoke(this);
}

void CCompositionSequence::UpdateElements(float dt)
{
    // By index: an end action of a nested sequence may add or remove elements of this one.
    for (std::size_t i = 0; i < m_elements.size(); ++i)
    {
        CCompositionElement* element = m_elements[i];
        // Skips stopped or destroyed elements and those whose m_parent reports a pause.
        if (element->m_stopped || !element->IsAlive() || (element->m_parent && element->m_parent->IsPaused()))
            continue;
        element->Update(dt);
    }
}

void CCompositionSequence::Render()
{
    ResolveParentInfo();
    UpdateTransform();
    const CRenderContext* context = CRenderContext::GetCurrent();
    // When the world transform changed in this very frame, or no render context exists to compare,
    // the children rebuild theirs against it.
    if (!context || GetTransformFrame() == context->GetFrame())
        for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
            (*it)->SetTransformDirty(true);

    const float opacity = GetScrOpacity() * GetParentOpacity();
    // Parent opacity 0.2 with opacity 0.04 gives 0.008. That hides the sequence only while opacity
    // is handed down; a parent opacity under the threshold hides it regardless.
    if (GetParentOpacity() < kMinDrawnOpacity || (m_considerParentOpacity && opacity < kMinDrawnOpacity))
        return;
    ApplyClipping();
    // Drawn from last added to first, so the first added element lands on top.
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
    {
        CCompositionElement* element = *it;
        if (!element->IsElementVisible() || !element->IsAlive())
            continue;
        if (m_considerParentOpacity)
            element->SetParentOpacity(opacity);
        if (m_useBlendColor)
            element->SetBlendColor(GetBlendColor());
        element->Render();
    }
    RestoreClipping();
}

void CCompositionSequence::OnAttached()
{
    // A sequence held by another is driven by its owner, and m_registered keeps a later attachment
    // from registering it again.
    if (m_registered || GetOwner())
        return;
    m_registered = true;
    TarnFramework::AddToEntityManager(this);
}

void CCompositionSequence::SetTransformDirty(bool dirty)
{
    CCompositionElement::SetTransformDirty(dirty);
    if (!dirty)
        return;
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
        (*it)->SetTransformDirty(true);
}

void CCompositionSequence::SetVisible(bool visible)
{
    // Inside a sequence or under a parent element the element flag decides drawing; at top level
    // the entity manager reads the entity flag.
    if (GetOwner() || GetParentElement())
        CCompositionElement::SetVisible(visible);
    else
        CEntity::SetVisible(visible);
}

void CCompositionSequence::Rewind(float t)
{
    CCompositionElement::Rewind(t);
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
        (*it)->Rewind(t);
    // Clamped to the duration: t = 5 with duration 2 leaves the timeline at 2.
    m_currentTime = std::min(t, m_duration);
}

void CCompositionSequence::Rewind(bool toEnd)
{
    CCompositionElement::Rewind(toEnd);
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
        (*it)->Rewind(toEnd);
    m_currentTime = toEnd ? m_duration : 0.0f;
}

CCompositionSequence* CreateCompositionSequence()
{
    return new CCompositionSequence();
}

} // namespace Bellwright
