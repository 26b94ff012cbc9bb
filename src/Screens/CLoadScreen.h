#pragma once

#include "src/Screens/CScreenEx.h"

#include "framework/tarn/CEntityRef.h"

#include <string>
#include <vector>

namespace Bellwright
{
class CProgressBar;
class CTextEntity;
} // namespace Bellwright

namespace TarnFramework
{
class CAnimationEffector;
}

//! The screen shown between parts of the game: the progress bar the script supplies fills in random steps over some
//! sixty frames (counted in frames, not in time), then a pulsing "PRESS_ANY_KEY" line appears, and the next key or
//! mouse press finishes the screen (its delegate hands it to "ScreenDidFinish") and destroys it at once. Built
//! opaque, it reads the names of the resources to cache from "data/Screens/LoadScreen.xml".
class CLoadScreen : public CScreenEx
{
public:
    //! The progress counter's end.
    static constexpr int kProgressEnd = 870;

    explicit CLoadScreen(const std::string& name);
    ~CLoadScreen() override;

    //! The screen's update (fades, shortcut keys, its own timer), then one step of the loading or the key check.
    void Update(float dt) override;

    //! Replaces the progress bar: the old one is destroyed, the new one (null for none) is handed to the entity
    //! manager and attached to the screen. The same bar again changes nothing.
    void SetProgressBar(Bellwright::CProgressBar* bar);
    //! Null when none.
    Bellwright::CProgressBar* GetProgressBar() const { return m_progressBar.Get(); }

    //! The text contents of the description's "ResourceToCache" elements, in document order.
    const std::vector<std::string>& GetResourcesToCache() const { return m_resourcesToCache; }
    //! The text contents of the "ResourceToCache" children of the root of the description file, in document order;
    //! empty when the file is missing or damaged (the load has then nothing to name).
    static std::vector<std::string> ReadResourcesToCache(const std::string& fileName);
    int GetProgress() const { return m_progress; }
    //! The "LOADING" / "PRESS_ANY_KEY" line; null once the screen has finished or a script has deleted it.
    Bellwright::CTextEntity* GetStatusText() const { return m_statusText.Get(); }

protected:
    //! Attaches the status line to the screen.
    void OnShow() override;
    //! Destroys the progress bar and the status line.
    void OnFinish() override;

private:
    void ShowPressAnyKey();
    void SetStatus(const std::string& key);
    //! Forgets, with a line in the game log, the status line and the bar when a script has deleted them.
    void ForgetDeletedParts();

    std::vector<std::string> m_resourcesToCache;
    TarnFramework::CEntityRef<Bellwright::CTextEntity> m_statusText; //!< empty once destroyed
    bool m_done;                                                     //!< "PRESS_ANY_KEY" is shown
    int m_progress; //!< 0 .. kProgressEnd and a little beyond
    TarnFramework::CEntityRef<TarnFramework::CAnimationEffector> m_pulse; //!< a child of the status line
    TarnFramework::CEntityRef<Bellwright::CProgressBar> m_progressBar;   //!< a child of the screen; empty when none
};

//! A new load screen with that name, registered with the entity manager and opaque at once.
CLoadScreen* CreateLoadScreen(const std::string& name);
