/*
 * Tests CFlashPlayer, which hosts a Flash control windowless through its own control site and
 * reports back through a CFlashListener. The first case has no control registered: every call is
 * harmless, and the queries give -1, null or empty. FlashHostTest registers
 * SFakeFlashRegistration, whose control records what the player asks of it. It can also raise
 * events, step frames, invalidate, and fail play or draw. The cases cover loading, nested pauses,
 * finish reporting, dirty-driven redraws, FSCommand filtering, mouse message packing and the
 * site's COM answers.
 */
#include "framework/tarn/CFlashPlayer.h"

#include "framework/tarn/CControlSite.h"
#include "framework/tarn/CFlashListener.h"
#include "tests/framework/tarn/FakeFlashControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace flash_test;
using TarnFramework::CFlashPlayer;

class CRecordingListener final : public TarnFramework::CFlashListener
{
public:
    // Counts finish reports and records each FSCommand as command(arguments), so the order and
    // number of calls can be compared.
    void OnFlashFinished() override { ++finished; }
    void OnFSCommand(const std::string& command, const std::string& arguments) override
    {
        commands.push_back(command + "(" + arguments + ")");
    }

    int finished = 0;
    std::vector<std::string> commands;
};

// Builds a string VARIANT to pass as an event argument through Raise.
VARIANT Text(const std::string& text)
{
    VARIANT value;
    value.vt = VT_BSTR;
    value.bstrVal = text;
    return value;
}

// Builds a four-byte integer VARIANT, used for arguments the FSCommand handling must not accept as
// text.
VARIANT Number(LONG number)
{
    VARIANT value;
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

TEST(FlashPlayerTest, WithoutAPlayerEveryOperationDoesNothing)
{
    CRecordingListener listener;
    CFlashPlayer player(&listener);
    EXPECT_FALSE(player.HasControl());
    EXPECT_FALSE(player.LoadMovie("intro.swf", 64, 32));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetCurrentFrame(), -1);
    EXPECT_EQ(player.GetTotalFrames(), -1);
    EXPECT_EQ(player.GetSurfaceDC(), nullptr);
    EXPECT_FALSE(player.DrawIfDirty());
    player.Pause();
    player.Unpause();
    player.Rewind();
    player.MouseMove(1, 2);
    player.CheckFinished();
    EXPECT_EQ(player.GetFrameLabel("/"), "");
    EXPECT_EQ(listener.finished, 0);
    // The version is 0 when no control can be created.
    EXPECT_EQ(CFlashPlayer::GetFlashVersion(), 0.0f);
}

class FlashHostTest : public ::testing::Test
{
protected:
    SFakeFlashRegistration fake;
    CFakeFlashControl& control = fake.control;
    CRecordingListener listener;
    // Declared after the registration, so the player finds the registered control; being the last
    // member, it is also destroyed first.
    std::unique_ptr<CFlashPlayer> player = std::make_unique<CFlashPlayer>(&listener);
};

TEST_F(FlashHostTest, TheControlIsActivatedWindowlessAndTransparentAndLoadsTheMovieAtItsSize)
{
    ASSERT_TRUE(player->HasControl());
    // The control is set up windowless in transparent mode and activated, with an event sink
    // advised.
    EXPECT_EQ(control.wmode, "Transparent");
    EXPECT_TRUE(control.activated);
    EXPECT_NE(control.sink, nullptr);

    ASSERT_TRUE(player->LoadMovie("/data/intro.swf", 64, 32));
    EXPECT_EQ(control.movie, "/data/intro.swf");
    EXPECT_TRUE(control.playing);
    EXPECT_EQ(player->GetState(), CFlashPlayer::Playing);
    // The control's rectangle and the surface both take the requested 64 x 32.
    EXPECT_EQ(control.objectRect.right, 64);
    EXPECT_EQ(control.objectRect.bottom, 32);
    ASSERT_NE(player->GetSurfaceDC(), nullptr);
    EXPECT_EQ(player->GetSurfaceDC()->Width(), 64);
    EXPECT_EQ(player->GetSurfaceDC()->Height(), 32);

    player->SetQuality(0);
    EXPECT_EQ(control.quality, "Low");
    player->SetQuality(2);
    EXPECT_EQ(control.quality, "High");
    EXPECT_EQ(player->GetFrameLabel("/"), "label of /");
    EXPECT_EQ(player->GetVariable("score"), "score=1");
    EXPECT_EQ(player->GetBackgroundColor(), 0x336699);
    EXPECT_FLOAT_EQ(CFlashPlayer::GetFlashVersion(), 10.0f);

    // Destroying the player closes the control and clears both the event sink and the site from
    // it.
    player.reset();
    EXPECT_TRUE(control.closed);
    EXPECT_EQ(control.sink, nullptr) << "the sink is unadvised";
    EXPECT_EQ(control.site, nullptr);
}

TEST_F(FlashHostTest, AFailingPlayLeavesTheSizeAndTheSurfaceAlone)
{
    control.playFails = true;
    // When play fails the load returns false and nothing is sized, yet the player stays dirty for
    // a later draw.
    EXPECT_FALSE(player->LoadMovie("intro.swf", 64, 32));
    EXPECT_EQ(player->GetSurfaceDC(), nullptr);
    EXPECT_EQ(player->GetWidth(), 0);
    EXPECT_FALSE(player->DrawIfDirty());
    EXPECT_TRUE(player->IsDirty());
}

TEST_F(FlashHostTest, PausesNestAndOnlyTheLastUnpausePlays)
{
    ASSERT_TRUE(player->LoadMovie("intro.swf", 8, 8));
    // Pauses are counted: two pauses need two unpauses before the control plays again.
    player->Pause();
    player->Pause();
    player->Unpause();
    EXPECT_FALSE(control.playing);
    EXPECT_EQ(player->GetState(), CFlashPlayer::NotPlaying);
    player->Unpause();
    EXPECT_TRUE(control.playing);
    EXPECT_EQ(player->GetState(), CFlashPlayer::Playing);
}

TEST_F(FlashHostTest, ANonLoopingMovieThatEndsIsReportedOnce)
{
    control.totalFrames = 3;
    ASSERT_TRUE(player->LoadMovie("intro.swf", 8, 8));
    // Stepping past the 3 frames ends a non-looping movie; CheckFinished reports it once, however
    // often it runs.
    for (int i = 0; i < 5; ++i)
    {
        control.Step();
        player->CheckFinished();
    }
    EXPECT_EQ(player->GetState(), CFlashPlayer::Finished);
    EXPECT_EQ(listener.finished, 1);

    // Rewind sets the control playing again, but further steps past the end bring no new report.
    player->Rewind();
    EXPECT_TRUE(control.playing);
    for (int i = 0; i < 5; ++i)
    {
        control.Step();
        player->CheckFinished();
    }
    EXPECT_EQ(listener.finished, 1) << "a movie restarted by Rewind stays finished";
}

TEST_F(FlashHostTest, ALoopingOrPausedMovieIsNeverReportedFinished)
{
    control.totalFrames = 2;
    ASSERT_TRUE(player->LoadMovie("intro.swf", 8, 8));
    // Looping keeps a two-frame movie playing through six steps.
    player->SetLoop(true);
    EXPECT_TRUE(player->GetLoop());
    for (int i = 0; i < 6; ++i)
    {
        control.Step();
        player->CheckFinished();
    }
    EXPECT_TRUE(player->IsPlaying());

    // A paused movie is not checked for finishing.
    player->Pause();
    player->CheckFinished();
    EXPECT_EQ(listener.finished, 0);
}

TEST_F(FlashHostTest, EveryInvalidationLeadsToOneRedrawAndAFailedDrawStaysDirty)
{
    ASSERT_TRUE(player->LoadMovie("intro.swf", 8, 8));
    // The first call draws; the second finds nothing to redraw.
    EXPECT_TRUE(player->DrawIfDirty()) << "a new player starts dirty";
    EXPECT_FALSE(player->DrawIfDirty());
    const RECT part{1, 1, 2, 2};
    // Two invalidations, one partial and one whole, merge into one redraw, making two draws in
    // all.
    control.Invalidate(&part);
    control.Invalidate(nullptr);
    EXPECT_TRUE(player->DrawIfDirty());
    EXPECT_FALSE(player->DrawIfDirty());
    EXPECT_EQ(control.draws, 2);
    // The first surface pixel holds the colour the control paints, showing the draw landed in the
    // surface.
    EXPECT_EQ(player->GetSurfacePixels()[0], 0xFF204060u);

    // A failed draw leaves the dirty flag set, so the next call draws again.
    control.drawFails = true;
    control.Invalidate(nullptr);
    EXPECT_FALSE(player->DrawIfDirty());
    EXPECT_TRUE(player->IsDirty());
    control.drawFails = false;
    EXPECT_TRUE(player->DrawIfDirty());
}

TEST_F(FlashHostTest, OnlyWellFormedFSCommandsReachTheListener)
{
    // Only a call with exactly two string values reaches the listener, with the second value as
    // the command and the first as its arguments. Other counts or types are ignored but still
    // answered S_OK.
    EXPECT_EQ(control.Raise(DISPID_FSCOMMAND, {Text("level=2"), Text("load")}), S_OK);
    EXPECT_EQ(control.Raise(DISPID_FSCOMMAND, {Text("load")}), S_OK);
    EXPECT_EQ(control.Raise(DISPID_FSCOMMAND, {Number(2), Text("load")}), S_OK);
    EXPECT_EQ(control.Raise(DISPID_FSCOMMAND, {Text("a"), Text("b"), Text("c")}), S_OK);
    EXPECT_EQ(control.Raise(DISPID_FSCOMMAND, {}), S_OK);
    // Ready-state and progress events are accepted but not forwarded; an unknown id returns
    // DISP_E_MEMBERNOTFOUND.
    EXPECT_EQ(control.Raise(DISPID_READYSTATECHANGE, {Number(4)}), S_OK);
    EXPECT_EQ(control.Raise(DISPID_ONPROGRESS, {Number(50)}), S_OK);
    EXPECT_EQ(control.Raise(7, {}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(listener.commands, std::vector<std::string>{"load(level=2)"});
}

TEST_F(FlashHostTest, MouseMessagesPackTheirPositionAndKeys)
{
    player->MouseMove(3, 4);
    player->LButtonDown(0, 0);
    // Position is y in the high word and x in the low word: (3, 4) gives 0x00040003. For (-1,
    // 70000), -1 keeps 0xFFFF and 70000 (0x11170) keeps 0x1170.
    player->LButtonUp(-1, 70000);
    ASSERT_EQ(control.messages.size(), 3u);
    EXPECT_EQ(control.messages[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(control.messages[0].keys, 0u);
    EXPECT_EQ(control.messages[0].position, 0x00040003);
    EXPECT_EQ(control.messages[1].message, WM_LBUTTONDOWN);
    // Only the press carries MK_LBUTTON; the move carries no key flags.
    EXPECT_EQ(control.messages[1].keys, MK_LBUTTON);
    EXPECT_EQ(control.messages[2].message, WM_LBUTTONUP);
    EXPECT_EQ(control.messages[2].position, 0x1170FFFF) << "each coordinate keeps its low 16 bits";
}

TEST_F(FlashHostTest, TheSiteHasNoWindowAndAnswersAsAWindowlessContainer)
{
    ASSERT_TRUE(player->LoadMovie("intro.swf", 40, 30));
    IOleInPlaceSiteWindowless* site = nullptr;
    ASSERT_EQ(control.site->QueryInterface(IID_IOleInPlaceSiteWindowless, reinterpret_cast<void**>(&site)), S_OK);
    platform::com::HWND window = reinterpret_cast<platform::com::HWND>(1);
    // The site has no window, so GetWindow fails. It still allows in-place and windowless
    // activation and refuses UI activation.
    EXPECT_EQ(site->GetWindow(&window), E_FAIL);
    EXPECT_EQ(site->CanInPlaceActivate(), S_OK);
    EXPECT_EQ(site->CanWindowlessActivate(), S_OK);
    EXPECT_EQ(site->RequestUIActivate(), S_FALSE);
    EXPECT_EQ(site->GetCapture(), S_FALSE);
    EXPECT_EQ(site->GetFocus(), S_OK);
    // Null out-parameters are rejected with E_INVALIDARG.
    EXPECT_EQ(site->GetDC(nullptr, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(site->AdjustRect(nullptr), E_INVALIDARG);
    RECT rect{};
    EXPECT_EQ(site->AdjustRect(&rect), S_OK);
    EXPECT_EQ(site->OnDefWindowMessage(WM_MOUSEMOVE, 0, 0, nullptr), S_FALSE);
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO info{};
    info.fMDIApp = true;
    IUnknown* frame = reinterpret_cast<IUnknown*>(1);
    // The window context gives no frame, sets position and clip to the loaded 40 x 30 size, and
    // clears fMDIApp.
    EXPECT_EQ(site->GetWindowContext(&frame, nullptr, &position, &clip, &info), S_OK);
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(position.right, 40);
    EXPECT_EQ(clip.bottom, 30);
    EXPECT_FALSE(info.fMDIApp);
    void* events = reinterpret_cast<void*>(1);
    // The site does not implement the control's event interface and nulls the out pointer.
    EXPECT_EQ(site->QueryInterface(DIID__IShockwaveFlashEvents, &events), E_NOINTERFACE);
    EXPECT_EQ(events, nullptr);
    IUnknown* container = nullptr;
    // These IOleClientSite calls are unsupported, except SaveObject, which reports success.
    EXPECT_EQ(control.site->GetContainer(&container), E_NOINTERFACE);
    EXPECT_EQ(control.site->GetMoniker(0, 0, nullptr), E_NOTIMPL);
    EXPECT_EQ(control.site->ShowObject(), E_NOTIMPL);
    EXPECT_EQ(control.site->SaveObject(), S_OK);
    // Releases the reference QueryInterface added.
    site->Release();
}

} // namespace
