/*
 * Keeps one console for the run. GetInstance makes it on first use, hidden, paused, in front and
 * attached to the application, and ReleaseInstance gives up the extra reference it took. Lines are
 * pushed on top of a bounded list and drawn upward from the input row. Keys are read only while a
 * script is blocked: BlockExecution swaps the engine frame function for BlockedFrameFunc and runs
 * a nested engine loop until a "y" line or a quit request, then restores the saved function.
 * Entered lines form a history saved to a file in the save folder, whose first line holds the
 * history position.
 */
#include "framework/bellwright/CConsole.h"

#include "framework/bellwright/CApplication.h"
#include "framework/bellwright/ConsoleScripts.h"
#include "framework/bellwright/ElementDrawing.h"
#include "framework/tarn/CEngine.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "framework/services/CResourceManager.h"
#include "framework/services/TextUtils.h"

#include "engine/OAK.h"
#include "engine/oakFont.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/TextHelpers.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Bellwright
{

namespace
{

// Appended to the engine's save data path.
constexpr char kHistoryFileName[] = "ConsoleHistory.txt";
constexpr int kFrontOrder = 1000;
constexpr float kBackdropWidth = 1024.0f;
constexpr float kLinesScale = 0.7f;
constexpr float kInputScale = 0.9f;
constexpr DWORD kLinesColor = 0xFF00CC00;
constexpr DWORD kInputColor = 0xFFFFFFFF;

// Matched against the event key in HandleSpecialKey; the typable range bounds the characters
// HandleCharacter appends.
constexpr int kTab = 9;
constexpr int kUp = 0x26;
constexpr int kDown = 0x28;
constexpr int kV = 0x56;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kFirstTypable = 0x20;
constexpr int kLastTypable = 0x7D;

//! The console of the run, made on first use; null before and after.
CConsole* s_instance = nullptr;

//! The frame function the nested loop of BlockExecution replaced; null outside a block.
oakCallback g_savedFrameFunc = nullptr;

// Without an engine only the bare file name is used.
std::string HistoryPathInSaveFolder()
{
    const TarnFramework::CEngine* owner = TarnFramework::CEngine::GetInstance();
    return (owner ? owner->GetSaveDataPath() : std::string()) + kHistoryFileName;
}

// Lets files written with two-character line endings read the same as the others.
void StripCarriageReturn(std::string& line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

bool QuitRequested()
{
    const TarnFramework::CEngine* owner = TarnFramework::CEngine::GetInstance();
    return owner != nullptr && owner->IsQuitRequested();
}

} // namespace

CConsole* CConsole::GetInstance()
{
    if (s_instance)
    {
        // Made before the application (a script error at start), or kept from an application that has gone.
        s_instance->AttachToApplication();
        return s_instance;
    }
    // The constructor loads the history before anything else is set up.
    s_instance = new CConsole(HistoryPathInSaveFolder());
    // The console lives until its run is over, whoever else holds it.
    s_instance->AddRef();
    s_instance->SetName("app_console");
    s_instance->BringToFront();
    s_instance->Pause();
    s_instance->SetVisible(false);
    s_instance->AttachToApplication();
    SetConsoleGlobal(s_instance);
    // Command registration runs only here, when the console is first made.
    CallRegisterConsoleCommands();
    return s_instance;
}

void CConsole::ReleaseInstance()
{
    if (!s_instance)
        return;
    // The global is cleared before Release, so a later GetInstance makes a fresh console instead
    // of returning this one.
    CConsole* finished = s_instance;
    s_instance = nullptr;
    finished->Release();
    // Deleted here only when no other holder kept a reference.
    if (finished->GetRefCount() == 0)
        delete finished;
}

void CConsole::ToggleOnConsoleKey()
{
    CEngineReference oak;
    if (oak && oak->Input_KeyDown(kConsoleKey))
        GetInstance()->Toggle();
}

CConsole::CConsole(const std::string& historyPath) : m_historyFile(historyPath)
{
    LoadHistory();
}

void CConsole::AttachToApplication()
{
    CApplication* application = CApplication::GetApplication();
    // Only a console without a parent is added, so repeated calls never add it twice.
    if (application != nullptr && GetParent() == nullptr)
        application->AddChild(this);
}

void CConsole::Toggle()
{
    // A console made before the application (by an early script error) joins its tree when first toggled.
    if (this == GetInstance())
        AttachToApplication();
    if (IsVisible())
    {
        SetVisible(false);
        Pause();
    }
    else
    {
        // Activate resumes and empties the input before the console shows.
        Activate();
        SetVisible(true);
    }
}

void CConsole::Activate()
{
    Resume();
    m_input.clear();
}

void CConsole::BringToFront()
{
    // Only the order value changes; the parent is marked so it re-sorts its children.
    m_order = kFrontOrder;
    if (CElement* parent = GetParentElement())
        parent->SetChildrenDirty();
    else if (GetParent())
        GetParent()->SetChildrenDirty();
}

void CConsole::AddLine(const std::string& text)
{
    m_lines.push_front(text);
    // Newest first: once the list passes kMaxLines, the oldest line at the back is dropped.
    if (m_lines.size() > kMaxLines)
        m_lines.pop_back();
}

void CConsole::RegisterCommand(const std::string& name)
{
    // Duplicates are ignored, and registration order is the order in which Tab cycles through
    // matches.
    if (std::find(m_commands.begin(), m_commands.end(), name) == m_commands.end())
        m_commands.push_back(name);
}

void CConsole::ClearHistory()
{
    m_history.clear();
    m_historyPosition = 0;
}

// ---- Input ----

void CConsole::Update(float)
{
    // Outside a block the console only shows its lines: the keys belong to the screens beneath it.
    if (m_executionBlocked)
        TakeInput();
}

void CConsole::TakeInput()
{
    CEngineReference oak;
    if (!oak)
        return;
    oakInputEvent event{};
    // Drains every queued event each update; only key-down events are acted on.
    while (oak->Input_GetEvent(&event))
    {
        if (event.type == INPUT_KEYDOWN)
            HandleKeyDown(event);
    }
}

void CConsole::HandleKeyDown(const oakInputEvent& event)
{
    if (!HandleSpecialKey(event))
        HandleCharacter(event.chr);
}

bool CConsole::HandleSpecialKey(const oakInputEvent& event)
{
    switch (event.key)
    {
    case kTab:
        Complete();
        return true;
    case kUp:
        HistoryUp();
        return true;
    case kDown:
        HistoryDown();
        return true;
    case kV:
        // Without Ctrl, V falls through and is typed as a character.
        if (!(event.flags & OAKINP_CTRL))
            return false;
        Paste();
        return true;
    // The console key is swallowed, so toggling never types it.
    case kConsoleKey:
        return true;
    default:
        return false;
    }
}

void CConsole::HandleCharacter(int character)
{
    if (character == kBackspace)
    {
        if (!m_input.empty())
            m_input.pop_back();
        // m_typedText follows only what is typed or erased. History and completion change m_input
        // alone, so completion keeps matching the prefix the user typed.
        m_typedText = m_input;
    }
    else if (character == kEnter)
    {
        // Trimmed before it is submitted; the input row empties whatever the result.
        SubmitLine(platform::Trim(m_input));
        m_input.clear();
        m_typedText.clear();
    }
    else if (character >= kFirstTypable && character <= kLastTypable)
    {
        m_input += static_cast<char>(character);
        m_typedText = m_input;
    }
}

void CConsole::HistoryUp()
{
    // Position 0 is the oldest entry, and Up stops there.
    if (m_historyPosition == 0)
        return;
    --m_historyPosition;
    m_input = m_history[m_historyPosition];
}

void CConsole::HistoryDown()
{
    // With 3 entries at position 2, Down goes to 3, which equals the size and empties the input;
    // from 3 it goes to 4 and is clamped back to 3.
    ++m_historyPosition;
    if (m_historyPosition >= m_history.size())
    {
        m_historyPosition = static_cast<unsigned>(m_history.size());
        m_input.clear();
        return;
    }
    m_input = m_history[m_historyPosition];
}

void CConsole::Paste()
{
    m_input += platform::GetPlatform().GetClipboardText();
}

void CConsole::Complete()
{
    // The empty check is on m_input, while matching below uses m_typedText.
    if (m_input.empty())
        return;
    std::vector<const std::string*> candidates;
    for (const std::string& command : m_commands)
    {
        // Prefix match on the typed text; an empty typed text matches every command.
        if (command.compare(0, m_typedText.size(), m_typedText) == 0)
            candidates.push_back(&command);
    }
    if (candidates.empty())
    {
        // With no registered match, a script-side completer, if any, may rewrite the input.
        if (HasAutocompletion())
            m_input = CallGetAutocompletion(this, m_typedText, m_input);
        return;
    }
    // Tab again moves on to the candidate after the one the input holds, so the typed text cycles through them.
    const std::string first = ExplodeString(" ", m_input).front();
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        if (*candidates[i] == first)
        {
            // With candidates "load" and "loop", the input "load " gives first word "load" at
            // index 0 and moves to "loop". "loop" wraps to index 0, and a first word matching no
            // candidate picks index 0.
            chosen = (i + 1) % candidates.size();
            break;
        }
    }
    m_input = *candidates[chosen] + " ";
}

// ---- Lines ----

bool CConsole::SubmitLine(const std::string& line)
{
    // While blocked only "y" counts, ending the block; any other line is neither run nor stored.
    if (m_executionBlocked)
    {
        if (line != "y")
            return false;
        m_executionBlocked = false;
        return true;
    }
    if (line.empty())
        return false;
    // A line equal to the newest entry is not stored again.
    if (m_history.empty() || m_history.back() != line)
        m_history.push_back(line);
    // The position sits past the last entry, so the first Up shows the newest line.
    m_historyPosition = static_cast<unsigned>(m_history.size());
    // Written after every accepted line.
    SaveHistory();
    const std::string answer = CallProcessConsoleCommand(this, line);
    if (!answer.empty())
        AddLine(answer);
    return true;
}

bool CConsole::RunFile(const std::string& path)
{
    std::ifstream in(platform::ResolvePath(path));
    if (!in)
    {
        // errno still holds the reason the open failed.
        AddLine(std::string("Error") + ": " + std::strerror(errno) + "\n");
        return false;
    }
    std::string line;
    while (std::getline(in, line))
    {
        StripCarriageReturn(line);
        // Blank lines and lines starting with ';' are skipped.
        if (line.empty() || line.front() == ';')
            continue;
        // Each line goes through SubmitLine, so run lines also enter the history.
        SubmitLine(line);
    }
    return true;
}

// ---- Blocking a script ----

void CConsole::BlockExecution(const std::string& source, int line)
{
    CEngineReference oak;
    if (!oak)
    {
        CGameLog::Instance()->Warning("Failed to block script execution: no engine");
        return;
    }
    // A saved frame function marks a block in progress.
    if (g_savedFrameFunc != nullptr)
    {
        // A line entered while blocked asked for another block; the one that waits already covers it.
        CGameLog::Instance()->Warning("Failed to block script execution: execution is blocked already");
        return;
    }
    AddLine("Script execution blocked at " + source + " line: " + std::to_string(line) + ". Continue?");
    // Set before the nested loop, so Update starts reading keys.
    m_executionBlocked = true;
    SetVisible(true);
    Activate();
    g_savedFrameFunc = oak->System_GetState(OAK_FRAMEFUNC);
    oak->System_SetState(OAK_FRAMEFUNC, &CConsole::BlockedFrameFunc);
    // The nested loop runs here; BlockedFrameFunc ends it by returning true once the block is
    // lifted.
    oak->System_Start();
    // A quit ends the nested loop while the block still stands: put the frame back and let go of the block.
    if (g_savedFrameFunc != nullptr)
        EndBlock();
    m_executionBlocked = false;
}

void CConsole::EndBlock()
{
    CEngineReference oak;
    if (oak)
        oak->System_SetState(OAK_FRAMEFUNC, g_savedFrameFunc);
    g_savedFrameFunc = nullptr;
}

bool CConsole::BlockedFrameFunc()
{
    CEngineReference oak;
    CConsole* console = GetInstance();
    console->Update(oak ? oak->Timer_GetDelta() : 0.0f);
    // Returning false keeps the nested loop running for another frame.
    if (console->m_executionBlocked && !QuitRequested())
        return false;
    console->m_executionBlocked = false;
    console->EndBlock();
    return true;
}

// ---- History file ----

void CConsole::LoadHistory()
{
    std::string text;
    // Any state other than Read leaves the history empty.
    const platform::FileState state = platform::ReadRegularFile(m_historyFile, text);
    if (state == platform::FileState::Unreadable)
    {
        CGameLog::Instance()->Warning("Failed to read console history \"" + m_historyFile +
                                      "\": it is not a regular file that can be read; it is left as it is");
        // The file is kept as it is: SaveHistory never writes over it.
        m_historyFileKept = true;
    }
    if (state != platform::FileState::Read)
        return;
    std::istringstream in(text);
    std::string first;
    std::getline(in, first);
    StripCarriageReturn(first);
    unsigned long position = 0;
    std::istringstream number(first);
    number.imbue(std::locale::classic());
    // The classic locale fixes the number format, and the eof test rejects trailing text such as
    // "3x" or "3 4".
    if (!(number >> position) || !number.eof())
    {
        CGameLog::Instance()->Warning("Failed to read console history \"" + m_historyFile +
                                      "\": no position on its first line");
        return;
    }
    std::string line;
    while (std::getline(in, line))
    {
        StripCarriageReturn(line);
        m_history.push_back(line);
    }
    // A damaged or hand-made file may name a place past the end.
    m_historyPosition = static_cast<unsigned>(std::min<unsigned long>(position, m_history.size()));
}

void CConsole::SaveHistory() const
{
    if (m_historyFileKept)
        return;
    // Same layout LoadHistory reads: the position line, then one entry per line.
    std::string text = std::to_string(m_historyPosition) + "\n";
    for (const std::string& entry : m_history)
        text += entry + "\n";
    if (!platform::WriteFileAtomically(platform::ResolvePath(m_historyFile), text))
        CGameLog::Instance()->Warning("Failed to write console history \"" + m_historyFile + "\"");
}

// ---- Drawing ----

void CConsole::Render(std::uint64_t)
{
    const CFontHandle handle = CResourceManager::Instance()->GetFont("SystemFont", true);
    if (!handle)
        return;
    oakFont& font = *handle.GetValue();
    const float height = font.GetHeight();
    DrawConsoleBackdrop(0.0f, 0.0f, kBackdropWidth, height + 100.0f);
    // The font is a shared resource, so its scale and colour are saved and restored afterwards.
    const float scale = font.GetScale();
    const DWORD color = font.GetColor();
    font.SetScale(kLinesScale);
    font.SetColor(kLinesColor);
    float i = 1.0f;
    for (const std::string& line : m_lines)
    {
        // The first, newest line sits just above the input row. With font height 20, line i lands
        // at 100 - 14i: 86 for the first, 72 for the second.
        font.Printf(m_x + 10.0f, m_y + 100.0f - height * kLinesScale * i, OAKTEXT_LEFT, "%s", line.c_str());
        i += 1.0f;
    }
    font.SetColor(kInputColor);
    font.SetScale(kInputScale);
    font.Printf(m_x + 10.0f, m_y + 100.0f, OAKTEXT_LEFT, "> %s_", m_input.c_str());
    font.SetScale(scale);
    font.SetColor(color);
}

void ConsoleLog(const std::string& text)
{
    CConsole::GetInstance()->AddLine(text);
}

void ShowConsole()
{
    CConsole* console = CConsole::GetInstance();
    console->SetVisible(true);
    // Shown and resumed; unlike Toggle, it never hides a console that is already open.
    console->Activate();
}

} // namespace Bellwright
