/*
 * Runs the inventory screen. A script loaded at construction gets InventoryOn* calls every update,
 * on presses and on mouse-down over an object. The screen takes tools over from the level screen
 * and keeps each by name with an optional icon. SetToolsAnchor builds the ring of slot positions
 * around an anchor object; this must happen before MoveToolToFreeSlot, which flies a tool and its
 * icon to the first free slot. A timer action then ends the move in OnToolMoveToInventoryFinish,
 * and the tool stays locked until that runs. ForgetDeletedObjects runs before most operations and
 * drops tools whose objects have gone.
 */
#include "src/Screens/Level/CInventory.h"

#include "src/Screens/Level/ActionName.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "src/Screens/Level/PlayField/CPlayField.h"

#include "src/Screens/CallScriptFunctionWithString.h"

#include "src/Base/Timer/IAction.h"

#include "game/entities/CAutoRegisterAnimationEffector.h"

#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CEngine.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "framework/services/ScriptBinding.h"

#include <algorithm>
#include <sstream>

namespace
{

constexpr int kLeftButton = 1;
// The number of slots each SetToolsAnchor call appends.
constexpr int kSlotsPerRing = 12;
constexpr float kSlotStep = 0.3354959785938263f; //!< radians between two slots of the ring
const oakVector kFirstSlot(45.0f, 473.0f);       //!< where the first slot points, in the anchor's parent frame
//! Called every frame: made once, as the name is too long for a string's own small buffer.
const std::string kOnUpdate = "InventoryOnUpdate";

void PlayOnce(const std::string& sound)
{
    // With no engine or no audio manager, the sound is simply not played.
    const TarnFramework::CEngine* engine = TarnFramework::CEngine::GetInstance();
    if (TarnFramework::CAudioManager* audio = engine ? engine->GetAudioManager() : nullptr)
        audio->PlaySound(sound, false);
}

oakVector Rotated(oakVector vector, float angle)
{
    vector.Rotate(angle);
    return vector;
}

std::string FloatText(float value)
{
    // Default stream formatting: six significant digits.
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

CInventory::ToolInfo::ToolInfo(CGameObject* tool, CGameObject* icon) : m_tool(tool), m_icon(icon) {}

CInventory::CInventory(CLevelScreen* level) : CGameScreen(""), m_levelScreen(level), m_toolsVisible(false)
{
    SetXY(-4.0f, -4.0f);
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    // The script has to be loaded before its scene-load function can be called with this screen.
    scripts->RunFile("data/Scripts/screens/inventory.lua");
    scripts->CallFunction<void>("InventoryOnSceneLoad", this);
}

CInventory::~CInventory()
{
    // Each pending move action calls back into this screen; cancelling it keeps it from running
    // once the screen is gone.
    for (auto& moving : m_movingTools)
    {
        if (moving.second)
            moving.second->Cancel();
    }
}

void CInventory::Update(float dt)
{
    CScreenEx::Update(dt);
    // Deleted tools are dropped before the hit test, so m_objectUnderMouse cannot become one of
    // them.
    ForgetDeletedObjects();
    CEngineReference oak;
    float x = 0.0f;
    float y = 0.0f;
    // With no engine the mouse counts as being at (0, 0).
    if (oak)
        oak->Input_GetMousePos(&x, &y);
    m_objectUnderMouse = FindGameObjectAt(oakVector(x, y), GetObjectList(), {});
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    scripts->CallFunction<void>(kOnUpdate, dt);
    // The script's per-frame update runs before the mouse-down call, and the mouse-down call is
    // made only when an object lies under the mouse.
    if (oak && oak->Input_KeyDown(kLeftButton) && m_objectUnderMouse)
        scripts->CallFunction<void>("InventoryOnObjectMouseDown", m_objectUnderMouse.Get());
}

void CInventory::ForgetDeletedObjects()
{
    // A deleted anchor is reset here, and the warning goes out when that reset happens.
    if (m_toolsAnchor.ResetIfCleared())
        CGameLog::Instance()->Warning("The inventory's tools anchor was deleted: tools are no longer placed in slots");
    // Forgetting a tool moves others and may come back here: the search starts afresh after each one.
    for (;;)
    {
        const auto record = std::find_if(m_tools.begin(), m_tools.end(),
                                         [](const auto& entry) { return entry.second.m_tool.HasCleared(); });
        if (record == m_tools.end())
            return;
        const std::string name = record->first;
        CGameLog::Instance()->Warning("Tool \"" + name + "\" was deleted: the inventory forgets it");
        ToolInfo& info = record->second;
        if (CGameObject* icon = info.m_icon.Get())
        {
            // Unregistered only when the map points at this very icon, because another object may
            // share its name.
            if (GetObject(icon->GetName()) == icon)
                UnregisterObject(icon);
            icon->Detach();
        }
        const auto moving = m_movingTools.find(name);
        if (moving != m_movingTools.end())
        {
            if (moving->second)
                moving->second->Cancel();
            m_movingTools.erase(moving);
        }
        m_lockedTools.erase(name);
        // The record is erased before FreeSlot, because FreeSlot moves other tools through
        // MoveToolToFreeSlot, which calls back into this function and must not find this record
        // again.
        m_tools.erase(record);
        FreeSlot(name);
        CPlayField* field = m_levelScreen ? m_levelScreen->GetPlayField() : nullptr;
        // A tool the play field is holding is cleared there too, so the field never holds a
        // forgotten tool.
        if (field && field->GetTool() == name)
            field->SetTool("");
    }
}

void CInventory::Render() {}

void CInventory::OnFocusGained() {}

void CInventory::OnFocusLost()
{
    // Drops the hovered object, so a stale hover does not carry over after the focus returns.
    m_objectUnderMouse.Reset();
}

void CInventory::ButtonPress(const std::string& name)
{
    PlayOnce("OnButtonPress");
    CallScriptFunctionWithString("InventoryOnButtonPress", name);
    // Pause reaches the script first and then the level screen as well; other buttons go only to
    // the script.
    if (name == "Pause" && m_levelScreen)
        m_levelScreen->ButtonPress(name);
}

void CInventory::OnButtonPressed(const std::string& name)
{
    ButtonPress(name);
}

void CInventory::OnButtonReleased(const std::string&) {}

void CInventory::OnButtonMouseEnter(const std::string&)
{
    PlayOnce("MouseOver");
}

void CInventory::OnButtonMouseLeave(const std::string&) {}

// ---- Tools ----

void CInventory::TakeOver(CGameObject* object)
{
    // Taken from the level screen only when the level maps that name to this very object.
    if (m_levelScreen && m_levelScreen->GetObject(object->GetName()) == object)
        m_levelScreen->UnregisterObject(object);
    if (CPlayField* field = m_levelScreen ? m_levelScreen->GetPlayField() : nullptr)
        field->IgnoreOnTestPoint(object->GetName());
    // Registered only when the name does not already map to the object here, so a second takeover
    // adds no duplicate list entry.
    if (GetObject(object->GetName()) != object)
        RegisterObject(object);
}

void CInventory::AddTool(const std::string& name, ToolInfo info)
{
    CGameObject* tool = info.m_tool.Get();
    if (!tool)
    {
        CGameLog::Instance()->Error("Failed to add tool \"" + name + "\" to the inventory: no tool object given");
        return;
    }
    // Deleted tools go first, so the tool list reflects only live tools before this one joins.
    ForgetDeletedObjects();
    // A tool added while the tools are hidden starts transparent, matching the current fade state.
    const float opacity = m_toolsVisible ? 1.0f : 0.0f;
    TakeOver(tool);
    if (CGameObject* anchor = m_toolsAnchor.Get())
    {
        // Carried by the anchor from now on, the tool stays where the player saw it until it moves.
        const float x = tool->GetScrX();
        const float y = tool->GetScrY();
        tool->AttachTo(anchor);
        tool->SetScrXY(x, y);
    }
    tool->SetVisible(true);
    tool->SetOpacity(opacity);
    CGameObject* icon = info.m_icon.Get();
    if (icon && icon != tool)
    {
        TakeOver(icon);
        icon->AttachTo(this);
        icon->SetVisible(false);
        icon->SetOpacity(opacity);
    }
    // An existing tool of the same name is replaced in the map.
    m_tools[name] = info;
}

void CInventory::RemoveTool(const std::string& name)
{
    const auto record = m_tools.find(name);
    if (record == m_tools.end())
    {
        CGameLog::Instance()->Error("Failed to remove tool \"" + name + "\": the inventory holds no such tool");
        return;
    }
    // Copied, because the record is erased on the next line and the loop below still needs both
    // objects.
    const ToolInfo info = record->second;
    m_tools.erase(record);

    const auto moving = m_movingTools.find(name);
    // Worked out before the entry is erased; only a tool that was in flight has its effectors
    // destroyed.
    const bool wasMoving = moving != m_movingTools.end() && moving->second;
    if (moving != m_movingTools.end())
    {
        if (moving->second)
            moving->second->Cancel();
        m_movingTools.erase(moving);
    }
    m_lockedTools.erase(name);
    for (CGameObject* object : {info.m_tool.Get(), info.m_icon.Get()})
    {
        if (!object)
            continue;
        if (wasMoving)
            object->DestroyEffectors();
        if (m_objectUnderMouse == object)
            m_objectUnderMouse.Reset();
        if (GetObject(object->GetName()) == object)
            UnregisterObject(object);
        CPlayField* field = m_levelScreen ? m_levelScreen->GetPlayField() : nullptr;
        // Detached from the play field only when the field's object under that name is this one.
        if (field && field->HasObject(object->GetName()) && field->GetObject(object->GetName()) == object)
            field->DetachObject(object->GetName());
        object->Detach();
    }
    // Freeing the slot last lets the tools behind it move up after this tool is fully gone.
    FreeSlot(name);
}

void CInventory::FreeSlot(const std::string& name)
{
    // The tools behind the freed slot move down, each into the first free slot.
    auto slot = m_slots.begin();
    // Finds the tool's slot; a tool that holds no slot changes nothing.
    while (slot != m_slots.end() && slot->m_toolName != name)
        ++slot;
    if (slot == m_slots.end())
        return;
    slot->m_toolName.clear();
    const std::size_t freed = static_cast<std::size_t>(slot - m_slots.begin());
    for (std::size_t later = freed + 1; later < m_slots.size(); ++later)
    {
        const std::string tool = m_slots[later].m_toolName;
        if (tool.empty())
            continue;
        m_slots[later].m_toolName.clear();
        // Each later tool lands in the first empty slot at once: slots A, B, C, empty with A freed
        // become B, C, empty, empty.
        MoveToolToFreeSlot(tool, 0.0f);
    }
}

bool CInventory::IsTool(const std::string& name) const
{
    return m_tools.count(name) != 0;
}

bool CInventory::IsTool(const CGameObject* object) const
{
    // Matches the tool object or its icon.
    return object && !GetToolName(object).empty();
}

bool CInventory::IsToolLocked(const CGameObject* object) const
{
    for (const auto& record : m_tools)
    {
        // Only the tool object is checked; its icon never counts as locked.
        if (object && record.second.m_tool == object)
            return m_lockedTools.count(record.first) != 0;
    }
    return false;
}

void CInventory::UnlockTools()
{
    m_lockedTools.clear();
}

bool CInventory::HasTools() const
{
    return m_tools.empty();
}

unsigned int CInventory::GetNTools() const
{
    return static_cast<unsigned int>(m_tools.size());
}

CInventory::ToolInfo& CInventory::GetToolInfo(const std::string& name)
{
    const auto record = m_tools.find(name);
    if (record != m_tools.end())
        return record->second;
    CGameLog::Instance()->Error("Failed to find tool \"" + name + "\" in the inventory");
    // A single shared fallback, emptied on each miss, so what one caller writes into it does not
    // reach the next.
    static ToolInfo s_none;
    s_none = ToolInfo();
    return s_none;
}

CGameObject* CInventory::GetToolObject(const std::string& name)
{
    // Deleted tools are dropped first, so a tool whose object has gone is no longer found.
    ForgetDeletedObjects();
    return GetToolInfo(name).m_tool.Get();
}

std::string CInventory::GetToolName(const CGameObject* object) const
{
    if (!object)
        return "";
    for (const auto& record : m_tools)
    {
        if (record.second.m_tool == object || record.second.m_icon == object)
            return record.first;
    }
    return "";
}

oakVector CInventory::SlotTarget(const oakVector& slot) const
{
    // The anchor must be set: the slot offset is turned by the anchor's screen angle and added to
    // its screen position.
    const CGameObject* anchor = m_toolsAnchor.Get();
    const oakVector offset = Rotated(slot, anchor->GetScrAngle());
    return oakVector(anchor->GetScrX() + offset.x, anchor->GetScrY() + offset.y);
}

void CInventory::FlyTo(CGameObject* object, const oakVector& from, const oakVector& to, float duration)
{
    using TarnFramework::CAnimationEffector;
    // A one-shot effector with X and Y keys at 0 and at duration carries the object from `from` to
    // `to`.
    CAutoRegisterAnimationEffector* flight = CreateAnimationEffector();
    flight->AttachTo(object);
    flight->SetMode(CAnimationEffector::MODE_ONCE);
    flight->SetKey(CAnimationEffector::CHANNEL_X, 0.0f, from.x);
    flight->SetKey(CAnimationEffector::CHANNEL_X, duration, to.x);
    flight->SetKey(CAnimationEffector::CHANNEL_Y, 0.0f, from.y);
    flight->SetKey(CAnimationEffector::CHANNEL_Y, duration, to.y);
    flight->Play();
}

void CInventory::MoveToolToFreeSlot(const std::string& name, float duration)
{
    ForgetDeletedObjects();
    // Both the anchor and the tool must be present; otherwise the move is logged and nothing
    // changes.
    if (!m_toolsAnchor || !IsTool(name))
    {
        CGameLog::Instance()->Error(
            "Failed to move tool \"" + name +
            "\" into a slot: " + (m_toolsAnchor ? "the inventory holds no such tool" : "the inventory has no anchor"));
        return;
    }
    oakVector slotPosition(0.0f, 0.0f);
    for (ToolSlot& slot : m_slots)
    {
        // The first slot that is empty or already holds this tool wins. With no slot found, the
        // position stays at (0, 0), the anchor's origin.
        if (slot.m_toolName.empty() || slot.m_toolName == name)
        {
            slot.m_toolName = name;
            slotPosition = slot.m_position;
            break;
        }
    }
    const ToolInfo& info = m_tools[name];
    CGameObject* tool = info.m_tool.Get();
    CGameObject* icon = info.m_icon.Get();
    CGameObject* anchor = m_toolsAnchor.Get();
    // Locked until OnToolMoveToInventoryFinish runs; a zero-length move unlocks it within this
    // call.
    m_lockedTools.insert(name);
    const auto pending = m_movingTools.find(name);
    // A move already under way is cancelled, so its finish action cannot run after this one has
    // started.
    if (pending != m_movingTools.end() && pending->second)
    {
        pending->second->Cancel();
        pending->second.reset();
    }

    // The tool rides on the anchor: it moves in the anchor's own frame to the slot's offset. The icon rides on the
    // inventory and moves to where the slot stands on the screen.
    const oakVector slotOnScreen = SlotTarget(slotPosition);
    // The icon is attached to this screen, so its target is the slot's screen position less the
    // inventory's own.
    const oakVector iconTarget(slotOnScreen.x - GetScrX(), slotOnScreen.y - GetScrY());
    if (tool->GetParent() != anchor)
    {
        const float x = tool->GetScrX();
        const float y = tool->GetScrY();
        tool->AttachTo(anchor);
        tool->SetScrXY(x, y);
    }
    // Zero duration places both objects at once and finishes without any timer action.
    if (duration == 0.0f)
    {
        tool->SetXY(slotPosition.x, slotPosition.y);
        if (icon)
            icon->SetXY(iconTarget.x, iconTarget.y);
        OnToolMoveToInventoryFinish(name);
        return;
    }
    FlyTo(tool, oakVector(tool->GetX(), tool->GetY()), slotPosition, duration);
    if (icon)
    {
        const oakVector iconStart(icon->GetScrX() - GetScrX(), icon->GetScrY() - GetScrY());
        FlyTo(icon, iconStart, iconTarget, duration);
    }
    m_movingTools[name] =
        GetTimer().Add([this, name] { OnToolMoveToInventoryFinish(name); }, duration, OAK_ACTION_NAME());
}

void CInventory::OnToolMoveToInventoryFinish(const std::string& name)
{
    // The entry stays with a null action, which IsToolMoving reads as no longer moving.
    m_movingTools[name].reset();
    ForgetDeletedObjects();
    const auto record = m_tools.find(name);
    // A tool that was removed while it was in flight is left alone.
    if (record == m_tools.end())
        return;
    m_lockedTools.erase(name);
    CGameObject* tool = record->second.m_tool.Get();
    CGameObject* icon = record->second.m_icon.Get();
    if (!tool)
        return;
    // Re-attached in case the anchor was replaced during the flight.
    if (CGameObject* anchor = m_toolsAnchor.Get(); anchor && tool->GetParent() != anchor)
        tool->AttachTo(anchor);
    if (icon)
    {
        // With an icon, the icon is shown in the slot and the tool is hidden.
        tool->SetVisible(false);
        icon->SetVisible(true);
    }
    oakVector slotPosition(0.0f, 0.0f); // no slot was free: the anchor's own position
    for (const ToolSlot& slot : m_slots)
    {
        if (slot.m_toolName == name)
            slotPosition = slot.m_position;
    }
    tool->SetXY(slotPosition.x, slotPosition.y);
    CGameLog::Instance()->Debug("info.m_tool->GetScrPosY() = " + FloatText(tool->GetScrY()));
    CGameLog::Instance()->Debug("info.m_tool->GetPosY() = " + FloatText(tool->GetY()));
    // The flight's effector may write its last key after this step: the slot position is set once more.
    GetTimer().Add(
        [this, name, tool, slotPosition]
        {
            const auto still = m_tools.find(name);
            // The deferred step applies only while the same tool object is still in the inventory
            // under that name.
            if (still != m_tools.end() && still->second.m_tool == tool)
                tool->SetXY(slotPosition.x, slotPosition.y);
        },
        0.0f, OAK_ACTION_NAME());
}

bool CInventory::IsToolMoving(const std::string& name) const
{
    const auto moving = m_movingTools.find(name);
    return moving != m_movingTools.end() && moving->second != nullptr;
}

void CInventory::SetToolsVisible(bool visible, float duration)
{
    // A call for the state already set does nothing, whatever its duration.
    if (visible == m_toolsVisible)
        return;
    m_toolsVisible = visible;
    using TarnFramework::CAnimationEffector;
    for (const auto& record : m_tools)
    {
        CAutoRegisterAnimationEffector* fade = CreateAnimationEffector();
        fade->SetMode(CAnimationEffector::MODE_ONCE);
        fade->SetKey(CAnimationEffector::CHANNEL_OPACITY, 0.0f, visible ? 0.0f : 1.0f);
        fade->SetKey(CAnimationEffector::CHANNEL_OPACITY, duration, visible ? 1.0f : 0.0f);
        // The icon is faded when there is one; otherwise the tool itself is faded.
        CGameObject* faded = record.second.m_icon ? record.second.m_icon.Get() : record.second.m_tool.Get();
        if (!faded)
            continue;
        fade->AttachTo(faded);
        fade->Play();
    }
}

void CInventory::SetToolsAnchor(CGameObject* anchor)
{
    if (!anchor)
    {
        CGameLog::Instance()->Error("Failed to set the inventory's tools anchor: no object given");
        return;
    }
    m_toolsAnchor = anchor;
    // The first slot's offset from the anchor's local position; each later slot is that offset
    // turned by one step more.
    const oakVector base(kFirstSlot.x - anchor->GetX(), kFirstSlot.y - anchor->GetY());
    for (int i = 0; i < kSlotsPerRing; ++i)
        m_slots.push_back(ToolSlot{Rotated(base, i * kSlotStep), ""});
}
