/*
 * Exercises the engine's ini settings and its random number generator through the OAK interface of
 * the EngineTest fixture. The ini tests point OAK_INIFILE at a file, write and read values, and
 * check the returned values, the text on disk, the log and the defaults given for a missing key,
 * file or path. The random tests seed the generator and replay its sequence with a local copy of
 * the step. Each Random_Int or Random_Float call must therefore take exactly one step, in the
 * order shown.
 */
#include "tests/engine/EngineTestFixture.h"

#include <gmock/gmock.h>

#include <climits>
#include <clocale>

namespace engine_test
{
namespace
{

class IniTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The ini file is only named here. Tests that want it pass it to the engine themselves,
        // and the last two tests never do.
        iniPath = Path("app.ini");
    }
    std::string iniPath;
};

TEST_F(IniTest, WritesAndReadsBackWithoutCase)
{
    oak->System_SetState(OAK_INIFILE, iniPath.c_str());
    EXPECT_STREQ(oak->System_GetState(OAK_INIFILE), iniPath.c_str());
    oak->Ini_SetInt("SYSTEM", "Windowed", 1);
    oak->Ini_SetFloat("SYSTEM", "MusicVolume", 0.8f);
    oak->Ini_SetString("Player", "Name", "Anna");
    EXPECT_EQ(oak->Ini_GetInt("system", "WINDOWED", 0), 1);
    EXPECT_FLOAT_EQ(oak->Ini_GetFloat("System", "musicvolume", 1.0f), 0.8f);
    EXPECT_STREQ(oak->Ini_GetString("player", "name", "x"), "Anna");
    EXPECT_STREQ(oak->Ini_GetString("player", "missing", "fallback"), "fallback");
    // Floats are written with six decimals, so 0.8f is stored as 0.800000.
    EXPECT_THAT(ReadFile(iniPath), ::testing::HasSubstr("MusicVolume=0.800000"));
}

TEST_F(IniTest, ReadsLeadingNumbersAndDefaults)
{
    WriteFile(iniPath, "[S]\r\nEmpty=\r\nMixed=12abc\r\nWord=abc\r\nNeg= -7\r\nF=2.5x\r\nHuge=99999999999\r\n");
    oak->System_SetState(OAK_INIFILE, iniPath.c_str());
    EXPECT_EQ(oak->Ini_GetInt("S", "Empty", 5), 5) << "an empty value takes the default";
    EXPECT_EQ(oak->Ini_GetInt("S", "Mixed", 5), 12);
    // A value with no leading digits reads as 0, not as the default. Only an empty or absent value
    // gives the default.
    EXPECT_EQ(oak->Ini_GetInt("S", "Word", 5), 0);
    // The space before -7 is skipped before the sign is read.
    EXPECT_EQ(oak->Ini_GetInt("S", "Neg", 5), -7);
    // Out-of-range values clamp: 99999999999 exceeds INT_MAX and reads as INT_MAX.
    EXPECT_EQ(oak->Ini_GetInt("S", "Huge", 5), INT_MAX);
    EXPECT_EQ(oak->Ini_GetInt("S", "Missing", 5), 5);
    EXPECT_FLOAT_EQ(oak->Ini_GetFloat("S", "F", 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(oak->Ini_GetFloat("S", "Word", 1.0f), 0.0f);
}

TEST_F(IniTest, NumbersIgnoreTheLocale)
{
    // Where no German locale is installed this runs in the C locale and still checks the format.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The write and the read both run under the German decimal comma where it is installed, yet
    // 1.25 must be written and parsed with a point.
    oak->System_SetState(OAK_INIFILE, iniPath.c_str());
    oak->Ini_SetFloat("S", "F", 1.25f);
    EXPECT_FLOAT_EQ(oak->Ini_GetFloat("S", "F", 0.0f), 1.25f);
    EXPECT_THAT(ReadFile(iniPath), ::testing::HasSubstr("F=1.250000"));
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(IniTest, MissingIniFileGivesDefaults)
{
    // The folder does not exist, so "not found" is logged as soon as the path is set, and the
    // reads below fall back to their defaults.
    oak->System_SetState(OAK_INIFILE, Path("nothing/app.ini").c_str());
    EXPECT_THAT(ReadFile(logPath), ::testing::HasSubstr("not found"));
    EXPECT_EQ(oak->Ini_GetInt("SYSTEM", "Windowed", 3), 3);
    EXPECT_STREQ(oak->Ini_GetString("SYSTEM", "Title", "def"), "def");
    oak->Ini_SetInt("SYSTEM", "Windowed", 1);
    EXPECT_THAT(ReadFile(logPath), ::testing::HasSubstr("Failed to write ini file: "));
}

TEST_F(IniTest, WithoutIniFileEverythingIsADefault)
{
    oak->Ini_SetInt("S", "K", 1);
    EXPECT_EQ(oak->Ini_GetInt("S", "K", 9), 9);
    EXPECT_FLOAT_EQ(oak->Ini_GetFloat("S", "K", 0.5f), 0.5f);
    EXPECT_STREQ(oak->Ini_GetString("S", "K", "def"), "def");
    // A null default comes back as an empty string, never as null.
    EXPECT_STREQ(oak->Ini_GetString("S", "K", nullptr), "");
}

std::uint32_t Step(std::uint32_t& state)
{
    // One linear congruential step: multiply, add and wrap modulo 2^32 through unsigned
    // arithmetic.
    state = state * 214013u + 2531011u;
    return state;
}

TEST_F(EngineTest, RandomSequencesFollowTheGenerator)
{
    oak->Random_Seed(1);
    std::uint32_t state = 1;
    for (int i = 0; i < 100; ++i)
    {
        const std::uint32_t s = Step(state);
        // Random_Int mixes the high bits into the low ones with (s >> 15) ^ s, then reduces modulo
        // the span, which is 10 for 0..9.
        EXPECT_EQ(oak->Random_Int(0, 9), static_cast<int>(((s >> 15) ^ s) % 10u));
        const std::uint32_t f = Step(state);
        // Random_Float takes the top 16 bits as a fraction of 65535, so 0 maps to min and 65535 to
        // max. Here -1 + 4 * fraction covers -1..3 inclusive.
        EXPECT_FLOAT_EQ(oak->Random_Float(-1.0f, 3.0f), -1.0f + static_cast<float>(f >> 16) * (1.0f / 65535.0f) * 4.0f);
    }
}

TEST_F(EngineTest, RandomIntEdgeRanges)
{
    oak->Random_Seed(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(oak->Random_Int(5, 5), 5);
    // A reversed range answers min, even at the extremes of int.
    EXPECT_EQ(oak->Random_Int(5, 4), 5) << "an empty range answers min";
    EXPECT_EQ(oak->Random_Int(INT_MAX, INT_MIN), INT_MAX);

    oak->Random_Seed(7);
    std::uint32_t state = 7;
    for (int i = 0; i < 50; ++i)
    {
        const std::uint32_t s = Step(state);
        // The full int range spans 2^32 values, so no modulo applies and the mixed value is just
        // offset by INT_MIN. It is computed in long long so the sum cannot overflow.
        const long long want = static_cast<long long>((s >> 15) ^ s) + INT_MIN;
        EXPECT_EQ(oak->Random_Int(INT_MIN, INT_MAX), want);
    }
    // A span of four billion, just under 2^32, must still land inside its bounds.
    const int wide = oak->Random_Int(-2000000000, 2000000000);
    EXPECT_GE(wide, -2000000000);
    EXPECT_LE(wide, 2000000000);
}

TEST_F(EngineTest, RandomFloatReachesBothEnds)
{
    bool low = false;
    bool high = false;
    // Each seed gives one draw. The loop stops once both 0.0 and 1.0 have appeared, which shows
    // both ends are reachable.
    for (int seed = 1; seed < 400000 && !(low && high); ++seed)
    {
        oak->Random_Seed(seed);
        const float value = oak->Random_Float(0.0f, 1.0f);
        low = low || value == 0.0f;
        high = high || value == 1.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

} // namespace
} // namespace engine_test
