#pragma once

#include "src/Base/CQuestionListener.h"
#include "framework/bellwright/CApplication.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>

//! The game's one application object. It fixes the screen (1024 x 768), the save folder, the window's title and
//! the resource script; its start-up loads the string table, starts the framework, builds the game manager (which
//! runs "data/Scripts/GameInit.lua") and loads the players, binds itself for the scripts, loads the fonts and
//! calls the script functions "PreloadSounds" and "StartApplication". Every frame it adds the console key, the
//! delayed cursor change and the global timer; its exit stores the window mode and saves the players.
class GameApp : public Bellwright::CApplication, public CQuestionListener
{
public:
    static constexpr float kScreenWidth = 1024.0f;
    static constexpr float kScreenHeight = 768.0f;
    //! The maker's and the product's folder inside the user's data folder.
    static constexpr const char* kSaveSubPath = "Quillmoor\\Lanterns at Dusk";

    //! Fills in the engine owner's settings and sets the script globals "SCR_W" and "SCR_H", which creates the
    //! script host and runs every queued script registration.
    GameApp();
    //! The screens lose their delegate, so none reports to the game manager while the entities go.
    ~GameApp() override;

    //! The start-up sequence. False when the framework cannot start or the resource script cannot be read (told
    //! in a message box and the game log); then no script has run.
    bool Initialize() override;
    //! Console key, delayed cursor change, global timer, then the framework's frame.
    bool Update(float dt) override;
    bool Render() override;
    //! The window is closed (or the script's "Exit"): the orderly exit. True: the program may end.
    bool OnExit() override;

    //! Tells the scripts ("AppFocusLost") and lets the game run on for one second of the global timer before the
    //! engine may suspend it. Before the scripts are ready only the framework hears of it. False.
    bool FocusLost() override;
    //! Tells the scripts ("AppFocusGain") once they are ready. False.
    bool FocusGain() override;
    //! Once the scripts are ready they show the message ("DisplayMessage" with caption, text and 57 for the
    //! refused switch to windowed mode, else -1); before that a message box shows it.
    void ShowMessage(const std::string& caption, const std::string& text) override;
    //! After the player's own window-mode switch: the scripts hear "FullScreenChange" and the current player's
    //! full-screen preference follows the mode in force.
    void OnFullScreenChanged() override;

    //! Ends the run loop on the next frame, writes the window mode to the ini ("SYSTEM"/"Windowed") and saves the
    //! players. May run more than once; each run saves again, and only the first one's steps are progress of the way
    //! out for the exit watchdog.
    void PerformExit();

    //! Makes the named cursor current, building it on its first use: the resource script's animation of that
    //! name (none: logged, nothing drawn) and the system cursor that goes with the name.
    void SetCustomCursor(const std::string& name);
    //! The same after delay seconds of frame time; a later request replaces a pending one.
    void SetCustomCursor(const std::string& name, float delay);
    //! Seconds of frame time since the engine started.
    float GetCurrentTime() const;

    //! Set once the start-up has loaded the players; from then on the scripts hear the application's events.
    bool AreScriptsReady() const { return m_scriptsReady; }

private:
    bool CheckResourceScript();
    void ReportStartFailure(const std::string& message);
    void CreateGameManager();
    void BindForScripts();
    void LoadFonts();
    void ConfigureEngineStates();
    void ApplyPendingCursor(float dt);
    void UpdateGlobalTimer(float dt);
    boost::shared_ptr<Bellwright::CCursor> BuildCursor(const std::string& name) const;

    //! Binds the script class "GameApp" and the function "GetGameApp" (once per process); wrap_GameApp.cpp.
    static void RegisterScriptClass();

    std::string m_pendingCursorName; //!< empty: no delayed change pending
    float m_pendingCursorDelay = 0.0f;
    bool m_scriptsReady = false;
    //! Every cursor built so far, kept until the application goes.
    std::map<std::string, boost::shared_ptr<Bellwright::CCursor>> m_cursors;
};

//! The application as a GameApp; null when the engine owner is none.
GameApp* GetGameApp();
