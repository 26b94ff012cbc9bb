/*
 * Each control joins a process-wide list on construction; every frame Update checks the key
 * equivalent and then TrackMouse polls the engine mouse. TrackMouse hit-tests the rectangle, asks
 * IsCoveredAt whether another live control lies above, then updates the hover and press flags
 * through the virtual callbacks. A left release while pressed and hovered reaches PerformAction
 * through OnMouseButton. The list survives controls deleted mid-walk through a walk count and null
 * holes.
 */
#include "framework/bellwright/CGUIControl.h"

#include "framework/bellwright/CScriptInvocationArg.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CEngine.h"
#include "framework/services/CGameLog.h"

#include "engine/OAK.h"

#include <algorithm>

namespace Bellwright
{

namespace
{

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
// The highest key code SetKeyEquivalent accepts.
constexpr int kLastKeyCode = 255;

//! The list of controls. Tracking passes walk it by index while callbacks may create or delete controls: a
//! control deleted during a walk leaves a null entry, swept out when the last walk ends.
struct SControlList
{
    std::vector<CGUIControl*> controls;
    int walks = 0;
    bool hasHoles = false;

    void Sweep()
    {
        // Nested walks (a callback that starts another tracking pass) keep their indices valid;
        // only the outermost walk, once finished, compacts the list.
        if (walks > 0 || !hasHoles)
            return;
        controls.erase(std::remove(controls.begin(), controls.end(), nullptr), controls.end());
        hasHoles = false;
    }
};

SControlList& Controls()
{
    // Never freed: controls deleted by exit handlers still take themselves out.
    static SControlList* s_list = new SControlList;
    return *s_list;
}

} // namespace

CGUIControl::CGUIControl()
    : m_enabled(true), m_mouseOver(false), m_pressed(false), m_rightPressed(false), m_tag(-1), m_keyEquivalent(-1),
      m_oak(oakCreate(OAK_VERSION))
{
    AddRef();
    Controls().controls.push_back(this);
}

CGUIControl::~CGUIControl()
{
    SControlList& list = Controls();
    const auto entry = std::find(list.controls.begin(), list.controls.end(), this);
    if (entry != list.controls.end())
    {
        // During a walk, erasing would shift the entries under the index loop of IsCoveredAt, so
        // the slot is nulled and swept later.
        if (list.walks > 0)
        {
            *entry = nullptr;
            list.hasHoles = true;
        }
        else
        {
            list.controls.erase(entry);
        }
    }
    // Gives back the engine reference oakCreate handed out in the constructor.
    if (m_oak)
        m_oak->Release();
}

const std::vector<CGUIControl*>& CGUIControl::GetControls()
{
    return Controls().controls;
}

void CGUIControl::Update(float)
{
    // Key equivalents of 0 or below are skipped here; PerformAction itself checks the enabled
    // flag.
    if (m_keyEquivalent > 0 && m_oak && m_oak->Input_KeyDown(m_keyEquivalent))
        PerformAction();
    TrackMouse();
}

void CGUIControl::OnPositionChanged()
{
    CEntity::OnPositionChanged();
    // Only the origin follows; the width and height set by SetRect stay.
    m_rect.x = m_x;
    m_rect.y = m_y;
}

void CGUIControl::OnMouseButton(bool down)
{
    // TrackMouse clears m_pressed only after this callback, so a release still sees its press; a
    // release after the mouse left does nothing.
    if (!down && m_pressed && m_mouseOver)
        PerformAction();
}

void CGUIControl::OnMouseOver(bool) {}

void CGUIControl::OnRightMouseButton(bool) {}

bool CGUIControl::HitTest(float x, float y)
{
    return m_rect.Contains(x, y);
}

void CGUIControl::SetRect(float x, float y, float width, float height)
{
    m_rect = Rect(x, y, width, height);
}

void CGUIControl::SetKeyEquivalent(int key)
{
    // Only the upper bound is checked: 0 and negative codes are stored and mean none, through the
    // test in Update.
    if (key > kLastKeyCode)
    {
        CGameLog::Instance()->Warning("Failed to set the key equivalent of control \"" + m_name +
                                      "\": key code out of range (" + std::to_string(key) + ")");
        return;
    }
    m_keyEquivalent = key;
}

void CGUIControl::SetAction(const std::string& function)
{
    // The new invocation starts at a count of 0; SetAction (Action*) takes its first reference.
    SetAction(new CScriptInvocationArg<CGUIControl*>(function));
}

void CGUIControl::SetAction(const std::string& function, const luabind::adl::object& scriptObject)
{
    SetAction(new CScriptInvocationArg<CGUIControl*>(function, scriptObject));
}

void CGUIControl::SetAction(Action* action)
{
    m_action = action;
}

void CGUIControl::PerformAction()
{
    if (!m_enabled)
        return;
    if (!m_actionSound.empty())
    {
        // Without an engine or an audio manager the sound is skipped and the action still runs.
        TarnFramework::CEngine* owner = TarnFramework::CEngine::GetInstance();
        if (TarnFramework::CAudioManager* audio = owner ? owner->GetAudioManager() : nullptr)
            audio->PlaySound(m_actionSound, false);
    }
    // The script may replace the action while it runs.
    const CPointer<Action> action = m_action;
    if (action)
        action->Invoke(this);
}

void CGUIControl::LeaveMouse()
{
    if (!m_mouseOver)
        return;
    OnMouseOver(false);
    m_mouseOver = false;
}

bool CGUIControl::IsCoveredAt(float x, float y)
{
    SControlList& list = Controls();
    // Callbacks reached from LeaveMouse may create or delete controls; the count keeps the
    // destructor from erasing entries during this loop.
    ++list.walks;
    bool covered = false;
    const float layer = GetLayer();
    const float z = GetScrZ();
    // The size is read again on every step, so controls added during the walk are examined too;
    // the loop stops at the first control that covers this one.
    for (std::size_t i = 0; i < list.controls.size() && !covered; ++i)
    {
        CGUIControl* other = list.controls[i];
        if (other == nullptr || other == this || !other->HitTest(x, y))
            continue;
        if (other->IsPaused() || !other->m_visible || other->m_destroyed || other->IsHidden())
            continue;
        const float otherLayer = other->GetLayer();
        // Example: this control at layer 2 and Z 0.5; another at layer 2 and Z 0.7 covers it, one
        // at layer 1 does not. At equal layer and Z neither covers the other.
        if (otherLayer > layer || (otherLayer == layer && other->GetScrZ() > z))
            covered = true;
        else
            other->LeaveMouse();
    }
    --list.walks;
    // Removes the holes only when this was the outermost walk.
    list.Sweep();
    return covered;
}

void CGUIControl::TrackMouse()
{
    if (!m_oak)
        return;
    float mx = 0.0f;
    float my = 0.0f;
    m_oak->Input_GetMousePos(&mx, &my);
    // Outside the rectangle the press flags are still checked below, so a press dragged off the
    // control ends without its action.
    if (!HitTest(mx, my))
    {
        LeaveMouse();
    }
    else
    {
        if (IsCoveredAt(mx, my))
        {
            // The control above owns the mouse this frame; the press flags wait.
            LeaveMouse();
            // This return also skips the release checks, so a press held while covered stays
            // recorded.
            return;
        }
        if (!m_mouseOver)
        {
            OnMouseOver(true);
            m_mouseOver = true;
        }
        // A press is recorded only while the control is hovered and uncovered.
        if (!m_pressed && m_oak->Input_KeyDown(kLeftButton))
        {
            OnMouseButton(true);
            m_pressed = true;
        }
        if (!m_rightPressed && m_oak->Input_KeyDown(kRightButton))
        {
            OnRightMouseButton(true);
            m_rightPressed = true;
        }
    }
    // The flags are cleared after the callbacks, so a release callback still sees its press.
    if (m_pressed && (m_oak->Input_KeyUp(kLeftButton) || !m_oak->Input_GetKeyState(kLeftButton)))
    {
        OnMouseButton(false);
        m_pressed = false;
    }
    // The release event or a button no longer held ends the press, so a release missed while
    // covered is still cleared on a later pass.
    if (m_rightPressed && (m_oak->Input_KeyUp(kRightButton) || !m_oak->Input_GetKeyState(kRightButton)))
    {
        OnRightMouseButton(false);
        m_rightPressed = false;
    }
}

} // namespace Bellwright
