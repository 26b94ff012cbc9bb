/*
 * Tests the application class against a fake platform. The areas covered are start-up and shutdown
 * of the render context, switching between full screen and windowed against the desktop size,
 * cursor modes, delivery of mouse events to elements, hit testing, mouse tracking, opening a web
 * address listed in a file, the don't-suspend state and exit requests. Start sets the fake desktop
 * and writes the ini before it builds and initialises a TestApp. A test then either calls the
 * application directly or runs its loop; perFrame pushes platform events frame by frame, and
 * quitAfter or RequestStop ends the run. Elements log each call into a journal, so tests compare
 * the exact order of updates, event deliveries and drawing.
 */
#include "framework/bellwright/CApplication.h"

#include "framework/bellwright/CRenderContext.h"
#include "framework/services/CLocalization.h"
#include "tests/framework/bellwright/AppTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace app_test;
using Bellwright::CApplication;
using Bellwright::CPointer;
using Bellwright::ECursorDisplayMode;

namespace
{

// Expected messages are built from the localization, so the tests follow whatever text it holds
// for each key.
std::string Text(const std::string& key)
{
    return CLocalization::Instance()->GetString(key);
}

class CApplicationTest : public AppTest
{
protected:
    // The desktop and ini are set before the application exists, because start-up already acts on
    // them: a desktop of the game's size forces full screen during Initialize. EXPECT rather than
    // ASSERT is used because gtest's fatal assertions need a void function.
    std::unique_ptr<TestApp> Start(int desktopWidth, int desktopHeight, float width, float height, bool windowed)
    {
        fake.desktop = {desktopWidth, desktopHeight, 32};
        WriteIni(windowed ? "[SYSTEM]\nWindowed=1\n" : "[SYSTEM]\nWindowed=0\n");
        auto app = std::make_unique<TestApp>(save, width, height);
        EXPECT_TRUE(app->Initialize());
        return app;
    }

    //! Runs two frames of the application with Alt+Enter pressed in the first.
    static void PressAltEnter(TestApp& app, testing_support::FakePlatform& platform)
    {
        // The frame count and quitAfter are zeroed so perFrame sees frames from 0, and the run
        // ends through RequestStop in frame 1.
        app.frames = 0;
        app.quitAfter = 0;
        app.perFrame = [&](int frame)
        {
            if (frame == 0)
                platform.PushSysKeyDown(OAKK_ENTER);
            if (frame == 1)
                app.GetRunLoop()->RequestStop();
        };
        app.Run();
        // The lambda captures the app and platform by reference, so it is cleared before a later
        // run could call it.
        app.perFrame = nullptr;
    }
};

TEST_F(CApplicationTest, StartUpCreatesTheRenderContextAndLiftsTheFrameCap)
{
    std::unique_ptr<TestApp> app = Start(1280, 1024, 1024.0f, 768.0f, true);
    EXPECT_EQ(CApplication::GetApplication(), app.get());
    EXPECT_EQ(Bellwright::GetEngine(), app.get());
    ASSERT_NE(Bellwright::CRenderContext::GetInstance(), nullptr);
    OAK* oak = app->GetOAK();
    // An FPS state of 0 is the lifted frame cap.
    EXPECT_EQ(oak->System_GetState(OAK_FPS), 0);
    EXPECT_FALSE(app->IsWindowedModeUnsupported());
    EXPECT_FALSE(app->IsFullScreen());
    EXPECT_EQ(app->GetCursorMode(), Bellwright::CURSOR_SYSTEM);

    // Destroying the application also removes the render context and the application pointer.
    app.reset();
    EXPECT_EQ(Bellwright::CRenderContext::GetInstance(), nullptr);
    EXPECT_EQ(CApplication::GetApplication(), nullptr);
}

TEST_F(CApplicationTest, FailedEngineStartStopsTheStartUp)
{
    // With window creation failing, Initialize reports false and no render context is left behind.
    fake.failCreateWindow = true;
    TestApp app(save, 800.0f, 600.0f);
    EXPECT_FALSE(app.Initialize());
    EXPECT_EQ(Bellwright::CRenderContext::GetInstance(), nullptr);
}

TEST_F(CApplicationTest, DesktopWithRoomAllowsBothSwitches)
{
    std::unique_ptr<TestApp> app = Start(1280, 1024, 1024.0f, 768.0f, true);
    app->SetFullScreen(true, false);
    EXPECT_TRUE(app->IsFullScreen());
    EXPECT_TRUE(fake.fullscreen);
    app->SetFullScreen(false, false);
    EXPECT_FALSE(app->IsFullScreen());
    PressAltEnter(*app, fake);
    EXPECT_TRUE(app->IsFullScreen());
    PressAltEnter(*app, fake);
    EXPECT_FALSE(app->IsFullScreen());
    // The two Alt+Enter switches count, and the two direct SetFullScreen calls do not.
    EXPECT_EQ(app->modeChanges, 2) << "told after each switch the engine makes";
    EXPECT_TRUE(app->shownMessages.empty());
    EXPECT_TRUE(fake.messageBoxes.empty());
}

TEST_F(CApplicationTest, DesktopOfTheGameSizeForcesFullScreenOnceAndRefusesWindowed)
{
    // A desktop of exactly 1024 x 768 leaves no room for a 1024 x 768 window, so start-up forces
    // full screen and shows one message box directly.
    std::unique_ptr<TestApp> app = Start(1024, 768, 1024.0f, 768.0f, true);
    EXPECT_TRUE(app->IsWindowedModeUnsupported());
    EXPECT_TRUE(app->IsFullScreen());
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_EQ(fake.messageBoxes[0], Text("WARNING") + ": " + Text("FORCING_FULLSCREEN"));
    EXPECT_TRUE(app->shownMessages.empty()) << "the forcing message never goes through ShowMessage";

    // Full screen to full screen: nothing at all.
    app->SetFullScreen(true, false);
    // Refused switches: by the application, loud and silent, and Alt+Enter.
    app->SetFullScreen(false, false);
    // Three refusals produce two shown messages. Together with the forcing box they make three
    // message boxes, all of the same warning look.
    app->SetFullScreen(false, true);
    PressAltEnter(*app, fake);
    EXPECT_TRUE(app->IsFullScreen());
    EXPECT_EQ(app->modeChanges, 0);
    const std::string refusal = Text("WARNING") + ": " + Text("CANNOT_SWITCH_WINDOWED");
    EXPECT_EQ(app->shownMessages, (std::vector<std::string>{refusal, refusal}));
    EXPECT_EQ(fake.messageBoxes.size(), 3u);
    EXPECT_EQ(fake.messageBoxLooks, std::vector<std::string>(3, "warning over the window"));
}

TEST_F(CApplicationTest, FocusGainMeasuresTheDesktopAgain)
{
    std::unique_ptr<TestApp> app = Start(1280, 1024, 1024.0f, 768.0f, true);
    // The desktop shrinks while the application runs, and only the focus change makes it look
    // again. The single message box comes from this forcing, because the start had room.
    fake.desktop = {1024, 768, 32};
    app->FocusLost();
    app->FocusGain();
    EXPECT_TRUE(app->IsWindowedModeUnsupported());
    EXPECT_TRUE(app->IsFullScreen());
    EXPECT_EQ(fake.messageBoxes.size(), 1u);
}

TEST_F(CApplicationTest, CursorModesSetTheEngineAndTheWindowCursor)
{
    std::unique_ptr<TestApp> app = Start(1280, 1024, 800.0f, 600.0f, true);
    OAK* oak = app->GetOAK();
    const platform::Cursor* arrow = fake.GetSystemCursor(platform::SystemCursor::Arrow);
    const platform::Cursor* hand = fake.GetSystemCursor(platform::SystemCursor::Hand);
    struct Case
    {
        ECursorDisplayMode mode;
        bool withCustomCursor;
        bool hideMouse;
        const platform::Cursor* windowCursor;
    };
    const Case cases[] = {
        {Bellwright::CURSOR_HIDDEN, false, true, nullptr},
        {Bellwright::CURSOR_CUSTOM_SYSTEM, false, false, arrow},
        {Bellwright::CURSOR_CUSTOM_DRAWN, true, true, nullptr},
        {Bellwright::CURSOR_CUSTOM_SYSTEM, true, false, hand},
        {Bellwright::CURSOR_SYSTEM_WITH_COPY, true, false, arrow},
    };
    // The custom cursor carries the system hand, so the window cursor tells a custom-system mode
    // apart from the arrow.
    auto custom = boost::shared_ptr<Bellwright::CCursor>(new Bellwright::CCursor());
    custom->SetCursorHandle(hand);
    for (const Case& c : cases)
    {
        app->SetCustomCursor(c.withCustomCursor ? custom : boost::shared_ptr<Bellwright::CCursor>());
        app->SetCursorMode(c.mode);
        EXPECT_EQ(app->GetCursorMode(), c.mode);
        EXPECT_EQ(oak->System_GetState(OAK_HIDEMOUSE), c.hideMouse) << "mode " << c.mode;
        // The window cursor is only compared when the engine shows the mouse.
        if (!c.hideMouse)
        {
            EXPECT_EQ(fake.cursor, c.windowCursor) << "mode " << c.mode;
        }
    }

    // The same mode again applies nothing.
    oak->System_SetState(OAK_HIDEMOUSE, true);
    app->SetCursorMode(Bellwright::CURSOR_SYSTEM_WITH_COPY);
    EXPECT_TRUE(oak->System_GetState(OAK_HIDEMOUSE));
}

TEST_F(CApplicationTest, CursorOutsideTheWindowShowsTheArrowAndComesBackInItsMode)
{
    std::unique_ptr<TestApp> app = Start(1280, 1024, 800.0f, 600.0f, true);
    OAK* oak = app->GetOAK();
    const platform::Cursor* arrow = fake.GetSystemCursor(platform::SystemCursor::Arrow);
    for (ECursorDisplayMode mode : {Bellwright::CURSOR_CUSTOM_DRAWN, Bellwright::CURSOR_HIDDEN})
    {
        app->SetCursorMode(mode);
        app->quitAfter = 0;
        app->frames = 0;
        app->perFrame = [&](int frame)
        {
            // The mouse leaves in frame 1, and the result is checked two frames later in frame 3.
            // There the system arrow shows and the mode reads as hidden; the mouse then comes
            // back.
            if (frame == 1)
            {
                fake.mouseInside = false;
                return;
            }
            if (frame == 3)
            {
                EXPECT_FALSE(oak->System_GetState(OAK_HIDEMOUSE)) << "mode " << mode;
                EXPECT_EQ(fake.cursor, arrow);
                EXPECT_EQ(app->GetCursorMode(), Bellwright::CURSOR_HIDDEN);
                fake.mouseInside = true;
            }
            if (frame == 5)
                app->GetRunLoop()->RequestStop();
        };
        app->Run();
        // After the mouse comes back, the mode set before the run and the hidden engine mouse are
        // restored, for the drawn and the hidden mode alike.
        EXPECT_EQ(app->GetCursorMode(), mode);
        EXPECT_TRUE(oak->System_GetState(OAK_HIDEMOUSE)) << "mode " << mode;
    }
}

TEST_F(CApplicationTest, MouseEventsReachTheElementUnderTheMouse)
{
    std::unique_ptr<TestApp> app = Start(1280, 1024, 800.0f, 600.0f, true);
    std::vector<std::string> journal;
    CPointer<RecordingElement> element(new RecordingElement(&journal, "box", 100, 100, 50, 50));
    app->AddChild(element.Get());
    app->perFrame = [&](int frame)
    {
        switch (frame)
        {
        case 0:
            // Nothing under the mouse: the application's own responder gets the press and does not handle it.
            fake.PushButton(platform::MessageType::ButtonDown, 1, 10, 10);
            break;
        case 1:
            fake.PushMouseMove(120, 120);
            fake.PushButton(platform::MessageType::ButtonDown, 1, 120, 120);
            fake.PushButton(platform::MessageType::ButtonUp, 1, 120, 120);
            fake.PushButton(platform::MessageType::ButtonDown, 4, 120, 120);
            fake.PushButton(platform::MessageType::ButtonDown, 2, 120, 120);
            fake.PushButton(platform::MessageType::ButtonUp, 2, 120, 120);
            fake.PushWheel(120, 120, 120);
            fake.PushKeyDown('A', 'a');
            break;
        case 2:
            fake.PushMouseMove(300, 300);
            break;
        default:
            break;
        }
    };
    // Four frames, numbered 0 to 3. Events pushed by perFrame in frame n arrive in frame n + 1, so
    // the move pushed in frame 2 is the last delivered.
    app->quitAfter = 4;
    app->Run();

    // Each frame: the update, then the events queued since the last frame, then the drawing.
    const std::vector<std::string> expected = {
        "box.Update",       "box.Render",    "box.Update",  "box.Render",         "box.Update",
        "box.MouseEntered", "box.MouseDown", "box.MouseUp", "box.RightMouseDown", "box.RightMouseUp",
        "box.ScrollWheel",  "box.Render",    "box.Update",  "box.MouseExited",    "box.Render"};
    // Frame 1 has no box entry, since the press at (10, 10) misses it. Frame 2 gets frame 1's
    // queue: button 2 comes as the right button, while button 4 and the key leave no entry. Frame
    // 3 gets the move to (300, 300) as MouseExited.
    EXPECT_EQ(journal, expected);
    // Once the mouse has moved off the only element, nothing is hovered.
    EXPECT_EQ(app->GetHoveredElement(), nullptr);
    EXPECT_EQ(app->frames, 4) << "the frame that raised the quit flag still ran and was drawn; the next one stopped";
}

TEST_F(CApplicationTest, PausedAndHiddenElementsAreSkippedByUpdateAndRenderButStillHit)
{
    std::unique_ptr<TestApp> app = Start(1280, 1024, 800.0f, 600.0f, true);
    std::vector<std::string> journal;
    CPointer<RecordingElement> paused(new RecordingElement(&journal, "paused", 0, 0, 10, 10));
    CPointer<RecordingElement> hidden(new RecordingElement(&journal, "hidden", 20, 0, 10, 10));
    paused->Pause();
    hidden->SetVisible(false);
    app->AddChild(paused.Get());
    app->AddChild(hidden.Get());
    app->Update(0.01f);
    app->Render();
    // The paused element is left out of Update but still drawn, and the hidden one is updated but
    // not drawn.
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden.Update", "paused.Render"}));
    // Neither pausing nor hiding removes an element from hit testing.
    EXPECT_EQ(app->FindElementAt(nullptr, Bellwright::Point(5, 5)), paused.Get());
    EXPECT_EQ(app->FindElementAt(nullptr, Bellwright::Point(25, 5)), hidden.Get());
}

TEST_F(CApplicationTest, HitTestAsksTheTopmostAndChildrenBeforeTheirParent)
{
    std::unique_ptr<TestApp> app = Start(1280, 1024, 800.0f, 600.0f, true);
    CPointer<RecordingElement> low(new RecordingElement(nullptr, "low", 0, 0, 100, 100));
    CPointer<RecordingElement> high(new RecordingElement(nullptr, "high", 0, 0, 100, 100));
    CPointer<RecordingElement> child(new RecordingElement(nullptr, "child", 0, 0, 10, 10));
    app->AddChild(high.Get());
    app->AddChild(low.Get());
    // high was added first, but order 1 lifts it above low. SetChildrenDirty follows the order
    // change and the nested AddChild so the lookups see both.
    high->SetOrder(1);
    low->AddChild(child.Get());
    app->SetChildrenDirty();
    EXPECT_EQ(app->FindElementAt(nullptr, Bellwright::Point(5, 5)), high.Get());
    EXPECT_EQ(app->FindElementAt(nullptr, Bellwright::Point(50, 50)), high.Get());
    high->SetMouseTransparent(true);
    // With high mouse-transparent, low's child is asked before low at (5, 5). (50, 50) misses the
    // 10 x 10 child and falls to low, and (500, 500) hits nothing.
    EXPECT_EQ(app->FindElementAt(nullptr, Bellwright::Point(5, 5)), child.Get());
    EXPECT_EQ(app->FindElementAt(nullptr, Bellwright::Point(50, 50)), low.Get());
    EXPECT_EQ(app->FindElementAt(nullptr, Bellwright::Point(500, 500)), nullptr);
}

class PointRecorder : public Bellwright::CInvocationArg<Bellwright::Point>
{
public:
    // The vector is owned by the caller and must outlive the recorder.
    explicit PointRecorder(std::vector<Bellwright::Point>* points) : m_points(points) {}
    void Invoke(Bellwright::Point p) override { m_points->push_back(p); }

private:
    std::vector<Bellwright::Point>* m_points;
};

TEST_F(CApplicationTest, MouseTrackingTakesEveryEventUntilTheButtonIsReleased)
{
    std::unique_ptr<TestApp> app = Start(1280, 1024, 800.0f, 600.0f, true);
    std::vector<std::string> journal;
    CPointer<RecordingElement> element(new RecordingElement(&journal, "box", 0, 0, 800, 600));
    app->AddChild(element.Get());
    std::vector<Bellwright::Point> moves;
    std::vector<Bellwright::Point> ends;
    app->perFrame = [&](int frame)
    {
        if (frame == 0)
        {
            fake.PushMouseMove(10, 10);
            fake.PushButton(platform::MessageType::ButtonDown, 1, 10, 10);
        }
        else if (frame == 1)
        {
            // The first recorder collects move points and the second the release point.
            app->BeginMouseTracking(new PointRecorder(&moves), new PointRecorder(&ends));
            fake.PushMouseMove(30, 40);
        }
        else if (frame == 2)
        {
            fake.PushButton(platform::MessageType::ButtonUp, 1, 30, 40);
        }
    };
    app->quitAfter = 4;
    app->Run();

    // At the start, then for each move: the one queued before the start and the one after it.
    EXPECT_EQ(moves, (std::vector<Bellwright::Point>{{10, 10}, {10, 10}, {30, 40}}));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], Bellwright::Point(30, 40));
    // The release at (30, 40) ends tracking and is reported once.
    EXPECT_FALSE(app->IsMouseTracking());
    // The whole journal may hold only Update and Render, so no press, release or move reached the
    // box while it was being tracked.
    for (const std::string& entry : journal)
        EXPECT_TRUE(entry == "box.Update" || entry == "box.Render") << entry << " reached a responder while tracking";
}

TEST_F(CApplicationTest, OpenUrlFromFileOpensTheFirstLineIfItIsAWebAddress)
{
    std::unique_ptr<TestApp> app = Start(1280, 1024, 800.0f, 600.0f, true);
    // Only the first line of a file is used, and the CRLF ending is not part of the address
    // opened.
    engine_test::WriteFile(save + "web.url", "https://example.org/page\r\nhttps://second.example.org/\r\n");
    engine_test::WriteFile(save + "file.url", "file:///etc/passwd\n");
    engine_test::WriteFile(save + "empty.url", "");
    app->OpenUrlFromFile(save + "missing.url");
    app->OpenUrlFromFile(save + "file.url");
    app->OpenUrlFromFile(save + "empty.url");
    app->OpenUrlFromFile(save + "web.url");
    // The missing file, the line that is not a web address and the empty file open nothing. Only
    // the first line of the web file is opened.
    EXPECT_EQ(fake.urlsOpened, (std::vector<std::string>{"https://example.org/page"}));
}

TEST_F(CApplicationTest, DontSuspendIsTheEngineState)
{
    std::unique_ptr<TestApp> app = Start(1280, 1024, 800.0f, 600.0f, true);
    app->SetDontSuspend(true);
    EXPECT_TRUE(app->IsDontSuspend());
    // The flag is the engine's OAK_DONTSUSPEND state, read back through the application.
    EXPECT_TRUE(app->GetOAK()->System_GetState(OAK_DONTSUSPEND));
    app->SetDontSuspend(false);
    EXPECT_FALSE(app->IsDontSuspend());
}

//! Counts the exit requests and refuses them.
class ExitCountingApp : public TestApp
{
public:
    using TestApp::TestApp;
    // Refusing each request shows that a refusal does not stop later ones from reaching OnExit.
    bool OnExit() override
    {
        ++exitRequests;
        return false;
    }
    int exitRequests = 0;
};

TEST_F(CApplicationTest, ExitAsksTheSameQuestionAsClosingTheWindow)
{
    // The application is never initialised here; Exit only has to reach OnExit each time it is
    // called.
    ExitCountingApp app(save, 800.0f, 600.0f);
    app.Exit();
    app.Exit();
    EXPECT_EQ(app.exitRequests, 2);
}

} // namespace
