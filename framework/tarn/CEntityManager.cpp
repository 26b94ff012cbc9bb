#include "framework/tarn/CEntityManager.h"

#include "framework/tarn/CEntity.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"

#include <algorithm>
#include <cmath>

namespace TarnFramework
{

namespace
{
constexpr std::size_t kReserved = 2048;

//! A NaN from a script would make every comparison false and break the sort's ordering.
float SortKey(float value)
{
    return std::isnan(value) ? 0.0f : value;
}

//! The key or click that moved the focus (one that ended a screen, say) has done its work: the entity that takes
//! the focus does not see it again, neither in this frame nor as the key's repeats and release.
void ConsumeInput()
{
    const CEngineReference oak;
    if (oak)
        oak->Input_Consume();
}
} // namespace

CEntityManager::CEntityManager()
    : m_sortDirty(false), m_rendering(false), m_renderListHasHoles(false), m_shuttingDown(false)
{
    m_entities.reserve(kReserved);
    m_renderList.reserve(kReserved);
    m_pending.reserve(kReserved);
    m_sortKeys.reserve(kReserved);
}

CEntityManager::~CEntityManager()
{
    m_shuttingDown = true;
    m_focusStack.clear();
    for (CEntity* e : m_renderList)
        if (e)
            e->m_inRenderList = false;
    m_renderList.clear();
    for (std::vector<CEntity*>* owned : {&m_entities, &m_pending})
    {
        // A destructor may free other entities (their slots become null) or queue new ones (appended here).
        for (std::size_t i = 0; i < owned->size(); ++i)
        {
            CEntity* e = (*owned)[i];
            if (!e)
                continue;
            (*owned)[i] = nullptr;
            e->m_managed = CEntity::EManaged::None;
            delete e;
        }
    }
}

void CEntityManager::Add(CEntity* e)
{
    if (!e || e->m_managed != CEntity::EManaged::None)
        return;
    e->m_managed = CEntity::EManaged::Queued;
    m_pending.push_back(e);
    e->OnAdded();
}

void CEntityManager::Update(float dt)
{
    Sweep();
    UpdatePass(dt);
    JoinPending();
}

void CEntityManager::Sweep()
{
    // Slots are cleared, not erased, so that a destructor freeing other entities cannot move the walk.
    for (std::size_t i = 0; i < m_entities.size(); ++i)
    {
        CEntity* e = m_entities[i];
        if (!e || e->IsAlive())
            continue;
        e->OnBeforeDelete();
        // The hook may run scripts, and a script that owned e may have freed it meanwhile (Forget cleared the slot).
        if (m_entities[i] != e)
            continue;
        if (!m_focusStack.empty())
        {
            if (m_focusStack.back() == e)
            {
                m_focusStack.pop_back();
                if (!m_focusStack.empty())
                    m_focusStack.back()->OnFocusGained();
            }
            else
            {
                const auto it = std::find(m_focusStack.begin(), m_focusStack.end(), e);
                if (it != m_focusStack.end())
                    m_focusStack.erase(it);
            }
        }
        m_entities[i] = nullptr;
        e->m_managed = CEntity::EManaged::None;
        delete e; // its destructor takes it off the render list (Forget)
    }
    Compact(m_entities);
}

void CEntityManager::UpdatePass(float dt)
{
    const std::size_t n = m_entities.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        CEntity* e = m_entities[i];
        if (!e || !e->m_active || e->m_destroyed || e->m_stopped || (e->m_parent && e->m_parent->IsPaused()))
            continue;
        e->Update(dt);
    }
}

void CEntityManager::JoinPending()
{
    for (std::size_t i = 0; i < m_pending.size(); ++i)
    {
        CEntity* e = m_pending[i];
        if (!e)
            continue;
        e->m_managed = CEntity::EManaged::Registered;
        m_entities.push_back(e);
        e->UpdateRenderState();
    }
    m_pending.clear();
}

void CEntityManager::Render()
{
    if (m_sortDirty)
        SortRenderList();
    m_rendering = true;
    for (std::size_t i = 0; i < m_renderList.size(); ++i)
    {
        CEntity* e = m_renderList[i];
        if (e && e->IsAlive())
            e->Render();
    }
    m_rendering = false;
    if (m_renderListHasHoles)
    {
        Compact(m_renderList);
        m_renderListHasHoles = false;
    }
}

void CEntityManager::SetFocusTo(CEntity* e)
{
    if (!e)
        return;
    if (!e->IsAlive())
    {
        // Deleted on the next update, it would hold the focus for a frame and leave a pointer on the stack.
        CGameLog::Instance()->Error("Failed to give the focus to entity \"" + e->GetFullName() + "\": it is destroyed");
        return;
    }
    if (!m_focusStack.empty())
        m_focusStack.back()->OnFocusLost();
    ConsumeInput();
    m_focusStack.push_back(e);
    e->OnFocusGained();
}

void CEntityManager::ReleaseFocus(CEntity* e)
{
    if (m_focusStack.empty() || !e)
        return;
    e->OnFocusLost();
    if (m_focusStack.back() == e)
    {
        ConsumeInput();
        m_focusStack.pop_back();
        if (!m_focusStack.empty())
            m_focusStack.back()->OnFocusGained();
        return;
    }
    const auto it = std::find(m_focusStack.begin(), m_focusStack.end(), e);
    if (it != m_focusStack.end())
        m_focusStack.erase(it);
}

CEntity* CEntityManager::FindEntity(const std::string& fullName) const
{
    if (fullName.empty())
        return nullptr;
    for (CEntity* e : m_entities)
        if (e && e->GetFullName() == fullName)
            return e;
    return nullptr;
}

void CEntityManager::DestroyEntity(CEntity* e)
{
    if (e && e->m_managed == CEntity::EManaged::Registered)
        e->Destroy();
}

void CEntityManager::DestroyEntityByName(const std::string& fullName)
{
    if (CEntity* e = FindEntity(fullName))
        e->Destroy();
}

void CEntityManager::AddToRenderList(CEntity* e)
{
    if (!e || e->m_inRenderList || m_shuttingDown)
        return;
    m_renderList.push_back(e);
    e->m_inRenderList = true;
    m_sortDirty = true;
}

void CEntityManager::RemoveFromRenderList(CEntity* e)
{
    if (!e || !e->m_inRenderList)
        return;
    e->m_inRenderList = false;
    const auto it = std::find(m_renderList.begin(), m_renderList.end(), e);
    if (it == m_renderList.end())
        return;
    if (m_rendering)
    {
        *it = nullptr;
        m_renderListHasHoles = true;
    }
    else
    {
        m_renderList.erase(it);
    }
}

void CEntityManager::SortRenderList()
{
    m_sortKeys.clear();
    for (std::size_t i = 0; i < m_renderList.size(); ++i)
    {
        CEntity* e = m_renderList[i];
        if (e)
            m_sortKeys.push_back({SortKey(e->GetLayer()), SortKey(e->GetScrZ()), i, e});
    }
    // Keys are computed once per entity rather than per comparison; the index makes the order stable.
    std::sort(m_sortKeys.begin(), m_sortKeys.end(),
              [](const SSortKey& a, const SSortKey& b)
              {
                  if (a.layer != b.layer)
                      return a.layer < b.layer;
                  if (a.z != b.z)
                      return a.z < b.z;
                  return a.index < b.index;
              });
    m_renderList.resize(m_sortKeys.size());
    for (std::size_t i = 0; i < m_sortKeys.size(); ++i)
        m_renderList[i] = m_sortKeys[i].entity;
    m_renderListHasHoles = false;
    m_sortDirty = false;
}

bool CEntityManager::RenderOrderLess(const CEntity* a, const CEntity* b)
{
    const float la = SortKey(a->GetLayer());
    const float lb = SortKey(b->GetLayer());
    if (la != lb)
        return la < lb;
    return SortKey(a->GetScrZ()) < SortKey(b->GetScrZ());
}

void CEntityManager::Forget(CEntity* e)
{
    if (!e)
        return;
    if (e->m_managed != CEntity::EManaged::None)
    {
        std::vector<CEntity*>& owner = e->m_managed == CEntity::EManaged::Queued ? m_pending : m_entities;
        const auto it = std::find(owner.begin(), owner.end(), e);
        if (it != owner.end())
            *it = nullptr;
        e->m_managed = CEntity::EManaged::None;
    }
    RemoveFromRenderList(e);
    DropFromFocusStack(e);
}

void CEntityManager::DropFromFocusStack(CEntity* e)
{
    if (m_focusStack.empty())
        return;
    const bool wasTop = m_focusStack.back() == e;
    m_focusStack.remove(e);
    if (wasTop && !m_focusStack.empty() && !m_shuttingDown)
        m_focusStack.back()->OnFocusGained();
}

void CEntityManager::Compact(std::vector<CEntity*>& entities)
{
    entities.erase(std::remove(entities.begin(), entities.end(), nullptr), entities.end());
}

} // namespace TarnFramework
