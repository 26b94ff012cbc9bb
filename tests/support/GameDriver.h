#pragma once

#include "engine/OAK.h"
#include "platform/Platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// End-to-end runs of the game: the program's own entry (GameMain) runs in-process, headless (SDL's offscreen
// driver, the GL device on Mesa), on the game's real data beside the test program, with a save folder of its own.
// The game runs on a thread of its own and stops before every frame; the test lets it run one frame at a time at
// a fixed frame time, queues the mouse and key messages each frame takes, and reads back what the frame drew.
// Everything that touches the game's objects (pixels, scripts, the game manager) runs on the game's thread
// between two frames (OnGameThread); the test's thread only waits meanwhile.
//
// What the player would see of trouble fails the test when the driver goes: every Error row of the run's
// "Log.html" (script errors, "Lua error: ...", among them), every line the run added to the console, and every
// text drawn from a missing string ("$ NO STRING $", looked for on the screen's text entities and text fields
// before each frame), unless the test declared it with ExpectTrouble.
//
//     testing_support::GameDriver game;
//     ASSERT_TRUE(game.Start());
//     game.Step(10);
//     EXPECT_NE(game.Pixel(512, 300), 0xFF000000u);
//     EXPECT_EQ(game.Close(), 0);

namespace testing_support
{

//! A game folder for one test: links to the real game folder's files (the test program's folder), in which the
//! test replaces or removes single files without touching the real ones. Removed with its links at the end.
class CGameFolder
{
public:
    CGameFolder();
    ~CGameFolder();
    CGameFolder(const CGameFolder&) = delete;
    CGameFolder& operator=(const CGameFolder&) = delete;

    //! relativePath (e.g. "data/Scripts/GameInit.lua") holds text from now on.
    void Replace(const std::string& relativePath, const std::string& text);
    //! relativePath is gone from this folder.
    void Remove(const std::string& relativePath);
    const std::string& Path() const { return m_path; }

private:
    //! Makes the folder of relativePath a real folder of links, level by level.
    void Unfold(const std::string& relativePath);

    std::string m_path;
};

struct SGameRunOptions
{
    //! The folder holding "app.ini" and "data", which the game takes for its executable's folder; empty: the
    //! test program's folder, beside which the build puts both.
    std::string gameFolder;
    //! The desktop the headless platform reports.
    platform::DisplayMode desktop{1024, 768, 32};
    //! Every frame takes exactly this long.
    std::uint32_t frameMs = 20;
    //! The platform cannot create the game's window, so the engine cannot start.
    bool windowFails = false;
};

class GameDriver
{
public:
    //! Prepares a fresh save folder (under /tmp, removed by the destructor); starts nothing.
    explicit GameDriver(SGameRunOptions options = SGameRunOptions());
    //! Closes a game that still runs, waits for its end and puts back the process's state (working folder,
    //! platform, environment, the game manager).
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    //! Runs the program's start-up until its first frame is due. False when the program ended instead (see
    //! ExitCode).
    bool Start();
    //! Runs frames one at a time, each with the batch of messages queued for it (if any). False once the program
    //! has ended.
    bool Step(int frames = 1);
    //! Ends the demo's opening, its logo and then its intro movie, with a key each as a player does, and runs
    //! frames until each has handed over. False once the program has ended.
    bool SkipOpening();
    //! Closes the window as the user does and runs frames until the program has ended (at most maxFrames).
    //! Returns the exit code; -1 when the program did not end.
    int Close(int maxFrames = 10);

    //! Log rows, console lines and drawn texts that contain fragment are expected of this run: they fail nothing.
    void ExpectTrouble(const std::string& fragment);

    bool HasEnded() const;
    //! GameMain's result once the program has ended.
    int ExitCode() const;

    // ---- Input, taken by the next frames: one queued batch per frame ----
    void Inject(std::vector<platform::Message> batch);
    void MoveMouse(int x, int y);
    //! Move and press in one frame, release in the next.
    void Click(int x, int y);
    //! Key down and up in one frame.
    void PressKey(int key, int character = 0);

    // ---- Requests from outside: from any thread, at once, also while a frame runs ----
    //! The window's close as the window system sends it, into SDL's queue.
    void SendWindowClose();
    //! The display is gone: the platform's next look at the system's events reports the loss to
    //! platform::DisplayLoss, as SDL's look at a broken X connection does.
    void LoseDisplay();

    // ---- Between frames ----
    //! Runs work on the game's thread while the game waits for its next frame; after the end, on this thread.
    void OnGameThread(const std::function<void()>& work);
    //! One pixel of the frame last drawn (ARGB).
    DWORD Pixel(int x, int y);
    //! The pixels of the rectangle of the frame last drawn, row by row from its top-left (ARGB).
    std::vector<DWORD> Pixels(int x, int y, int width, int height);
    //! The number of pixels in the rectangle whose colour (alpha ignored) differs from background.
    int CountPixelsNotOf(DWORD background, int x, int y, int width, int height);
    //! Runs a piece of script; its error (or "") comes back.
    std::string RunLua(const std::string& code);
    //! The value of a script expression as tostring gives it ("error: ..." when it fails).
    std::string EvalLua(const std::string& expression);

    // ---- The run's files and messages ----
    //! The game's save folder (ends in "/").
    std::string SaveFolder() const;
    //! The text of a file in the save folder; empty when it cannot be read.
    std::string ReadSaveFile(const std::string& name) const;
    //! Every message box the program showed, as "caption: text".
    std::vector<std::string> MessageBoxes() const;
    //! The look of each of them: icon and owner, as DescribeMessageBox (tests/support/FakePlatform.h) names it.
    std::vector<std::string> MessageBoxLooks() const;

private:
    class CGate;
    class CGamePlatform;
    class CTroubleWatch;

    void RunGame();
    void ForgetTheRun();
    //! Fails the test on each sign of trouble the run showed that it did not expect.
    void ReportTrouble();
    void RestoreProcessState();

    SGameRunOptions m_options;
    std::string m_root; //!< the run's temporary folder
    std::unique_ptr<CGate> m_gate;
    std::unique_ptr<CGamePlatform> m_platform;
    std::unique_ptr<CTroubleWatch> m_trouble;
    struct SSavedState;
    std::unique_ptr<SSavedState> m_saved;
};

} // namespace testing_support
