#pragma once

#include "framework/tarn/CCountBase.h"
#include "engine/CLifeToken.h"

#include <list>
#include <memory>
#include <string>

namespace TarnFramework
{

class CEntityManager;
struct SEngineServices;

//! Base of every object in the scene. Position, Z, layer, angle, opacity and scale are relative to the parent;
//! the screen values are composed up the parent chain on every query. The entity manager owns every entity handed
//! to its Add; parent and child links own nothing. An entity freed by anyone else (a script value that owns it,
//! an owner that deletes it) first takes itself out of the manager, so nothing keeps a pointer to it.
class CEntity : public CCountBase
{
public:
    CEntity();
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;
    //! Leaves the entity manager, detaches from the parent; the children become roots.
    ~CEntity() override;

    //! dt: the frame's time step, seconds.
    virtual void Update(float dt);
    virtual void Render();
    //! True until the entity is flagged destroyed.
    virtual bool IsAlive() const;
    //! Hides this entity and its whole subtree from drawing.
    virtual void Hide();
    virtual void Show();
    //! Stops the updates of this entity and its whole subtree.
    virtual void Stop();
    virtual void Go();
    //! The entity became the top of the focus stack.
    virtual void OnFocusGained();
    //! The entity stopped being the top of the focus stack or was released from it.
    virtual void OnFocusLost();
    //! Called by the entity manager's Add right after queueing.
    virtual void OnAdded();
    //! Called by AttachTo once the new links are made.
    virtual void OnAttached();
    //! Passes the notice on to every child.
    virtual void OnPositionChanged();
    //! Passes the notice on to every child.
    virtual void OnScaleChanged();
    //! The entity manager is about to delete this destroyed entity, which is still whole. Runs once, inside the
    //! manager's update; not for the entities deleted when the manager itself goes.
    virtual void OnBeforeDelete();

    // Tree and lifetime
    //! Appends this entity to parent's children; null is ignored, and so (with an error in the game log) is the
    //! entity itself or one of its descendants.
    void AttachTo(CEntity* parent);
    void Detach();
    CEntity* GetParent() const { return m_parent; }
    const std::list<CEntity*>& GetChildren() const { return m_children; }
    //! Flags this entity and its subtree destroyed and takes them off the render list; the entity manager deletes
    //! them in its next update.
    void Destroy();
    void DestroyChildren();
    //! Destroys and detaches the children that are effectors; other children stay.
    void DestroyEffectors();
    //! The names from the root down, joined with ".".
    std::string GetFullName() const;
    //! True while the entity manager owns the entity (queued by Add or registered).
    bool IsManaged() const { return m_managed != EManaged::None; }
    //! True until the entity is deleted, by anyone; CEntityRef keeps a copy to learn of the deletion.
    std::shared_ptr<const bool> LifeToken() const { return m_lifeToken.Get(); }

    // Visibility and activity
    void SetVisible(bool visible);
    //! An inactive entity is never updated; not inherited by the children.
    void SetActive(bool active);
    bool IsHidden() const;
    bool IsPaused() const;
    bool IsVisible() const;
    bool IsActive() const;
    //! Puts this entity and its subtree into the render list or takes them out, as their flags say.
    void UpdateRenderState();

    // Local values
    void SetX(float x);
    void SetY(float y);
    void SetXY(float x, float y);
    void SetScaleX(float scale);
    void SetScaleY(float scale);
    void SetScale(float scale);
    void SetAngle(float angle);
    //! Clamped to 0..1.
    void SetOpacity(float opacity);
    void SetZ(float z);
    //! 0 takes the nearest non-zero layer up the parent chain.
    void SetLayer(float layer);
    void SetName(const std::string& name);
    std::string GetName() const { return m_name; }
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }
    float GetAngle() const { return m_angle; }
    float GetOpacity() const { return m_opacity; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    //! The larger of the two scales.
    float GetScale() const;

    // Screen values
    float GetScrX() const;
    float GetScrY() const;
    float GetScrXUnrotated() const;
    float GetScrYUnrotated() const;
    float GetScrZ() const;
    //! The effective layer: the nearest non-zero layer from this entity up, 0 when there is none.
    float GetLayer() const;
    float GetScrAngle() const;
    float GetScrOpacity() const;
    float GetScrScaleX() const;
    float GetScrScaleY() const;
    //! The larger of the two screen scales.
    float GetScrScale() const;

    // Screen setters: a root takes the value as its local value. Under a parent whose scale or screen opacity is
    // 0 the result is not finite.
    void SetScrX(float x);
    void SetScrY(float y);
    //! Places the entity's screen position at (x, y) through the parent's screen angle and scales.
    void SetScrXY(float x, float y);
    void SetScrOpacity(float opacity);
    void SetScrScaleX(float scale);
    void SetScrScaleY(float scale);
    void SetScrScale(float scale);

protected:
    float m_x; //!< relative to the parent; screen pixels for a root
    float m_y;
    float m_z;          //!< relative to the parent; larger is drawn later within a layer
    float m_layer;      //!< 0: the nearest non-zero layer up the parent chain
    float m_angle;      //!< radians, relative to the parent
    std::string m_name; //!< path element of the full name
    float m_opacity;    //!< relative to the parent, 0..1
    float m_scaleX;
    float m_scaleY;
    bool m_destroyed;               //!< deleted by the entity manager's next update
    bool m_hidden;                  //!< not drawn, with the whole subtree
    bool m_stopped;                 //!< not updated, with the whole subtree
    bool m_visible;                 //!< this entity only
    bool m_active;                  //!< this entity only; an inactive entity is never updated
    bool m_inRenderList;            //!< kept by the entity manager
    SEngineServices* m_engine;      //!< not owned; the managers of the engine owner
    std::list<CEntity*> m_children; //!< attach order; not owned
    CEntity* m_parent;              //!< not owned; null for a root

private:
    friend class CEntityManager;

    //! Where the entity stands with the entity manager.
    enum class EManaged
    {
        None,
        Queued,
        Registered
    };

    CEntityManager* Manager() const;
    bool IsAncestorOf(const CEntity* entity) const;
    void FlagDestroyed();

    EManaged m_managed;                //!< kept by the entity manager
    Bellwright::CLifeToken m_lifeToken; //!< ended first thing in the destructor
};

} // namespace TarnFramework
