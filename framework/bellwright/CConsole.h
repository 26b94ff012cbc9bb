#pragma once

#include "framework/bellwright/CElement.h"

#include <boost/noncopyable.hpp>

#include <list>
#include <string>
#include <vector>

struct oakInputEvent;

namespace Bellwright
{

//! The script console: output lines, an input line with history, completion and clipboard paste, every entered
//! line handed to the script function "ProcessConsoleCommand", and a way for a script to wait until the user
//! confirms. The scripts define every command. One console per process ("Console" in scripts), created on first
//! use and attached to the application's element tree, so that, while shown, it is drawn on top of everything.
//! It reads the keyboard only while a script waits in BlockExecution; otherwise the keys go to the screens.
class CConsole : public CElement, private boost::noncopyable
{
public:
    static constexpr std::size_t kMaxLines = 25;
    static constexpr int kConsoleKey = 0xC0; //!< the grave-accent key

    //! The console, created on first call: named "app_console", on top of its siblings, hidden and paused,
    //! attached to the application's tree (when there is an application), set as the script global "Console",
    //! then "RegisterConsoleCommands" is called. Kept until ReleaseInstance. A console without a place in a tree
    //! joins the application that runs when it is next asked for.
    static CConsole* GetInstance();
    //! Lets go of the console (deleted once nobody else holds it), so that the next GetInstance makes a fresh one
    //! on the history of the save folder then in use: for a process that runs the game more than once, as the
    //! tests do.
    static void ReleaseInstance();
    //! On the console key going down this frame: hides and pauses a shown console, shows and activates a hidden
    //! one. The application's frame calls it.
    static void ToggleOnConsoleKey();

    //! A console whose history lives in the file historyPath (read now; written after every stored line).
    explicit CConsole(const std::string& historyPath);

    //! While a script waits in BlockExecution: TakeInput. Otherwise nothing.
    void Update(float dt) override;
    //! Takes every queued engine event: key-downs edit the input, everything else is dropped.
    void TakeInput();
    //! Backdrop, lines (newest lowest) and the input line, with "SystemFont".
    void Render(std::uint64_t frame) override;
    //! Unpauses the console and empties the input.
    virtual void Activate();

    //! Puts the text at the front of the lines, dropping the oldest beyond kMaxLines.
    void AddLine(const std::string& text);
    void Log(const std::string& text) { AddLine(text); }
    //! Appends name to the commands that Tab completes, unless it is there already.
    void RegisterCommand(const std::string& name);
    //! Submits each line of the file that is neither empty nor begins with ";". False, with an "Error" line,
    //! when the file cannot be opened.
    bool RunFile(const std::string& path);
    //! Empties the history (the file keeps its lines until the next stored line).
    void ClearHistory();
    //! Adds the "blocked at" line naming where, shows the console and runs a nested engine loop until the user
    //! enters "y" or the program is asked to quit.
    void BlockExecution(const std::string& source, int line);
    //! While blocked only "y" counts. Otherwise a non-empty line is stored in the history and handed to
    //! "ProcessConsoleCommand"; a non-empty answer becomes a line. True when the line was taken.
    bool SubmitLine(const std::string& line);
    //! Sets the order key to 1000 and has a parent element re-sort its children.
    void BringToFront();
    //! Shows and activates it (hidden and paused otherwise).
    void Toggle();

    const std::list<std::string>& GetLines() const { return m_lines; }
    const std::vector<std::string>& GetHistory() const { return m_history; }
    unsigned GetHistoryPosition() const { return m_historyPosition; }
    const std::string& GetInput() const { return m_input; }
    const std::vector<std::string>& GetCommands() const { return m_commands; }
    bool IsExecutionBlocked() const { return m_executionBlocked; }

    //! Each frame of the nested loop of BlockExecution; true ends the loop.
    static bool BlockedFrameFunc();

private:
    void HandleKeyDown(const oakInputEvent& event);
    bool HandleSpecialKey(const oakInputEvent& event);
    void HandleCharacter(int character);
    void HistoryUp();
    void HistoryDown();
    void Paste();
    void Complete();
    //! Joins the application's element tree, drawn on top, when there is an application and no parent yet.
    void AttachToApplication();
    void LoadHistory();
    void SaveHistory() const;
    void EndBlock();

    bool m_executionBlocked = false;
    std::string m_input;                 //!< the line being edited
    std::string m_typedText;             //!< the input as last typed; what completion matches
    std::vector<std::string> m_history;  //!< oldest first
    std::list<std::string> m_lines;      //!< newest first
    std::vector<std::string> m_commands; //!< registration order, no duplicates
    unsigned m_historyPosition = 0;      //!< 0 to the number of entries
    std::string m_historyFile;
    bool m_historyFileKept = false; //!< the file was there but could not be read: it is never written over
};

//! Adds the text as a console line (creating the console when needed).
void ConsoleLog(const std::string& text);
//! Makes the console visible and active.
void ShowConsole();

} // namespace Bellwright
