#pragma once

#include "src/Base/Timer/Timer.h"
#include "src/Screens/CScreenEntity.h"

#include "framework/tarn/CButtonListener.h"

#include <memory>
#include <string>
#include <vector>

class CAnimExEntity;
class CScreenExDelegate;

namespace Bellwright
{
class CAnimation;
}

//! The base of every screen that scripts build and drive. On top of the fading screen entity it has its own timer,
//! a finished state reported once to its delegate (the screen controller, which hands the screen to the script
//! function "ScreenDidFinish"), the animations it makes for script-made animation entities, and the button-
//! listener role: buttons that report to the screen tell the scripts "ScreenButtonMouseEnter" and
//! "ScreenButtonMouseLeave" with their names.
//!
//! The constructor hands the screen to the entity manager, which owns and deletes it; scripts and the controller
//! hold plain pointers. A screen finishes at the latest right before the entity manager deletes it, so the script
//! always receives a whole screen.
class CScreenEx : public CScreenEntity, public TarnFramework::CButtonListener
{
public:
    explicit CScreenEx(const std::string& name);
    //! Tells the delegate to forget the screen, frees the animations and cancels the timer's actions unrun. A screen
    //! deleted without having finished (only at shutdown) reports nothing.
    ~CScreenEx() override;

    //! The fades and shortcut keys, then the timer unless it is paused.
    void Update(float dt) override;
    //! OnShow, then the fade-in. Scripts reach it as "Show".
    void Show() override;
    //! Fades out and destroys the screen (see CScreenEntity), finishes it and stops every child.
    void ScreenDestroy() override;
    //! Finishes an unfinished screen while it is still whole.
    void OnBeforeDelete() override;

    //! Once per screen: marks it finished, runs OnFinish and reports it to the delegate. Later calls do nothing.
    void Finish();
    bool IsFinished() const { return m_finished; }

    //! The screen's own timer: it runs while the screen updates and is not paused.
    Timer& GetTimer() { return m_timer; }

    //! A new animation entity attached to the screen, showing an animation of one frame over the whole named
    //! texture, which the screen owns: the entity belongs to the entity manager and must not outlive the screen. A
    //! texture that cannot be loaded is logged and leaves the entity without an animation.
    CAnimExEntity* CreateAnimation(const std::string& textureName);
    //! A new animation entity attached to the screen, owning a copy of the resource script's animation of that
    //! name. An unknown name is logged and leaves the entity without an animation.
    CAnimExEntity* CreateAnimationByRef(const std::string& animationName);
    //! Hands entity to the entity manager (which ignores an entity it owns already) and attaches it to the screen.
    void AttachElement(TarnFramework::CEntity* entity);

    //! Not owned; null until the screen controller makes the screen current.
    CScreenExDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(CScreenExDelegate* delegate) { m_delegate = delegate; }

    //! Calls the script function "ScreenButtonMouseEnter" with the button's name.
    void OnButtonMouseEnter(const std::string& name) override;
    //! Calls the script function "ScreenButtonMouseLeave" with the button's name.
    void OnButtonMouseLeave(const std::string& name) override;

protected:
    //! Runs when the screen is shown through Show; empty here.
    virtual void OnShow();
    //! Runs once, when the screen finishes; empty here.
    virtual void OnFinish();

private:
    //! A new animation entity without an animation, handed to the entity manager and attached to the screen.
    CAnimExEntity* NewAnimationEntity();
    //! Takes the screen's animations away from every entity still showing one.
    void ForgetAnimations();

    bool m_finished;
    Timer m_timer;
    std::vector<std::unique_ptr<Bellwright::CAnimation>> m_animations; //!< owned; shown by the screen's entities
    CScreenExDelegate* m_delegate;                                     //!< not owned; null when none
};

//! A new screen with an empty name, registered with the entity manager, neither faded in nor made current.
CScreenEx* CreateScreen();
