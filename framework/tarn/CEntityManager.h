#pragma once

#include <list>
#include <string>
#include <vector>

namespace TarnFramework
{

class CEntity;

//! Owns every entity handed to Add. Each frame it deletes the entities flagged destroyed, updates the living ones
//! in creation order and draws the render list sorted by effective layer, then screen Z. It also keeps the focus
//! stack. Entities freed by someone else take themselves out through Forget (their destructor calls it).
class CEntityManager
{
public:
    CEntityManager();
    //! Deletes every registered entity in creation order, then every queued one.
    ~CEntityManager();
    CEntityManager(const CEntityManager&) = delete;
    CEntityManager& operator=(const CEntityManager&) = delete;

    //! Queues e (taking ownership) and calls its OnAdded; it joins at the end of the next Update. Null, and an
    //! entity already queued or registered, are ignored.
    void Add(CEntity* e);
    //! Deletes the destroyed entities (each told OnBeforeDelete first), updates the active ones, then joins the
    //! entities queued since last time.
    void Update(float dt);
    //! Draws the render list, sorting it first when its order is dirty.
    void Render();

    //! Pushes e on the focus stack (null is ignored); the old top loses the focus, e gains it.
    void SetFocusTo(CEntity* e);
    //! Takes e off the focus stack; e is told it lost the focus, and the entity below gains it when e was the top.
    void ReleaseFocus(CEntity* e);
    //! The focus stack, bottom first.
    const std::list<CEntity*>& GetFocusStack() const { return m_focusStack; }

    //! The first registered entity with that full name (exact case); null for an empty name or none.
    CEntity* FindEntity(const std::string& fullName) const;
    //! Destroys e if it is registered.
    void DestroyEntity(CEntity* e);
    void DestroyEntityByName(const std::string& fullName);

    void AddToRenderList(CEntity* e);
    void RemoveFromRenderList(CEntity* e);
    void MarkRenderOrderDirty() { m_sortDirty = true; }
    //! Sorts stably by effective layer, then screen Z; a NaN key counts as 0.
    void SortRenderList();
    static bool RenderOrderLess(const CEntity* a, const CEntity* b);

    //! Drops every reference to e (entity lists, render list, focus stack) without deleting it. Called by the
    //! destructor of every entity; when e held the focus, the entity below it gains the focus.
    void Forget(CEntity* e);

    const std::vector<CEntity*>& GetRenderList() const { return m_renderList; }
    //! Registered entities in creation order; a slot may be null until the next sweep.
    const std::vector<CEntity*>& GetEntities() const { return m_entities; }

private:
    struct SSortKey
    {
        float layer;
        float z;
        std::size_t index; //!< place before the sort, which keeps equal keys in order
        CEntity* entity;
    };

    void Sweep();
    void UpdatePass(float dt);
    void JoinPending();
    void DropFromFocusStack(CEntity* e);
    static void Compact(std::vector<CEntity*>& entities);

    std::vector<CEntity*> m_entities;   //!< owned; creation order
    std::vector<CEntity*> m_renderList; //!< not owned; sorted by render order while m_sortDirty is clear
    std::vector<CEntity*> m_pending;    //!< owned; Add order
    std::list<CEntity*> m_focusStack;   //!< not owned; the back is the top
    bool m_sortDirty;
    std::vector<SSortKey> m_sortKeys; //!< scratch space of SortRenderList, kept to avoid allocating per sort
    bool m_rendering;                 //!< inside Render: the render list is cleared by slot, not erased
    bool m_renderListHasHoles;
    bool m_shuttingDown; //!< inside the destructor: entities freed now change nothing but their own slot
};

} // namespace TarnFramework
