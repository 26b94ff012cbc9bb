/*
 * Checks the sound layer when its library cannot be loaded. Asking for sound fails start-up, and
 * asking for it later reports the same message. With sound off, every sound call gives its empty
 * answer and reads no file. The EngineTest fixture supplies oak, logPath, Path and Initiate.
 */
#include "tests/engine/EngineTestFixture.h"

namespace
{

using engine_test::ReadFile;
using engine_test::WriteFile;

class SoundLayerTest : public engine_test::EngineTest
{
};

// Sound is asked for before System_Initiate, so start-up itself fails, and the message is both
// returned and written to the log.
TEST_F(SoundLayerTest, StartingTheLayerFailsWithoutItsLibrary)
{
    oak->System_SetState(OAK_USESOUND, true);
    oak->System_SetState(OAK_WINDOWED, true);
    EXPECT_FALSE(oak->System_Initiate());
    EXPECT_STREQ(oak->System_GetErrorMessage(), "Can't load BASS.DLL");
    EXPECT_NE(ReadFile(logPath).find("Can't load BASS.DLL\n"), std::string::npos);
}

// Turning sound on after start-up records the same message; sound is set back off before the
// shutdown.
TEST_F(SoundLayerTest, SwitchingTheLayerOnLaterFailsTheSameWay)
{
    Initiate();
    oak->System_SetState(OAK_USESOUND, true);
    EXPECT_STREQ(oak->System_GetErrorMessage(), "Can't load BASS.DLL");
    oak->System_SetState(OAK_USESOUND, false);
    oak->System_Shutdown();
}

// With sound off, each load and play returns handle 0 and each getter returns -1 or false.
// Out-parameters keep their values: order is still 7.
TEST_F(SoundLayerTest, EveryOperationAnswersAsWithoutALibrary)
{
    WriteFile(Path("click.wav"), "RIFF");
    Initiate();
    const std::string logBefore = ReadFile(logPath);

    // A real file and a missing one answer alike.
    EXPECT_EQ(oak->Effect_Load(Path("click.wav").c_str(), 0), 0u);
    EXPECT_EQ(oak->Effect_Load(Path("missing.wav").c_str(), 0), 0u);
    EXPECT_EQ(oak->Music_Load(Path("click.wav").c_str(), 0), 0u);
    EXPECT_EQ(oak->Stream_Load(Path("click.wav").c_str(), 0), 0u);
    EXPECT_EQ(oak->Effect_Play(1), 0u);
    EXPECT_EQ(oak->Effect_PlayEx(1, 50, 0, 1.0f, true), 0u);
    EXPECT_EQ(oak->Music_Play(1, true, 100, -1, -1), 0u);
    EXPECT_EQ(oak->Stream_Play(1, false, 100), 0u);
    EXPECT_EQ(oak->Music_GetAmplification(1), -1);
    EXPECT_EQ(oak->Music_GetLength(1), -1);
    EXPECT_EQ(oak->Music_GetInstrVolume(1, 0), -1);
    EXPECT_EQ(oak->Music_GetChannelVolume(1, 0), -1);
    int order = 7, row = 8;
    EXPECT_FALSE(oak->Music_GetPos(1, &order, &row));
    EXPECT_EQ(order, 7);
    EXPECT_FALSE(oak->Channel_IsPlaying(1));
    EXPECT_FALSE(oak->Channel_IsSliding(1));
    EXPECT_EQ(oak->Channel_GetLength(1), -1.0f);
    EXPECT_EQ(oak->Channel_GetPos(1), -1.0f);
    oak->Effect_Free(1);
    oak->Music_Free(1);
    oak->Stream_Free(1);
    oak->Channel_StopAll();
    oak->Channel_SlideTo(1, 1.0f, 0, 0, 1.0f);

    // Nothing was read: not even the missing file is reported.
    EXPECT_EQ(ReadFile(logPath), logBefore);
    oak->System_Shutdown();
}

} // namespace
