#include "tests/support/GameDriver.h"

#include "src/Base/GameApp.h"
#include "src/Base/GameMain.h"
#include "src/Base/GameManager/CGameManager.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/InjectingPlatform.h"
#include "tests/support/SharedTestEngine.h"
#include "framework/bellwright/CConsole.h"
#include "framework/bellwright/CRunLoop.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/bellwright/CTextEntity.h"
#include "framework/bellwright/CTextField.h"
#include "framework/bellwright/SaveFolder.h"
#include "framework/services/CGameLog.h"
#include "framework/services/CResourceManager.h"
#include "framework/services/CScriptManager.h"
#include "framework/tarn/CEngine.h"
#include "framework/tarn/CEntityManager.h"
#include "platform/DisplayLoss.h"
#include "platform/ExitWatchdog.h"
#include "platform/GraphicsDevice.h"
#include "platform/Paths.h"
#include "platform/audio/Audio.h"
#include "platform/gl/GLDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/TestFiles.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <unistd.h>

namespace testing_support
{

// ---- The gate between the test's thread and the game's ----

//! The game's thread stops at the gate before every frame and waits there for the test: for work to run (which it
//! runs at once, still waiting) or for the permission to run one frame.
class GameDriver::CGate
{
public:
    //! Game's thread: waits at the gate until a frame is granted, running queued work meanwhile.
    void Arrive()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_waiting = true;
        ++m_arrivals;
        m_changed.notify_all();
        for (;;)
        {
            // Waiting for the test takes no CPU time, so it is no hang of the game's exit.
            m_changed.wait(lock, [this] { return !m_work.empty() || m_framesGranted > 0; });
            if (m_work.empty())
                break;
            const std::function<void()> work = std::move(m_work.front());
            m_work.pop_front();
            lock.unlock();
            work();
            lock.lock();
            ++m_workDone;
            m_changed.notify_all();
        }
        --m_framesGranted;
        m_waiting = false;
    }

    //! Game's thread: the program has ended.
    void End(int exitCode)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_exitCode = exitCode;
        m_changed.notify_all();
    }

    //! Test's thread: waits until the game waits at the gate or has ended; true when it waits.
    bool AwaitGate()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting || m_exitCode; });
        return !m_exitCode;
    }

    //! Test's thread: lets one frame run and waits until the game is back at the gate (true) or has ended.
    bool GrantFrame()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting || m_exitCode; });
        if (m_exitCode)
            return false;
        const std::uint64_t next = m_arrivals + 1;
        ++m_framesGranted;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_arrivals >= next || m_exitCode; });
        return !m_exitCode;
    }

    //! Test's thread: runs work on the waiting game's thread; false when the game has ended (nothing ran).
    bool Run(const std::function<void()>& work)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting || m_exitCode; });
        if (m_exitCode)
            return false;
        const std::uint64_t done = m_workDone + m_work.size() + 1;
        m_work.push_back(work);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_workDone >= done; });
        return true;
    }

    std::optional<int> ExitCode() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_exitCode;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_waiting = false;
    std::uint64_t m_arrivals = 0;
    int m_framesGranted = 0;
    std::deque<std::function<void()>> m_work;
    std::uint64_t m_workDone = 0;
    std::optional<int> m_exitCode;
};

// ---- What the player sees of trouble ----

//! Collects the signs of trouble of one run: texts on the screen drawn from a missing string (looked for by the
//! game's thread before every frame) and the console lines the run added; the log rows are read at the end.
class GameDriver::CTroubleWatch
{
public:
    void Expect(const std::string& fragment)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_expected.push_back(fragment);
    }

    //! Game's thread, between two frames.
    void LookAtTheScreen()
    {
        const TarnFramework::CEngine* owner = TarnFramework::CEngine::GetInstance();
        const TarnFramework::CEntityManager* entities = owner ? owner->GetEntityManager() : nullptr;
        if (!entities)
            return;
        for (const TarnFramework::CEntity* entity : entities->GetEntities())
        {
            if (!entity->IsVisible() || entity->GetScrOpacity() <= 0.0f)
                continue;
            if (const auto* text = dynamic_cast<const Bellwright::CTextEntity*>(entity))
                NoteIfMissing(text->GetText());
            else if (const auto* field = dynamic_cast<const Bellwright::CTextField*>(entity))
                NoteIfMissing(field->GetText());
        }
    }

    //! Game's thread, when the program has ended: the lines of the run's console.
    void NoteConsoleLines(const std::list<std::string>& lines)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_consoleLines.assign(lines.begin(), lines.end());
    }

    //! Every sign of trouble that no expected fragment covers, with what it is. A script error's console line
    //! is covered by what covers its log row.
    std::vector<std::string> Unexpected(const std::string& log) const
    {
        static const std::string kScriptError = "Lua error: ";
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> found;
        std::set<std::string> expectedScriptErrors;
        for (const std::string& row : ErrorRows(log))
        {
            if (!IsExpected(row))
                found.push_back("a log row: " + row);
            else if (row.rfind(kScriptError, 0) == 0)
                expectedScriptErrors.insert(row.substr(kScriptError.size()));
        }
        for (const std::string& line : m_consoleLines)
            if (!IsExpected(line) && !expectedScriptErrors.count(line))
                found.push_back("a console line: " + line);
        for (const std::string& text : m_missingTexts)
            if (!IsExpected(text))
                found.push_back("a text from a missing string: " + text);
        return found;
    }

private:
    static constexpr const char* kMissingString = "$ NO STRING $";

    void NoteIfMissing(const std::string& text)
    {
        if (text.find(kMissingString) == std::string::npos)
            return;
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_missingTexts.insert(text);
    }

    //! The messages of the log's Error rows and of every row that reports a script error.
    static std::vector<std::string> ErrorRows(const std::string& log)
    {
        static const std::string kRowStart = "<TR>";
        static const std::string kErrorLabel = "color=\"red\">Error:</FONT>";
        static const std::string kLabelEnd = "</STRONG></FONT>";
        static const std::string kMessageEnd = "\t</FONT></TD>";
        std::vector<std::string> rows;
        for (std::size_t at = log.find(kRowStart); at != std::string::npos;)
        {
            const std::size_t next = log.find(kRowStart, at + kRowStart.size());
            const std::string row = log.substr(at, next == std::string::npos ? std::string::npos : next - at);
            at = next;
            const std::size_t label = row.find(kLabelEnd);
            if (label == std::string::npos)
                continue;
            const std::size_t begin = label + kLabelEnd.size();
            const std::string message = row.substr(begin, row.find(kMessageEnd, begin) - begin);
            if (row.find(kErrorLabel) != std::string::npos || message.find("Lua error") != std::string::npos)
                rows.push_back(message);
        }
        return rows;
    }

    bool IsExpected(const std::string& text) const
    {
        return std::any_of(m_expected.begin(), m_expected.end(),
                           [&text](const std::string& fragment) { return text.find(fragment) != std::string::npos; });
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_expected;
    std::set<std::string> m_missingTexts;
    std::vector<std::string> m_consoleLines;
};

// ---- The platform the game sees ----

//! SDL's headless platform with injected input, a clock that moves by one frame time per frame, the gate at the
//! start of every pass of the engine's loop, and message boxes kept for the test.
class GameDriver::CGamePlatform final : public CInjectingPlatform
{
public:
    CGamePlatform(platform::Platform& real, CGate& gate, CTroubleWatch& trouble, const SGameRunOptions& options)
        : CInjectingPlatform(real), m_gate(gate), m_trouble(trouble), m_frameMs(options.frameMs),
          m_windowFails(options.windowFails)
    {
    }

    platform::Window* CreateMainWindow(const platform::WindowDesc& desc) override
    {
        return m_windowFails ? nullptr : CInjectingPlatform::CreateMainWindow(desc);
    }
    std::string LastError() const override
    {
        return m_windowFails ? "the test refuses the window" : CInjectingPlatform::LastError();
    }

    //! The engine's loop begins each pass by taking messages; while the game's run loop runs, the first call of a
    //! pass waits at the gate, and the frame it is granted takes exactly one frame time.
    bool PollMessage(platform::Message& message) override
    {
        if (!m_passStarted && Bellwright::CRunLoop::GetCurrent())
        {
            m_trouble.LookAtTheScreen();
            m_gate.Arrive();
            m_now += m_frameMs;
        }
        ReportLostDisplay();
        m_passStarted = CInjectingPlatform::PollMessage(message);
        return m_passStarted;
    }

    bool HasPendingClose() override
    {
        ReportLostDisplay();
        return CInjectingPlatform::HasPendingClose();
    }

    void LoseDisplay() { m_displayLost = true; }

    std::uint32_t TimeMs() const override { return m_now; }
    //! Time moves only with the frames.
    void SleepMs(std::uint32_t) override {}

    void ShowMessageBox(const std::string& caption, const std::string& text, platform::MessageBoxIcon icon,
                        platform::MessageBoxOwner owner) override
    {
        const std::lock_guard<std::mutex> lock(m_boxesMutex);
        m_boxes.push_back(caption + ": " + text);
        m_boxLooks.push_back(DescribeMessageBox(icon, owner));
    }

    std::vector<std::string> MessageBoxes() const
    {
        const std::lock_guard<std::mutex> lock(m_boxesMutex);
        return m_boxes;
    }

    std::vector<std::string> MessageBoxLooks() const
    {
        const std::lock_guard<std::mutex> lock(m_boxesMutex);
        return m_boxLooks;
    }

    platform::GraphicsDevice* device = nullptr; //!< the game's GL device while its engine runs; owned there

private:
    void ReportLostDisplay()
    {
        if (m_displayLost.exchange(false))
            platform::DisplayLoss::Handle();
    }

    CGate& m_gate;
    CTroubleWatch& m_trouble;
    const std::uint32_t m_frameMs;
    const bool m_windowFails;
    std::uint32_t m_now = 1000;
    bool m_passStarted = false; //!< a pass has taken a message, so the next call belongs to the same pass
    mutable std::mutex m_boxesMutex;
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_boxLooks;
    std::atomic<bool> m_displayLost{false};
};

// ---- What a run changes in the process ----

struct GameDriver::SSavedState
{
    std::filesystem::path workingFolder;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    std::thread game;
};

namespace
{

std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

platform::SdlPlatform& Sdl()
{
    return dynamic_cast<platform::SdlPlatform&>(platform::GetPlatform());
}

} // namespace

// ---- A game folder of links ----

CGameFolder::CGameFolder()
{
    char pattern[] = "/tmp/oak_game_folder_XXXXXX";
    m_path = ::mkdtemp(pattern);
    for (const char* entry : {"app.ini", "data"})
        std::filesystem::create_symlink(platform::ExecutableFolder() + entry, m_path + "/" + entry);
}

CGameFolder::~CGameFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void CGameFolder::Replace(const std::string& relativePath, const std::string& text)
{
    Remove(relativePath);
    std::ofstream(m_path + "/" + relativePath, std::ios::binary) << text;
}

void CGameFolder::Remove(const std::string& relativePath)
{
    Unfold(relativePath);
    std::error_code ignored;
    std::filesystem::remove(m_path + "/" + relativePath, ignored);
}

void CGameFolder::Unfold(const std::string& relativePath)
{
    std::filesystem::path folder = m_path;
    const std::filesystem::path parent = std::filesystem::path(relativePath).parent_path();
    for (const std::filesystem::path& level : parent)
    {
        folder /= level;
        if (!std::filesystem::is_symlink(folder))
            continue;
        const std::filesystem::path target = std::filesystem::read_symlink(folder);
        std::filesystem::remove(folder);
        std::filesystem::create_directory(folder);
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(target))
            std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
    }
}

// ---- The driver ----

GameDriver::GameDriver(SGameRunOptions options)
    : m_options(std::move(options)), m_gate(std::make_unique<CGate>()), m_trouble(std::make_unique<CTroubleWatch>()),
      m_saved(std::make_unique<SSavedState>())
{
    char pattern[] = "/tmp/oak_game_XXXXXX";
    m_root = ::mkdtemp(pattern);
}

GameDriver::~GameDriver()
{
    if (m_saved->game.joinable())
    {
        if (!HasEnded())
            Close(100);
        if (!HasEnded())
        {
            // A game that does not end on its own is stopped as its window would be by the system.
            OnGameThread([] { TarnFramework::CEngine::GetInstance()->OnExit(); });
            Step(100);
        }
        m_saved->game.join();
        RestoreProcessState();
        ReportTrouble();
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

bool GameDriver::Start()
{
    // The engine is one per process: the game starts its own.
    ReleaseSharedTestEngine();
    m_saved->workingFolder = std::filesystem::current_path();
    // The save folder: the user's data folder comes first, so it is the only one the game writes to.
    for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME"})
        m_saved->environment.emplace_back(name, Environment(name));
    std::filesystem::create_directories(m_root + "/share");
    ::setenv("XDG_DATA_HOME", (m_root + "/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (m_root + "/state").c_str(), 1);
    SetCommonDataFolder(m_root + "/common");
    if (!m_options.gameFolder.empty())
        platform::SetExecutableFolder(m_options.gameFolder + "/");

    Sdl().SetHeadlessDesktop(m_options.desktop);
    m_platform = std::make_unique<CGamePlatform>(Sdl(), *m_gate, *m_trouble, m_options);
    platform::SetPlatform(m_platform.get());
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
    CGamePlatform* gamePlatform = m_platform.get();
    platform::SetGraphicsDeviceFactory(
        [gamePlatform]
        {
            auto device = std::make_unique<platform::GLDevice>();
            gamePlatform->device = device.get();
            return std::unique_ptr<platform::GraphicsDevice>(std::move(device));
        });

    m_saved->game = std::thread([this] { RunGame(); });
    return m_gate->AwaitGate();
}

void GameDriver::RunGame()
{
    // The game log of an earlier run in this process is finished: rows written before this run's log starts wait
    // for it, as they do in a process of its own.
    CGameLog::Instance()->SetFileName(SaveFolder() + "Log.html");
    const int exitCode = GameMain();
    // The program has ended, while the test process goes on: no close request is watched any more.
    platform::ExitWatchdog::StopForTests();
    m_platform->device = nullptr;
    ForgetTheRun();
    m_gate->End(exitCode);
}

// In the program the game manager, the console, the script globals and the font cache live until the process ends.
// Here a later run (or a later test) in the same process builds its own: the fonts and their references to the
// finished engine go, and the scripts no longer reach what the finished run destroyed.
void GameDriver::ForgetTheRun()
{
    Bellwright::CSingleton<CGameManager>::Destroy();
    // A run that ended before its start-up script made no console, which is made here then: without the
    // scripts' hook its making would report an error that no run showed.
    Bellwright::CScriptManager::Instance()->RunString(
        "if not RegisterConsoleCommands then function RegisterConsoleCommands() end end\n");
    m_trouble->NoteConsoleLines(Bellwright::CConsole::GetInstance()->GetLines());
    Bellwright::CConsole::ReleaseInstance();
    Bellwright::CScriptManager::Instance()->RunString(
        "GM = nil\nAPP = nil\nMouseHolder = nil\nConsole = nil\ncollectgarbage(\"collect\")\n");
    Bellwright::CResourceManager::Instance()->ReleaseAll();
}

void GameDriver::RestoreProcessState()
{
    platform::SetGraphicsDeviceFactory(nullptr);
    platform::SetPlatform(nullptr);
    Sdl().SetHeadlessDesktop({1024, 768, 32});
    SetCommonDataFolder("");
    platform::SetExecutableFolder("");
    for (const auto& [name, value] : m_saved->environment)
    {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::error_code ignored;
    std::filesystem::current_path(m_saved->workingFolder, ignored);
}

bool GameDriver::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        if (!m_gate->GrantFrame())
            return false;
    }
    return true;
}

bool GameDriver::SkipOpening()
{
    constexpr int kEscape = 0x1B;
    constexpr int kFramesPerScreen = 200;
    const auto current = [this] { return EvalLua("GM:GetCurrentScreen() and GM:GetCurrentScreen():GetName()"); };
    for (int frame = 0; frame < kFramesPerScreen && current() != "logo"; ++frame)
        if (!Step())
            return false;
    // Each screen fades out after its key; the next one comes when it has finished.
    for (const char* screen : {"logo", "intro"})
    {
        PressKey(kEscape);
        for (int frame = 0; frame < kFramesPerScreen && current() == screen; ++frame)
            if (!Step())
                return false;
    }
    return Step();
}

int GameDriver::Close(int maxFrames)
{
    Inject({CloseWindow()});
    for (int i = 0; i < maxFrames && Step(); ++i)
    {
    }
    return HasEnded() ? ExitCode() : -1;
}

void GameDriver::ExpectTrouble(const std::string& fragment)
{
    m_trouble->Expect(fragment);
}

void GameDriver::ReportTrouble()
{
    for (const std::string& trouble : m_trouble->Unexpected(ReadSaveFile("Log.html")))
        ADD_FAILURE() << "The run showed " << trouble;
}

bool GameDriver::HasEnded() const
{
    return m_gate->ExitCode().has_value();
}

int GameDriver::ExitCode() const
{
    return m_gate->ExitCode().value_or(-1);
}

// ---- Input ----

void GameDriver::Inject(std::vector<platform::Message> batch)
{
    // Queued while the game waits at the gate, so the game's thread is not taking messages meanwhile.
    OnGameThread([this, &batch] { m_platform->Queue(std::move(batch)); });
}

void GameDriver::MoveMouse(int x, int y)
{
    Inject({MouseMove(x, y)});
}

void GameDriver::Click(int x, int y)
{
    Inject({MouseMove(x, y), ButtonDown(1, x, y)});
    Inject({ButtonUp(1, x, y)});
}

void GameDriver::PressKey(int key, int character)
{
    Inject({KeyDown(key, character), KeyUp(key)});
}

// ---- Requests from outside ----

void GameDriver::SendWindowClose()
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

void GameDriver::LoseDisplay()
{
    m_platform->LoseDisplay();
}

// ---- Between frames ----

void GameDriver::OnGameThread(const std::function<void()>& work)
{
    if (!m_saved->game.joinable() || !m_gate->Run(work))
        work();
}

DWORD GameDriver::Pixel(int x, int y)
{
    std::uint32_t argb = 0;
    bool read = false;
    OnGameThread(
        [&] { read = m_platform && m_platform->device && m_platform->device->ReadTarget(0, x, y, 1, 1, &argb, 1); });
    EXPECT_TRUE(read) << "no frame to read at " << x << ", " << y;
    return argb;
}

std::vector<DWORD> GameDriver::Pixels(int x, int y, int width, int height)
{
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width * height));
    bool read = false;
    OnGameThread(
        [&]
        {
            read = m_platform && m_platform->device &&
                   m_platform->device->ReadTarget(0, x, y, width, height, argb.data(), width);
        });
    EXPECT_TRUE(read) << "no frame to read";
    return std::vector<DWORD>(argb.begin(), argb.end());
}

int GameDriver::CountPixelsNotOf(DWORD background, int x, int y, int width, int height)
{
    int count = 0;
    for (const DWORD pixel : Pixels(x, y, width, height))
    {
        if ((pixel & 0x00FFFFFF) != (background & 0x00FFFFFF))
            ++count;
    }
    return count;
}

std::string GameDriver::RunLua(const std::string& code)
{
    std::string error;
    OnGameThread(
        [&]
        {
            lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
            const int top = lua_gettop(L);
            if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, 0, 0) != 0)
                error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error";
            lua_settop(L, top);
        });
    return error;
}

std::string GameDriver::EvalLua(const std::string& expression)
{
    std::string result;
    OnGameThread(
        [&]
        {
            lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
            const int top = lua_gettop(L);
            const std::string code = "return tostring(" + expression + ")";
            if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, 1, 0) != 0)
                result = std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
            else
                result = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
            lua_settop(L, top);
        });
    return result;
}

// ---- Files and messages ----

std::string GameDriver::SaveFolder() const
{
    std::string subPath = GameApp::kSaveSubPath;
    std::replace(subPath.begin(), subPath.end(), '\\', '/');
    return m_root + "/share/" + subPath + "/";
}

std::string GameDriver::ReadSaveFile(const std::string& name) const
{
    // Never waits on a FIFO or reads a device without end.
    std::string text;
    platform::ReadRegularFile(SaveFolder() + name, text);
    return text;
}

std::vector<std::string> GameDriver::MessageBoxes() const
{
    return m_platform ? m_platform->MessageBoxes() : std::vector<std::string>();
}

std::vector<std::string> GameDriver::MessageBoxLooks() const
{
    return m_platform ? m_platform->MessageBoxLooks() : std::vector<std::string>();
}

} // namespace testing_support
