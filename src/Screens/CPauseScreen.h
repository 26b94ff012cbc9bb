#pragma once

#include "src/Screens/CScreenEx.h"

#include "framework/services/CResourceManager.h"

#include <string>

class CQuestionListener;

//! The pause veil a level opens for its "Pause" button: a dark veil over the whole screen with the localized word
//! for "PAUSE", closed by the next key or mouse press, which tells the listener "SetPaused" once. It takes no
//! focus and stops nothing: the level under it keeps the focus and runs on. It is never made current, so it
//! reports to no delegate.
class CPauseScreen : public CScreenEx
{
public:
    //! Fades in at once; listener (not owned) must outlive the screen or be null.
    explicit CPauseScreen(CQuestionListener* listener);
    ~CPauseScreen() override;

    //! The screen's update, then the close on a key or mouse press of this frame.
    void Update(float dt) override;
    //! The word "PAUSE", in red, fading with the screen; the veil is a child and draws itself.
    void Render() override;
    void OnFocusGained() override;
    //! A pause screen that loses the focus closes without telling the listener.
    void OnFocusLost() override;

private:
    //! Tells the listener "SetPaused" and fades the screen out to its end, once.
    void Close();

    bool m_focusLost;               //!< while set, input does not close the screen
    bool m_closed;                  //!< the screen is fading out to its end
    CQuestionListener* m_listener;  //!< not owned; null tells no one
    Bellwright::CFontHandle m_font; //!< "data/Font/default.fnt", kept in the resource manager's cache
    std::string m_text;             //!< the localized "PAUSE"
};
