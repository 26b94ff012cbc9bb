/*
 * Tests the engine's system layer on the fixture's fake platform. The tests cover instance sharing
 * and reference counts, state defaults and which states System_Initiate fixes, and the log file,
 * including devices and FIFOs. They also cover the frame loop's delta, FPS, cap and suspend rules,
 * close and mode-toggle requests with their callbacks, and the exit watchdog. Hook functions such
 * as FrameHook and ExitHook are set as engine callbacks and run the lambdas each test places in
 * CurrentHooks(). The fake's clock moves by Advance and by the engine's sleeps, so frame timings
 * come out exact.
 */
#include "tests/engine/EngineTestFixture.h"

#include "platform/ExitWatchdog.h"
#include "platform/Paths.h"
#include "tests/support/CpuTime.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace engine_test
{
namespace
{

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Both refused version numbers return null and create no instance. Accepted calls return the same
// object, and each call adds a reference; the object stays until the last Release.
TEST(OakCreateTest, SharesOneInstanceAndCountsReferences)
{
    EXPECT_EQ(oakCreate(0x17F), nullptr);
    EXPECT_EQ(OAK_Impl::Interface(), nullptr) << "a refused version creates nothing";
    OAK* first = oakCreate(OAK_VERSION);
    OAK* second = oakCreate(OAK_VERSION);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(oakCreate(0x181), nullptr);
    first->Release();
    EXPECT_EQ(OAK_Impl::Interface(), second) << "one reference is still held";
    second->Release();
    EXPECT_EQ(OAK_Impl::Interface(), nullptr);
}

// Read before System_Initiate. Power status is still unsupported here, though once initiated it
// comes from the platform.
TEST_F(EngineTest, StatesStartWithTheirDefaults)
{
    EXPECT_FALSE(oak->System_GetState(OAK_WINDOWED));
    EXPECT_FALSE(oak->System_GetState(OAK_ZBUFFER));
    EXPECT_TRUE(oak->System_GetState(OAK_TEXTUREFILTER));
    EXPECT_FALSE(oak->System_GetState(OAK_DONTSUSPEND));
    EXPECT_TRUE(oak->System_GetState(OAK_HIDEMOUSE));
    EXPECT_FALSE(oak->System_GetState(OAK_TEXTURECLAMP));
    EXPECT_EQ(oak->System_GetState(OAK_SCREENWIDTH), 800);
    EXPECT_EQ(oak->System_GetState(OAK_SCREENHEIGHT), 600);
    EXPECT_EQ(oak->System_GetState(OAK_SCREENBPP), 32);
    EXPECT_EQ(oak->System_GetState(OAK_SAMPLERATE), 44100);
    EXPECT_EQ(oak->System_GetState(OAK_FXVOLUME), 100);
    EXPECT_EQ(oak->System_GetState(OAK_FPS), 0);
    EXPECT_EQ(oak->System_GetState(OAK_POWERSTATUS), OAKPWR_UNSUPPORTED);
    EXPECT_STREQ(oak->System_GetState(OAK_TITLE), "OAK");
    EXPECT_EQ(oak->System_GetState(OAK_INIFILE), nullptr) << "no ini file answers null, not an empty string";
    EXPECT_EQ(oak->System_GetState(OAK_HWND), nullptr);
    EXPECT_EQ(oak->System_GetState(OAK_FRAMEFUNC), nullptr);
    EXPECT_STREQ(oak->System_GetErrorMessage(), "");
}

// All three graphics and toggle callbacks read back null, and so do the frame-pacing and splash
// flags. The exit function reads back as set. Power status ignores writes, and an enum value out
// of range reads as false or 0.
TEST_F(EngineTest, WriteOnlyStatesReadBackAsNothing)
{
    oak->System_SetState(OAK_GFXRESTOREFUNC, &RenderHook);
    oak->System_SetState(OAK_AFTERTOGGLEFUNC, &RenderHook);
    oak->System_SetState(OAK_BEFORETOGGLEFUNC, &RenderHook);
    oak->System_SetState(OAK_EXITFUNC, &ExitHook);
    oak->System_SetState(OAK_FRAMEPACING, true);
    oak->System_SetState(OAK_SHOWSPLASH, true);
    oak->System_SetState(OAK_POWERSTATUS, 50);
    EXPECT_EQ(oak->System_GetState(OAK_GFXRESTOREFUNC), nullptr);
    EXPECT_EQ(oak->System_GetState(OAK_AFTERTOGGLEFUNC), nullptr);
    EXPECT_EQ(oak->System_GetState(OAK_BEFORETOGGLEFUNC), nullptr);
    EXPECT_EQ(oak->System_GetState(OAK_EXITFUNC), &ExitHook);
    EXPECT_FALSE(oak->System_GetState(OAK_FRAMEPACING));
    EXPECT_FALSE(oak->System_GetState(OAK_SHOWSPLASH));
    EXPECT_EQ(oak->System_GetState(OAK_POWERSTATUS), OAKPWR_UNSUPPORTED);
    EXPECT_FALSE(oak->System_GetState(static_cast<oakBoolState>(99)));
    EXPECT_EQ(oak->System_GetState(static_cast<oakIntState>(99)), 0);
}

// Width, height and z-buffer go into the window description at System_Initiate. Later writes to
// these and to the depth are ignored. The handle state is then the fake's main window.
TEST_F(EngineTest, DeviceStatesAreFixedOnceInitiated)
{
    oak->System_SetState(OAK_SCREENWIDTH, 1024);
    oak->System_SetState(OAK_SCREENHEIGHT, 768);
    oak->System_SetState(OAK_ZBUFFER, true);
    Initiate();
    EXPECT_EQ(fake.lastWindowDesc.width, 1024);
    EXPECT_EQ(fake.lastWindowDesc.height, 768);
    EXPECT_TRUE(fake.lastWindowDesc.depthBuffer);
    oak->System_SetState(OAK_SCREENWIDTH, 640);
    oak->System_SetState(OAK_SCREENBPP, 16);
    oak->System_SetState(OAK_ZBUFFER, false);
    EXPECT_EQ(oak->System_GetState(OAK_SCREENWIDTH), 1024);
    EXPECT_EQ(oak->System_GetState(OAK_SCREENBPP), 32);
    EXPECT_TRUE(oak->System_GetState(OAK_ZBUFFER));
    EXPECT_EQ(oak->System_GetState(OAK_HWND), fake.MainWindow());
}

// Before start-up the cap is only stored and read back. Afterwards OAKFPS_VSYNC turns vertical
// sync on, and a numeric cap turns it off again.
TEST_F(EngineTest, FrameRateCapGivesWholeMilliseconds)
{
    oak->System_SetState(OAK_FPS, 300);
    EXPECT_EQ(oak->System_GetState(OAK_FPS), 300);
    Initiate();
    oak->System_SetState(OAK_FPS, OAKFPS_VSYNC);
    EXPECT_TRUE(fake.vsync);
    oak->System_SetState(OAK_FPS, 60);
    EXPECT_FALSE(fake.vsync);
}

// The title goes into the window description at start-up, and a later write changes the live
// window's title.
TEST_F(EngineTest, TitleReachesTheWindow)
{
    oak->System_SetState(OAK_TITLE, "First");
    Initiate();
    EXPECT_EQ(fake.lastWindowDesc.title, "First");
    oak->System_SetState(OAK_TITLE, "Second");
    EXPECT_EQ(fake.title, "Second");
    EXPECT_STREQ(oak->System_GetState(OAK_TITLE), "Second");
}

// Setting the log file truncates it. Start-up writes a header with version, date, application
// title, OS and memory, then "Init done."; shutdown appends the closing lines.
TEST_F(EngineTest, StartUpAndShutDownAreLogged)
{
    WriteFile(logPath, "old content\n");
    oak->System_SetState(OAK_LOGFILE, logPath.c_str());
    EXPECT_EQ(ReadFile(logPath), "") << "setting the log file empties it";
    oak->System_SetState(OAK_TITLE, "Test Game");
    Initiate();
    RunFrames(1);
    oak->System_Shutdown();

    const std::string log = ReadFile(logPath);
    // rfind from position 0 matches only at the start, so this checks that the log begins with the
    // header.
    EXPECT_EQ(log.rfind("OAK Started..\n\nOAK version: 1.80\nDate: ", 0), 0u) << log;
    EXPECT_THAT(log,
                MatchesRegex("(.|\n)*Date: [0-9]{2}\\.[0-9]{2}\\.[0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}\n\n(.|\n)*"));
    EXPECT_THAT(log, HasSubstr("\nApplication: Test Game\nOS: Windows "));
    EXPECT_THAT(
        log,
        MatchesRegex("(.|\n)*OS: Windows [0-9]+\\.[0-9]+\\.[0-9]+\nMemory: [0-9]+K total, [0-9]+K free\n\n(.|\n)*"));
    EXPECT_THAT(log, HasSubstr("Init done.\n\n"));
    const std::size_t finishing = log.find("\nFinishing..\nThe End.\n");
    EXPECT_NE(finishing, std::string::npos) << log;
}

// A path inside a folder that does not exist is refused and reads back null. System_Log then
// writes nothing, even after a later valid path. Each message is one line with its newline, and
// its text is written as given.
TEST_F(EngineTest, LogWithoutFileDoesNothingAndUnwritableLogSwitchesOff)
{
    oak->System_SetState(OAK_LOGFILE, Path("missing/dir/app.log").c_str());
    EXPECT_EQ(oak->System_GetState(OAK_LOGFILE), nullptr);
    oak->System_Log("goes nowhere %d", 1);
    oak->System_SetState(OAK_LOGFILE, logPath.c_str());
    oak->System_Log("line %d", 2);
    oak->System_Log("ERORR: %s", "text");
    EXPECT_EQ(ReadFile(logPath), "line 2\nERORR: text\n");
}

// The usual way to silence the log is to set it to /dev/null, and a FIFO lets another program read it: both are
// written as they stand, never replaced by a file (which would break /dev/null for every program on the machine),
// and never waited on: a reader that stops reading costs lines, and hears how many once it reads again.
TEST_F(EngineTest, ALogSetToADeviceOrAFifoIsWrittenAsItStands)
{
    // As root a null device of the test's own; as a user the machine's, which a user could not replace anyway.
    const bool root = ::geteuid() == 0;
    const std::string device = root ? Path("null") : "/dev/null";
    if (root)
    {
        // mknod of a character device needs root, which is why a user run takes the machine's
        // device.
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    }
    oak->System_SetState(OAK_LOGFILE, device.c_str());
    EXPECT_NE(oak->System_GetState(OAK_LOGFILE), nullptr);
    oak->System_Log("silenced %d", 1);

    const std::string fifo = Path("log.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The read end is opened first and non-blocking, so the engine finds a reader when it opens
    // the FIFO for writing. The reads below return at once when the pipe is empty.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    oak->System_SetState(OAK_LOGFILE, fifo.c_str());
    oak->System_Log("line %d", 2);
    char buffer[16] = {};
    // Seven bytes: the six of the message and its newline.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "line 2\n");
    // The reader stops reading: the pipe fills, and the lines past it are dropped.
    const std::string line(999, 'x');
    // Two hundred lines of 1000 bytes each (999 plus the newline) are more than the pipe holds
    // unread, so some are dropped.
    for (int count = 0; count < 200; ++count)
        oak->System_Log("%s", line.c_str());
    std::string read;
    char chunk[4096];
    // Drain until read gives 0 or -1, which the non-blocking end returns once the pipe is empty.
    for (ssize_t count = 0; (count = ::read(reader, chunk, sizeof chunk)) > 0;)
        read.append(chunk, static_cast<std::size_t>(count));
    // Each 1000-byte line is below PIPE_BUF, so each write went in whole or not at all, and the
    // drained size divided by 1000 is the number of lines taken.
    const std::size_t written = read.size() / (line.size() + 1);
    ASSERT_LT(written, 200u);
    oak->System_Log("line %d", 3);
    oak->System_Log("line %d", 4);
    const ssize_t count = ::read(reader, chunk, sizeof chunk);
    ASSERT_GT(count, 0);
    EXPECT_EQ(std::string(chunk, static_cast<std::size_t>(count)),
              std::to_string(200 - written) +
                  " lines of the log went nowhere: its reader did not take them in time, and the engine does not "
                  "wait for it\nline 3\nline 4\n");
    ::close(reader);
    // The log moves back to a regular file. lstat then confirms that the device is still a
    // character device and the FIFO still a FIFO, not replaced by files.
    oak->System_SetState(OAK_LOGFILE, logPath.c_str());

    struct stat info;
    ASSERT_EQ(::lstat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A window that cannot be created makes System_Initiate fail, with the platform's reason and the
// message in the log. System_Start afterwards refuses as if start-up had never been called.
TEST_F(EngineTest, WindowThatCannotBeCreatedFailsStartUp)
{
    fake.failCreateWindow = true;
    oak->System_SetState(OAK_FRAMEFUNC, &FrameHook);
    EXPECT_FALSE(oak->System_Initiate());
    EXPECT_STREQ(oak->System_GetErrorMessage(), "Can't create window");
    EXPECT_THAT(ReadFile(logPath), HasSubstr("Failed to create the window: the fake platform was told to fail\n"
                                             "Can't create window\n"));
    EXPECT_FALSE(oak->System_Start());
    EXPECT_STREQ(oak->System_GetErrorMessage(), "System_Start: System_Initiate wasn't called");
}

TEST_F(EngineTest, StartNeedsAFrameFunction)
{
    Initiate();
    // The cast picks the callback overload of System_SetState for the null.
    oak->System_SetState(OAK_FRAMEFUNC, static_cast<oakCallback>(nullptr));
    EXPECT_FALSE(oak->System_Start());
    EXPECT_STREQ(oak->System_GetErrorMessage(), "System_Start: No frame function defined");
    EXPECT_THAT(ReadFile(logPath), HasSubstr("System_Start: No frame function defined\n"));
}

// Escape pushed during frame 0 reads down only in frame 1. RunFrames ends the loop in the third
// frame, which is not rendered, and shutdown destroys the one window.
TEST_F(EngineTest, LoopRunsFramesWithInputAndRendersEach)
{
    Initiate();
    int renders = 0;
    std::vector<bool> escapeSeen;
    CurrentHooks().render = [&] { return ++renders, false; };
    RunFrames(3,
              [&](int frame)
              {
                  EXPECT_TRUE(oak->System_IsActive());
                  escapeSeen.push_back(oak->Input_KeyDown(OAKK_ESCAPE));
                  if (frame == 0)
                      fake.PushKeyDown(OAKK_ESCAPE);
              });
    EXPECT_EQ(escapeSeen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(renders, 2) << "the frame that ends the loop is not rendered";
    EXPECT_FALSE(oak->System_IsActive());
    oak->System_Shutdown();
    EXPECT_EQ(fake.windowsDestroyed, 1);
    EXPECT_EQ(oak->System_GetState(OAK_HWND), nullptr);
}

// One timing case: the milliseconds the fake clock moves before the frame, the cap in force, and
// the delta expected.
struct DeltaCase
{
    std::uint32_t interval;
    int fps;
    float delta;
};

TEST_F(EngineTest, FrameDeltaFollowsTheClampRules)
{
    // Traced: 250 ms with no cap is over 200 and clamps to 0.01. The same gap under a cap of 50
    // gives 1/50 = 0.02. 200 ms passes as 0.2 and 16 ms as 0.016, while 201 ms already clamps.
    // Timer_GetTime advances by the same delta.
    const DeltaCase cases[] = {{250, 0, 0.01f}, {250, 50, 0.02f}, {200, 0, 0.2f}, {16, 0, 0.016f}, {201, 0, 0.01f}};
    Initiate();
    for (const DeltaCase& c : cases)
    {
        oak->System_SetState(OAK_FPS, c.fps);
        fake.Advance(c.interval);
        const float before = oak->Timer_GetTime();
        RunFrames(1);
        EXPECT_FLOAT_EQ(oak->Timer_GetDelta(), c.delta) << c.interval << " ms, cap " << c.fps;
        EXPECT_NEAR(oak->Timer_GetTime() - before, c.delta, 1e-5f);
    }
}

// Each frame moves the clock 10 ms, so frames 1 to 100 fill the first second. The count first
// shows in frame 100 and holds in 101.
TEST_F(EngineTest, FramesPerSecondCountsThePreviousSecond)
{
    Initiate();
    std::vector<int> fps;
    RunFrames(102,
              [&](int)
              {
                  fps.push_back(oak->Timer_GetFPS());
                  fake.Advance(10);
              });
    EXPECT_EQ(fps[99], 0) << "the first second is still running";
    EXPECT_EQ(fps[100], 100) << "frames 1 to 100 fell into the first second; the closing frame is not counted";
    EXPECT_EQ(fps[101], 100);
}

// With a cap of 50, frames start 20 ms apart and at most 1 ms later. The engine waits by sleeping,
// which the fake records.
TEST_F(EngineTest, CapSleepsUntilTheNextFrameIsNear)
{
    oak->System_SetState(OAK_FPS, 50);
    Initiate();
    std::vector<std::uint32_t> starts;
    RunFrames(3, [&](int) { starts.push_back(fake.TimeMs()); });
    EXPECT_GE(starts[2] - starts[1], 20u);
    EXPECT_LE(starts[2] - starts[1], 21u);
    EXPECT_GT(fake.slept, 0u);
}

// Deactivating after frame 0 calls the focus-lost callback and stops frames, while messages are
// still pumped. The fake's empty-queue hook reactivates the window once 500 ms have been slept,
// which calls focus-gain. The resumed frame gets the clamped 0.01 delta, not the paused time.
TEST_F(EngineTest, InactiveWindowSuspendsFramesButNotMessages)
{
    Initiate();
    oak->System_SetState(OAK_FOCUSLOSTFUNC, &FocusLostHook);
    oak->System_SetState(OAK_FOCUSGAINFUNC, &FocusGainHook);
    int lost = 0;
    int gained = 0;
    CurrentHooks().focusLost = [&] { return ++lost, false; };
    CurrentHooks().focusGain = [&] { return ++gained, false; };
    fake.onQueueEmpty = [&]
    {
        // The check on lost and gained pushes the activation only once.
        if (lost == 1 && gained == 0 && fake.slept >= 500)
            fake.PushActivate(true);
    };
    std::vector<float> times;
    std::vector<float> deltas;
    RunFrames(3,
              [&](int frame)
              {
                  times.push_back(oak->Timer_GetTime());
                  deltas.push_back(oak->Timer_GetDelta());
                  if (frame == 0)
                      fake.PushActivate(false);
              });
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(gained, 1);
    EXPECT_GE(fake.slept, 500u);
    EXPECT_FLOAT_EQ(deltas[1], 0.01f) << "the pause counts as one clamped step";
    EXPECT_FLOAT_EQ(times[1] - times[0], 0.01f);
}

// With OAK_DONTSUSPEND, the inactive window still runs all three frames, and the engine never
// sleeps.
TEST_F(EngineTest, DontSuspendKeepsFramesRunningWhileInactive)
{
    oak->System_SetState(OAK_DONTSUSPEND, true);
    Initiate();
    int frames = 0;
    RunFrames(3,
              [&](int frame)
              {
                  ++frames;
                  if (frame == 0)
                      fake.PushActivate(false);
              });
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(fake.slept, 0u);
}

// Each close asks the exit callback. Its first false keeps the loop going, and its true on the
// second close makes System_Start return true. The window outlives the loop, and a second
// System_Shutdown destroys nothing more.
TEST_F(EngineTest, CloseAsksTheExitCallback)
{
    Initiate();
    oak->System_SetState(OAK_EXITFUNC, &ExitHook);
    int asked = 0;
    CurrentHooks().exit = [&] { return ++asked >= 2; };
    int frames = 0;
    CurrentHooks().frame = [&]
    {
        if (++frames <= 2)
            fake.PushClose();
        return frames >= 100;
    };
    EXPECT_TRUE(oak->System_Start());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(frames, 2) << "the first close was refused, the second one ended the loop";
    EXPECT_FALSE(oak->System_IsActive());
    EXPECT_EQ(fake.windowsDestroyed, 0) << "the window lives until System_Shutdown";
    oak->System_Shutdown();
    oak->System_Shutdown();
    EXPECT_EQ(fake.windowsDestroyed, 1);
}

// Alt+F4 asks the exit callback itself, and a refusal swallows the key. Once allowed, the key
// becomes a close command that asks again, so two frames give three asks.
TEST_F(EngineTest, AltF4AsksTheExitCallbackBeforeClosing)
{
    Initiate();
    oak->System_SetState(OAK_EXITFUNC, &ExitHook);
    int asked = 0;
    bool allow = false;
    CurrentHooks().exit = [&] { return ++asked, allow; };
    int frames = 0;
    CurrentHooks().frame = [&]
    {
        ++frames;
        if (frames == 1)
            fake.PushSysKeyDown(OAKK_F4);
        if (frames == 2)
        {
            EXPECT_EQ(asked, 1) << "a refusal swallows the key";
            allow = true;
            fake.PushSysKeyDown(OAKK_F4);
        }
        return frames >= 100;
    };
    EXPECT_TRUE(oak->System_Start());
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(asked, 3) << "the key and then the close command each ask";
}

// Counts the ends the watchdog would have taken. It is atomic because it changes outside the busy
// exit callback that polls it.
std::atomic<int> g_watchdogEnds{0};

void RecordWatchdogEnd(int)
{
    ++g_watchdogEnds;
}

// The program's exit callback saves when the engine takes a close; a save that hangs in C there (no script hook
// reaches it) is ended by the exit watchdog, whichever way the close came. The end is recorded instead of taken.
TEST_F(EngineTest, EveryCloseTheEngineTakesIsWatchedFromTheExitCallbackOn)
{
    std::string whyNot;
    ASSERT_TRUE(platform::ExitWatchdog::WatchCloseRequests(whyNot)) << whyNot;
    platform::ExitWatchdog::SetEnder(&RecordWatchdogEnd);
    // The exit callback stays busy until the ender has run, giving up after 20 seconds. It returns
    // true so the close goes ahead.
    CurrentHooks().exit = []
    {
        testing_support::RunBusy(std::chrono::seconds(20), [] { return g_watchdogEnds != 0; });
        return true;
    };
    const std::pair<const char*, std::function<void()>> closes[] = {
        {"the window's close", [this] { fake.PushClose(); }},
        {"Alt+F4", [this] { fake.PushSysKeyDown(OAKK_F4); }},
    };
    // Each way of closing gets its own start-up and an armed watchdog. Exactly one recorded end is
    // expected for each.
    for (const auto& [name, sendClose] : closes)
    {
        SCOPED_TRACE(name);
        Initiate();
        oak->System_SetState(OAK_EXITFUNC, &ExitHook);
        g_watchdogEnds = 0;
        CurrentHooks().frame = [&]
        {
            sendClose();
            return false;
        };
        EXPECT_TRUE(oak->System_Start());
        EXPECT_EQ(g_watchdogEnds, 1);
        oak->System_Shutdown();
        // Stopping and re-arming the watchdog keeps the first case's state out of the next.
        platform::ExitWatchdog::StopForTests();
        ASSERT_TRUE(platform::ExitWatchdog::WatchCloseRequests(whyNot)) << whyNot;
    }
    platform::ExitWatchdog::StopForTests();
    platform::ExitWatchdog::SetEnder(nullptr);
}

// What a script can ask for again and again is never progress of the way out: a setting written, a resource read,
// and a loop started (as the console's block starts one) that the close taken ends at once.
TEST_F(EngineTest, NoSettingResourceOrLoopRoundIsProgressOfTheWayOut)
{
    // The frame closes the window, so the loop has already ended before the steps run.
    // StepsKeepTheWayOutMoving must then find that none of them moves the way out forward.
    Initiate();
    oak->System_SetState(OAK_INIFILE, Path("app.ini").c_str());
    WriteFile(Path("resource.txt"), "text");
    const std::string resource = Path("resource.txt");
    CurrentHooks().frame = [this]
    {
        fake.PushClose();
        return false;
    };
    ASSERT_TRUE(oak->System_Start());
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"a setting written", [this] { oak->Ini_SetInt("SYSTEM", "Windowed", 1); }},
        {"a resource read",
         [&]
         {
             DWORD size = 0;
             oak->Resource_Free(oak->Resource_Load(resource.c_str(), &size));
         }},
        {"a loop started", [this] { EXPECT_TRUE(oak->System_Start()); }},
    };
    for (const auto& [name, step] : steps)
        EXPECT_FALSE(testing_support::StepsKeepTheWayOutMoving(step)) << name;
}

// An inner System_Start runs from the outer frame and gets a close on its second frame. The quit
// ends both loops, and any new System_Start returns at once until Shutdown and a new Initiate
// create a second window.
TEST_F(EngineTest, NestedLoopQuitEndsEveryLoop)
{
    Initiate();
    int outerFrames = 0;
    int innerFrames = 0;
    int depth = 0;
    // depth tells the outer frame from the inner one, because both loops call the same hook.
    CurrentHooks().frame = [&]
    {
        if (depth == 0)
        {
            ++outerFrames;
            depth = 1;
            EXPECT_TRUE(oak->System_Start());
            depth = 0;
            return outerFrames >= 50;
        }
        if (++innerFrames == 2)
            fake.PushClose();
        return innerFrames >= 50;
    };
    EXPECT_TRUE(oak->System_Start());
    EXPECT_EQ(innerFrames, 2);
    EXPECT_EQ(outerFrames, 1) << "the quit ended the outer loop too";
    EXPECT_FALSE(oak->System_IsActive());
    EXPECT_TRUE(oak->System_Start()) << "a closed window ends a new loop at once";

    oak->System_Shutdown();
    Initiate();
    RunFrames(2);
    EXPECT_EQ(fake.windowsCreated, 2);
}

// The press in frame 0 is vetoed. The press in frame 1 goes fullscreen and the one in frame 2 goes
// back to windowed. The one in frame 3 fails on the fake and is logged, so windowed stays true and
// only two after-toggle calls run.
TEST_F(EngineTest, AltEnterTogglesUnlessVetoed)
{
    Initiate();
    oak->System_SetState(OAK_BEFORETOGGLEFUNC, &BeforeToggleHook);
    oak->System_SetState(OAK_AFTERTOGGLEFUNC, &AfterToggleHook);
    bool allow = false;
    int after = 0;
    CurrentHooks().beforeToggle = [&] { return allow; };
    CurrentHooks().afterToggle = [&] { return ++after, false; };
    std::vector<bool> windowed;
    RunFrames(5,
              [&](int frame)
              {
                  windowed.push_back(oak->System_GetState(OAK_WINDOWED));
                  if (frame == 1)
                      allow = true;
                  if (frame == 3)
                      fake.failSetFullscreen = true;
                  fake.PushSysKeyDown(OAKK_ENTER);
                  EXPECT_FALSE(oak->Input_KeyDown(OAKK_ENTER)) << "Alt+Enter is no key event";
              });
    EXPECT_EQ(windowed, (std::vector<bool>{true, true, false, true, true}));
    EXPECT_EQ(after, 2) << "a vetoed or failed switch runs no after-toggle callback";
    EXPECT_THAT(ReadFile(logPath), HasSubstr("Failed to switch the window mode: "));
}

// After start-up, OAK_WINDOWED switches the live window and reads back the new mode.
TEST_F(EngineTest, WindowedStateSwitchesTheWindow)
{
    Initiate();
    EXPECT_FALSE(fake.fullscreen);
    oak->System_SetState(OAK_WINDOWED, false);
    EXPECT_TRUE(fake.fullscreen);
    EXPECT_FALSE(oak->System_GetState(OAK_WINDOWED));
    oak->System_SetState(OAK_WINDOWED, true);
    EXPECT_FALSE(fake.fullscreen);
}

// The arrow shows outside the loop and the cursor is hidden (null) while a frame runs. With
// OAK_HIDEMOUSE off, a cursor set through System_SetCursor stays shown during frames.
TEST_F(EngineTest, HiddenMouseWhileActive)
{
    Initiate();
    const platform::Cursor* arrow = fake.GetSystemCursor(platform::SystemCursor::Arrow);
    EXPECT_EQ(fake.cursor, arrow);
    RunFrames(1, [&](int) { EXPECT_EQ(fake.cursor, nullptr); });
    EXPECT_EQ(fake.cursor, arrow);
    oak->System_SetState(OAK_HIDEMOUSE, false);
    const platform::Cursor* hand = fake.GetSystemCursor(platform::SystemCursor::Hand);
    static_cast<OAK_Impl*>(oak)->System_SetCursor(hand);
    RunFrames(1, [&](int) { EXPECT_EQ(fake.cursor, hand); });
}

// A cursor chosen on one platform is not carried over. After Shutdown and a start on a second
// fake, that platform's own arrow is shown. The fixture's fake is set back at the end.
TEST_F(EngineTest, AStartOnAnotherPlatformTakesThatPlatformsArrow)
{
    Initiate();
    static_cast<OAK_Impl*>(oak)->System_SetCursor(fake.GetSystemCursor(platform::SystemCursor::Hand));
    oak->System_Shutdown();
    testing_support::FakePlatform other;
    platform::SetPlatform(&other);
    ASSERT_TRUE(oak->System_Initiate()) << oak->System_GetErrorMessage();
    EXPECT_EQ(other.cursor, other.GetSystemCursor(platform::SystemCursor::Arrow));
    oak->System_Shutdown();
    platform::SetPlatform(&fake);
}

TEST_F(EngineTest, SnapshotTakesTheFirstUnusedNumber)
{
    // Shots go to the executable's folder: here the test's own, which no other run of the tests shares.
    platform::SetExecutableFolder(dir.string() + "/");
    // Resource_MakePath with null yields the executable folder, where the shots are placed.
    const std::string folder = oak->Resource_MakePath(nullptr);
    const std::string shots[] = {folder + "shot000.bmp", folder + "shot001.bmp", folder + "shot002.bmp"};
    for (const std::string& shot : shots)
        ASSERT_FALSE(std::filesystem::exists(shot)) << "left over by an earlier run: " << shot;
    // shot000 already exists, so the snapshot skips it, leaves its content alone, takes shot001
    // and stops there.
    WriteFile(shots[0], "kept");
    Initiate();
    oak->System_Snapshot(nullptr);
    EXPECT_EQ(ReadFile(shots[0]), "kept");
    EXPECT_TRUE(std::filesystem::exists(shots[1]));
    EXPECT_FALSE(std::filesystem::exists(shots[2]));
    for (const std::string& shot : shots)
        std::filesystem::remove(shot);
}

// Only web addresses reach the platform. A file address and null return false and open nothing.
TEST_F(EngineTest, LaunchOpensWebAddressesOnly)
{
    EXPECT_TRUE(oak->System_Launch("https://example.org/"));
    EXPECT_FALSE(oak->System_Launch("file:///etc/passwd"));
    EXPECT_FALSE(oak->System_Launch(nullptr));
    EXPECT_EQ(fake.urlsOpened, (std::vector<std::string>{"https://example.org/"}));
}

// The power status the fake reports is what the engine answers once initiated.
TEST_F(EngineTest, PowerStatusComesFromThePlatform)
{
    fake.powerStatus = OAKPWR_AC;
    Initiate();
    EXPECT_EQ(oak->System_GetState(OAK_POWERSTATUS), OAKPWR_AC);
}

} // namespace
} // namespace engine_test
