#pragma once

#include "framework/bellwright/CCompositionElement.h"
#include "framework/bellwright/CInvocationArg.h"
#include "framework/bellwright/CPointer.h"
#include "framework/bellwright/CRenderClipper.h"

#include <map>
#include <string>
#include <vector>

namespace Bellwright
{

//! Plays a composition: its elements on a common timeline with a duration, a speed factor, a delayed start, pause
//! and resume, looping and an end action. It is itself an element (with its own effector, and it may be an element
//! of another sequence) and a clipper for its elements. It owns its elements, updates them and draws them: the
//! first element added is drawn last, on top. Created stopped; Play starts it.
class CCompositionSequence : public CCompositionElement, public CRenderClipper
{
public:
    using EndAction = CInvocationArg<CCompositionSequence*>;

    CCompositionSequence();
    //! Deletes every element (removed ones too) and releases the end action.
    ~CCompositionSequence() override;

    //! Appends element and takes it over: out of the entity manager, out of any other sequence. Refused, with an
    //! error in the game log, for null, for an element already in the list, for the sequence itself and for a
    //! sequence that holds this one.
    void AddElement(CCompositionElement* element);
    //! Takes the first occurrence out of the list. The sequence keeps the element (it is deleted with the
    //! sequence) until another sequence adds it. An element not in the list is ignored.
    void RemoveElement(CCompositionElement* element);
    //! Records that the element named child hangs below the one named parent, linked at the next resolution (play,
    //! update or drawing); replaces an earlier parent of child. Empty or equal names are ignored.
    void RegisterParentInfo(const std::string& child, const std::string& parent);
    //! The last added element with exactly that name, or null.
    CCompositionElement* GetElementByName(const std::string& name) const;

    //! Links the recorded parents, fits the element effectors to the duration, rewinds to the start and runs.
    void Play();
    //! As Play, the timeline starting after delay seconds.
    void PlayAt(float delay);
    void Pause();
    //! Ends a pause; on a sequence that is not paused it does what Play does.
    void Resume();

    //! Seconds; the timeline advances and ends only once a duration was set.
    void SetDuration(float duration);
    float GetDuration() const { return m_duration; }
    //! Multiplies the time of the timeline and the elements (not the sequence's own effector).
    void SetSpeed(float speed);
    float GetSpeed() const { return m_speed; }
    void SetCyclic(bool cyclic) { m_cyclic = cyclic; }
    bool IsCyclic() const { return m_cyclic; }
    //! On (the default): at the end the end action runs, then the sequence is destroyed. Off: it stops first.
    void SetDestroysOnEnd(bool destroys) { m_destroysOnEnd = destroys; }
    bool DestroysOnEnd() const { return m_destroysOnEnd; }
    //! Hands the sequence's opacity down to its elements.
    void SetConsiderParentOpacity(bool consider) { m_considerParentOpacity = consider; }
    //! Seconds on the timeline.
    float GetCurrentTime() const { return m_currentTime; }
    //! The global script function of that name is called with the sequence when the timeline ends.
    void SetEndAction(const std::string& functionName);

    const std::vector<CCompositionElement*>& GetElements() const { return m_elements; }

    void Update(float dt) override;
    void Render() override;
    //! The first attachment hands a sequence that no other sequence holds to the entity manager.
    void OnAttached() override;
    void SetTransformDirty(bool dirty) override;
    //! Inside another sequence the element flag; at the top the entity's visible flag, as the manager draws it.
    void SetVisible(bool visible) override;
    void Rewind(float t) override;
    void Rewind(bool toEnd) override;

private:
    friend class CCompositionElement;

    void ResolveParentInfo();
    void FitElementEffectors();
    void Start();
    bool Holds(const CCompositionElement* element) const;
    //! Takes element out of both lists without deleting it.
    void Release(CCompositionElement* element);
    void DeleteDestroyedElements();
    void EndTimeline();
    void InvokeEndAction();
    void UpdateElements(float dt);

    bool m_speedSet;
    bool m_durationSet;
    bool m_cyclic;
    bool m_delayedStart;
    bool m_destroysOnEnd;
    bool m_paused;
    bool m_registered; //!< handed itself to the entity manager once
    bool m_considerParentOpacity;
    std::vector<CCompositionElement*> m_elements;    //!< owned; insertion order
    std::vector<CCompositionElement*> m_removed;     //!< owned; taken out of the list, deleted with the sequence
    std::map<std::string, std::string> m_parentInfo; //!< child element name -> parent element name
    float m_duration;                                //!< seconds
    float m_currentTime;                             //!< seconds
    float m_speed;
    float m_delay; //!< seconds left of a delayed start
    CPointer<EndAction> m_endAction;
};

//! A new, empty, stopped sequence. The caller owns it until it is attached or added to another sequence.
CCompositionSequence* CreateCompositionSequence();

} // namespace Bellwright
