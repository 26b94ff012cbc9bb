/*
 * Keeps each entity in a tree of non-owning parent and child links, and derives screen position,
 * angle, scale, opacity, Z and layer by walking up that tree on every query. Membership of the
 * entity manager's render list is kept in step with the visible, hidden and destroyed flags by
 * UpdateRenderState, which recurses through the subtree; Hide, Show, SetVisible and AttachTo call
 * it. Destroy only flags the subtree and takes it off the render list; deleting is left to the
 * manager. The manager is found each time through the shared engine services, so an entity made
 * before the manager, or outlived by it, simply skips the manager calls.
 */
#include "framework/tarn/CEntity.h"

#include "framework/tarn/CEffector.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

#include <algorithm>
#include <cmath>

namespace TarnFramework
{

// m_engine is captured here; Manager() reads the entity manager through it on each call, so it
// sees the manager appear and disappear.
CEntity::CEntity()
    : m_x(0.0f), m_y(0.0f), m_z(0.0f), m_layer(0.0f), m_angle(0.0f), m_opacity(1.0f), m_scaleX(1.0f), m_scaleY(1.0f),
      m_destroyed(false), m_hidden(false), m_stopped(false), m_visible(true), m_active(true), m_inRenderList(false),
      m_engine(EngineServices()), m_parent(nullptr), m_managed(EManaged::None)
{
}

CEntity::~CEntity()
{
    // Ended first, so every holder of the token sees the deletion before any other teardown.
    m_lifeToken.End();
    // Skipped when the engine has already cleared its manager pointer, as it does before deleting
    // the manager.
    if (CEntityManager* manager = Manager())
        manager->Forget(this);
    Detach();
    // The children keep their own render-list state; only their back link is cleared.
    for (CEntity* child : m_children)
        child->m_parent = nullptr;
}

void CEntity::Update(float) {}

void CEntity::Render() {}

bool CEntity::IsAlive() const
{
    return !m_destroyed;
}

void CEntity::Hide()
{
    m_hidden = true;
    // Recursive, so the whole subtree leaves the render list.
    UpdateRenderState();
}

void CEntity::Show()
{
    m_hidden = false;
    UpdateRenderState();
}

void CEntity::Stop()
{
    // Changes no render state; IsPaused finds the flag by walking up from each descendant.
    m_stopped = true;
}

void CEntity::Go()
{
    m_stopped = false;
}

void CEntity::OnFocusGained() {}

void CEntity::OnFocusLost() {}

void CEntity::OnAdded() {}

void CEntity::OnAttached() {}

void CEntity::OnPositionChanged()
{
    // Children are notified because their screen values derive from this entity's.
    for (CEntity* child : m_children)
        child->OnPositionChanged();
}

void CEntity::OnScaleChanged()
{
    for (CEntity* child : m_children)
        child->OnScaleChanged();
}

void CEntity::OnBeforeDelete() {}

void CEntity::AttachTo(CEntity* parent)
{
    if (!parent)
        return;
    // IsAncestorOf(parent) is true when parent lies in this entity's subtree, which would close a
    // cycle.
    if (parent == this || IsAncestorOf(parent))
    {
        CGameLog::Instance()->Error("Failed to attach entity \"" + GetFullName() + "\" to \"" + parent->GetFullName() +
                                    "\": it is the entity itself or one of its descendants");
        return;
    }
    // Leaves the old parent first, so an entity is never in two child lists.
    Detach();
    m_parent = parent;
    parent->m_children.push_back(this);
    // The new parent may be hidden, so render-list membership is checked again before OnAttached
    // runs.
    UpdateRenderState();
    OnAttached();
}

void CEntity::Detach()
{
    if (!m_parent)
        return;
    std::list<CEntity*>& siblings = m_parent->m_children;
    // Linear search over the siblings; the link is cleared even when the entity is not found.
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end())
        siblings.erase(it);
    m_parent = nullptr;
}

void CEntity::Destroy()
{
    FlagDestroyed();
}

void CEntity::DestroyChildren()
{
    while (!m_children.empty())
    {
        // Detach removes the child from m_children, so each pass shrinks the list; without it the
        // loop would never end.
        CEntity* child = m_children.back();
        child->FlagDestroyed();
        child->Detach();
    }
}

void CEntity::DestroyEffectors()
{
    for (auto it = m_children.begin(); it != m_children.end();)
    {
        // The iterator is advanced before Detach erases this child's node, so it never points at
        // an erased element.
        CEntity* child = *it++;
        if (dynamic_cast<CEffector*>(child))
        {
            child->FlagDestroyed();
            child->Detach();
        }
    }
}

std::string CEntity::GetFullName() const
{
    // Names "ui", "panel" and "ok" give "ui.panel.ok"; an unnamed root gives ".panel.ok".
    return m_parent ? m_parent->GetFullName() + "." + m_name : m_name;
}

void CEntity::SetVisible(bool visible)
{
    m_visible = visible;
    UpdateRenderState();
}

void CEntity::SetActive(bool active)
{
    m_active = active;
}

bool CEntity::IsHidden() const
{
    // Walks to the root, so the cost grows with the depth of the tree.
    for (const CEntity* e = this; e; e = e->m_parent)
        if (e->m_hidden)
            return true;
    return false;
}

bool CEntity::IsPaused() const
{
    for (const CEntity* e = this; e; e = e->m_parent)
        if (e->m_stopped)
            return true;
    return false;
}

bool CEntity::IsVisible() const
{
    return m_visible && !m_destroyed && !IsHidden();
}

bool CEntity::IsActive() const
{
    return m_active && !m_destroyed && !IsPaused();
}

void CEntity::UpdateRenderState()
{
    if (CEntityManager* manager = Manager())
    {
        // Equivalent to IsVisible(): the entity's own hidden flag plus any hidden ancestor.
        const bool qualifies = m_visible && !m_destroyed && !m_hidden && !(m_parent && m_parent->IsHidden());
        if (qualifies && !m_inRenderList)
            manager->AddToRenderList(this);
        else if (!qualifies && m_inRenderList)
            manager->RemoveFromRenderList(this);
    }
    // The recursion runs even without a manager, so the children are visited either way.
    for (CEntity* child : m_children)
        child->UpdateRenderState();
}

void CEntity::SetX(float x)
{
    m_x = x;
    OnPositionChanged();
}

void CEntity::SetY(float y)
{
    m_y = y;
    OnPositionChanged();
}

void CEntity::SetXY(float x, float y)
{
    m_x = x;
    m_y = y;
    OnPositionChanged();
}

void CEntity::SetScaleX(float scale)
{
    m_scaleX = scale;
    OnScaleChanged();
}

void CEntity::SetScaleY(float scale)
{
    m_scaleY = scale;
    OnScaleChanged();
}

void CEntity::SetScale(float scale)
{
    m_scaleX = scale;
    m_scaleY = scale;
    OnScaleChanged();
}

void CEntity::SetAngle(float angle)
{
    m_angle = angle;
}

void CEntity::SetOpacity(float opacity)
{
    // 1.5 becomes 1 and -0.2 becomes 0.
    m_opacity = std::clamp(opacity, 0.0f, 1.0f);
}

void CEntity::SetZ(float z)
{
    m_z = z;
    // Screen Z sums up the parent chain, so a change also moves the subtree in the draw order the
    // manager rebuilds.
    if (CEntityManager* manager = Manager())
        manager->MarkRenderOrderDirty();
}

void CEntity::SetLayer(float layer)
{
    m_layer = layer;
    if (CEntityManager* manager = Manager())
        manager->MarkRenderOrderDirty();
}

void CEntity::SetName(const std::string& name)
{
    m_name = name;
}

float CEntity::GetScale() const
{
    // Scales 2 and 3 give 3.
    return m_scaleY > m_scaleX ? m_scaleY : m_scaleX;
}

float CEntity::GetScrX() const
{
    if (!m_parent)
        return m_x;
    // Rotates the scaled local offset by the parent's screen angle: parent at (100, 50), angle
    // π/2, scale 2, child at (10, 0) gives screen X 100 and screen Y 70.
    const float angle = m_parent->GetScrAngle();
    return m_parent->GetScrX() + m_x * m_parent->GetScrScaleX() * std::cos(angle) -
           m_y * m_parent->GetScrScaleY() * std::sin(angle);
}

float CEntity::GetScrY() const
{
    if (!m_parent)
        return m_y;
    const float angle = m_parent->GetScrAngle();
    return m_parent->GetScrY() + m_x * m_parent->GetScrScaleX() * std::sin(angle) +
           m_y * m_parent->GetScrScaleY() * std::cos(angle);
}

float CEntity::GetScrXUnrotated() const
{
    // The same chain without the angle: parent at 100 with screen scale 2 and child at 10 give
    // 120.
    return m_parent ? m_parent->GetScrXUnrotated() + m_x * m_parent->GetScrScaleX() : m_x;
}

float CEntity::GetScrYUnrotated() const
{
    return m_parent ? m_parent->GetScrYUnrotated() + m_y * m_parent->GetScrScaleY() : m_y;
}

float CEntity::GetScrZ() const
{
    // Screen Z sums along the chain: 1 under a parent at 2 gives 3.
    return m_parent ? m_z + m_parent->GetScrZ() : m_z;
}

float CEntity::GetLayer() const
{
    const CEntity* e = this;
    // Local layers 0, 0 and 3 from the entity up give 3; a chain of zeros gives 0.
    while (e->m_layer == 0.0f && e->m_parent)
        e = e->m_parent;
    return e->m_layer;
}

float CEntity::GetScrAngle() const
{
    return m_parent ? m_angle + m_parent->GetScrAngle() : m_angle;
}

float CEntity::GetScrOpacity() const
{
    // Multiplied along the chain: 0.5 under 0.5 gives 0.25.
    return m_parent ? m_opacity * m_parent->GetScrOpacity() : m_opacity;
}

float CEntity::GetScrScaleX() const
{
    return m_parent ? m_scaleX * m_parent->GetScrScaleX() : m_scaleX;
}

float CEntity::GetScrScaleY() const
{
    return m_parent ? m_scaleY * m_parent->GetScrScaleY() : m_scaleY;
}

float CEntity::GetScrScale() const
{
    const float x = GetScrScaleX();
    const float y = GetScrScaleY();
    return y > x ? y : x;
}

void CEntity::SetScrX(float x)
{
    // Subtracts the parent's screen X and divides by the parent's local X scale; the parent's
    // angle is not applied. Parent screen X 100, scale 2, target 120 gives 10.
    m_x = m_parent ? (x - m_parent->GetScrX()) / m_parent->m_scaleX : x;
    OnPositionChanged();
}

void CEntity::SetScrY(float y)
{
    m_y = m_parent ? (y - m_parent->GetScrY()) / m_parent->m_scaleY : y;
    OnPositionChanged();
}

void CEntity::SetScrXY(float x, float y)
{
    if (!m_parent)
    {
        m_x = x;
        m_y = y;
    }
    else
    {
        // The inverse of GetScrX/GetScrY: undo the parent's screen position, its screen angle and its screen
        // scales, so the entity lands exactly on (x, y).
        const float dx = x - m_parent->GetScrX();
        const float dy = y - m_parent->GetScrY();
        const float angle = m_parent->GetScrAngle();
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // With the parent at (100, 50), angle π/2, scale 2 and target (100, 70): dx 0, dy 20, c 0,
        // s 1 give (10, 0), undoing the GetScrX example.
        m_x = (dx * c + dy * s) / m_parent->GetScrScaleX();
        m_y = (dy * c - dx * s) / m_parent->GetScrScaleY();
    }
    OnPositionChanged();
}

void CEntity::SetScrOpacity(float opacity)
{
    const float clamped = std::clamp(opacity, 0.0f, 1.0f);
    // The local value is not clamped after the division: a target of 0.8 under a parent at 0.5
    // gives 1.6.
    m_opacity = m_parent ? clamped / m_parent->GetScrOpacity() : clamped;
}

void CEntity::SetScrScaleX(float scale)
{
    // A target of 3 under a parent chain at screen scale 1.5 gives a local scale of 2.
    m_scaleX = m_parent ? scale / m_parent->GetScrScaleX() : scale;
    OnScaleChanged();
}

void CEntity::SetScrScaleY(float scale)
{
    m_scaleY = m_parent ? scale / m_parent->GetScrScaleY() : scale;
    OnScaleChanged();
}

void CEntity::SetScrScale(float scale)
{
    m_scaleX = m_parent ? scale / m_parent->GetScrScaleX() : scale;
    m_scaleY = m_parent ? scale / m_parent->GetScrScaleY() : scale;
    OnScaleChanged();
}

CEntityManager* CEntity::Manager() const
{
    // Without engine services, the entity never reaches a manager.
    return m_engine ? m_engine->entityManager : nullptr;
}

bool CEntity::IsAncestorOf(const CEntity* entity) const
{
    // The search starts at entity's parent, so IsAncestorOf(this) is false; AttachTo tests parent
    // == this on its own.
    for (const CEntity* e = entity ? entity->m_parent : nullptr; e; e = e->m_parent)
        if (e == this)
            return true;
    return false;
}

void CEntity::FlagDestroyed()
{
    // The subtree stays attached; only the flags and the render list change until the manager
    // deletes them.
    m_destroyed = true;
    if (m_inRenderList)
        if (CEntityManager* manager = Manager())
            manager->RemoveFromRenderList(this);
    for (CEntity* child : m_children)
        child->FlagDestroyed();
}

} // namespace TarnFramework
