#pragma once

#include "src/Screens/CScreenEx.h"

#include <string>

//! A scripted screen that lasts a set time and that a key press or a mouse click can cut short: the intro movie
//! and other cut-scenes. It draws nothing itself; what it shows (a movie entity, animations, text) is attached by
//! the script and dies with it. When it ends it finishes, which tells its delegate, so that the script function
//! "ScreenDidFinish" chooses what follows. It can end at once or fade out first, and it can load and free a
//! resource group for the cut-scene.
//!
//! While it has the entity manager's focus the engine stops running frames when the window is inactive; losing
//! the focus, it lets the engine run on without the window's focus.
class CMovieScreen : public CScreenEx
{
public:
    //! Fading in, on layer 1 at depth -1, lasting no time until SetDuration.
    explicit CMovieScreen(const std::string& name);
    ~CMovieScreen() override;

    //! The screen's fades and timer, then the end by a key or button pressed in this frame, then the time.
    void Update(float dt) override;
    void OnFocusGained() override;
    void OnFocusLost() override;

    //! Loads every resource of that group of the resource script (0: every group); a failure is not reported.
    void Precache(int group);
    //! Frees every resource of that group (0: every group).
    void Purge(int group);

    //! The remaining time, seconds; the screen ends when an update brings it to 0 or below.
    void SetDuration(float seconds) { m_duration = seconds; }
    float GetDuration() const { return m_duration; }
    bool TerminatesOnAnyKey() const { return m_terminatesOnAnyKey; }
    void SetTerminatesOnAnyKey(bool terminates) { m_terminatesOnAnyKey = terminates; }
    //! Set: when the time runs out the screen fades out and finishes 0.45 s later (or when the fade-out ends, if
    //! that is sooner) instead of at once.
    bool FadesOutOnEnd() const { return m_fadesOutOnEnd; }
    void SetFadesOutOnEnd(bool fades) { m_fadesOutOnEnd = fades; }

protected:
    //! The engine's own cursor sprite is not drawn over the screen.
    void OnShow() override;
    //! Destroys and hides the screen with everything attached to it.
    void OnFinish() override;

private:
    //! The time has run out: finish now, or fade out and finish once the fade is nearly done.
    void End();
    //! The fade-out begun by End has made the screen transparent: finish now.
    void FinishAfterCompletedFade();

    bool m_terminatesOnAnyKey;
    bool m_fadesOutOnEnd;
    bool m_finishQueued; //!< the fade-out's finish is on the screen's timer
    float m_duration;    //!< seconds left
};

//! A new movie screen of that entity name, registered with the entity manager, neither shown nor made current.
CMovieScreen* CreateMovieScreen(const std::string& name);
