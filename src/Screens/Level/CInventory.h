#pragma once

#include "src/Screens/Level/CGameScreen.h"

#include "framework/tarn/CEntityRef.h"
#include "engine/CLifeToken.h"
#include "engine/oakVector.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CLevelScreen;
class IAction;

//! The level's tool inventory: a game screen owned by its level (a child entity) whose appearance comes from the
//! script "data/Scripts/screens/inventory.lua" ("InventoryOnSceneLoad", "InventoryOnUpdate",
//! "InventoryOnObjectMouseDown", "InventoryOnButtonPress"). The tools the player picks up ride on an anchor object
//! that the script names (SetToolsAnchor), each in a slot of a ring of twelve around it; a tool flies into the
//! first free slot, and when one is taken out the tools behind it close up. A tool whose object is deleted by a
//! script leaves the inventory (its slot is freed, the player no longer holds it), and a deleted anchor is
//! forgotten; both are logged once.
class CInventory : public CGameScreen
{
public:
    //! The objects of one tool: the tool itself (carried by the anchor) and an optional icon shown in its place
    //! once it has reached its slot.
    struct ToolInfo
    {
        ToolInfo(CGameObject* tool = nullptr, CGameObject* icon = nullptr);
        //! True until the tool leaves the inventory; a script's reference to the record learns of that by it.
        std::shared_ptr<const bool> LifeToken() const { return m_life.Get(); }

        TarnFramework::CEntityRef<CGameObject> m_tool;
        TarnFramework::CEntityRef<CGameObject> m_icon; //!< empty when the tool has none
        Bellwright::CLifeToken m_life;
    };

    //! One place on the ring: its offset from the anchor in the anchor's own frame, and the tool in it.
    struct ToolSlot
    {
        oakVector m_position;
        std::string m_toolName; //!< empty when the slot is free
    };

    //! Placed at (-4, -4); runs the inventory script and calls "InventoryOnSceneLoad" with the inventory.
    //! level: not owned; the level that owns the inventory.
    explicit CInventory(CLevelScreen* level);
    ~CInventory() override;

    //! The screen's step, the object under the mouse, "InventoryOnUpdate", then "InventoryOnObjectMouseDown" when
    //! the left button went down over an object.
    void Update(float dt) override;
    //! Draws nothing: the inventory's objects draw themselves.
    void Render() override;
    void OnFocusGained() override;
    //! Forgets the object under the mouse.
    void OnFocusLost() override;
    //! The sound "OnButtonPress", "InventoryOnButtonPress", and "Pause" opens the level's pause screen.
    void ButtonPress(const std::string& name) override;
    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override;
    //! Plays "MouseOver"; no script is told.
    void OnButtonMouseEnter(const std::string& name) override;
    void OnButtonMouseLeave(const std::string& name) override;

    //! Takes the tool's objects over from the level (the play field ignores them from now on): the tool onto the
    //! anchor, the icon (hidden) onto the inventory. A record held under that name is replaced.
    void AddTool(const std::string& name, ToolInfo info);
    //! Frees the tool's slot (the later tools close up at once), cancels its flight, takes its objects out of every
    //! hit test and off their parents, and forgets the record. The objects stay alive for the script. An unknown
    //! name is logged and changes nothing.
    void RemoveTool(const std::string& name);
    bool IsTool(const std::string& name) const;
    //! The object is the tool or the icon of a record (false for null).
    bool IsTool(const CGameObject* object) const;
    //! The tool object is on its way into a slot.
    bool IsToolLocked(const CGameObject* object) const;
    void UnlockTools();
    //! True when the inventory holds no tool.
    bool HasTools() const;
    unsigned int GetNTools() const;
    //! The record of a tool the inventory holds (check with IsTool first); an unknown name gives an empty record.
    ToolInfo& GetToolInfo(const std::string& name);
    //! The tool object of a tool the inventory holds; null (logged) for an unknown name.
    CGameObject* GetToolObject(const std::string& name);
    //! The name of the first tool (in name order) whose tool or icon is object; empty when none.
    std::string GetToolName(const CGameObject* object) const;
    //! Sends the tool into the first free slot (or the one it holds already) in duration seconds, at once for 0.
    //! With no slot free it goes to the anchor's own position. Refused (logged) without an anchor or for an
    //! unknown name.
    void MoveToolToFreeSlot(const std::string& name, float duration);
    //! The end of a tool's flight: unlocked, carried by the anchor in its slot, its icon shown in its place.
    void OnToolMoveToInventoryFinish(const std::string& name);
    bool IsToolMoving(const std::string& name) const;
    //! Fades every tool (or its icon) in or out over duration seconds; nothing when already so.
    void SetToolsVisible(bool visible, float duration);
    bool IsToolsVisible() const { return m_toolsVisible; }
    //! The object that carries the tools; twelve more slots are laid out around it. Null is refused (logged).
    void SetToolsAnchor(CGameObject* anchor);
    CGameObject* GetToolsAnchor() const { return m_toolsAnchor.Get(); }
    const std::vector<ToolSlot>& GetSlots() const { return m_slots; }

    //! The inventory object under the mouse; null when none.
    CGameObject* GetObjectUnderMouse() const { return m_objectUnderMouse.Get(); }
    CLevelScreen* GetLevelScreen() const { return m_levelScreen.Get(); }

private:
    //! Forgets, with a line in the game log, the anchor and every tool whose object a script has deleted.
    void ForgetDeletedObjects();
    //! Frees the tool's slot; the tools in later slots move down into the first free one at once.
    void FreeSlot(const std::string& name);
    //! Takes object out of the level's object map into this screen's and lets the play field ignore it.
    void TakeOver(CGameObject* object);
    //! Where a slot's offset lies in the anchor's parent frame.
    oakVector SlotTarget(const oakVector& slot) const;
    //! A key-framed effector on object that moves it from `from` to `to` (channel X and Y) in duration seconds.
    static void FlyTo(CGameObject* object, const oakVector& from, const oakVector& to, float duration);

    TarnFramework::CEntityRef<CLevelScreen> m_levelScreen; //!< empty without a level or once it is deleted
    std::map<std::string, ToolInfo> m_tools;
    std::map<std::string, std::shared_ptr<IAction>> m_movingTools; //!< the pending end of each tool's flight
    std::vector<ToolSlot> m_slots;
    TarnFramework::CEntityRef<CGameObject> m_objectUnderMouse; //!< empty when none
    TarnFramework::CEntityRef<CGameObject> m_toolsAnchor;      //!< empty until the script names one
    bool m_toolsVisible;
    std::set<std::string> m_lockedTools; //!< names of the tools on their way into a slot
};
