/*
 * Drives a CMovieEntity through the fixture Ogg Theora movies and checks, texel by texel, what
 * reaches its frame texture and the screen. MovieTest owns one entity per test and deletes it in
 * TearDown. ExpectFrame compares the colours from QuadrantColours with texels read 2 in from each
 * corner of that texture. MovieFormatTest runs the timing test once per chroma layout.
 * MovieSoundTest installs a virtual audio device and an audio manager, so the sound track and its
 * effect on the movie clock can be checked.
 */
#include "framework/tarn/CMovieEntity.h"

#include "framework/tarn/CAudioManager.h"
#include "tests/framework/tarn/AudioTestSupport.h"
#include "tests/framework/tarn/MediaTestFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{

using media_test::Fixture;
using TarnFramework::CMovieEntity;
using TarnFramework::CTheoraDecoder;

// The fixture movies (tools/make_test_movies.sh): 5 frames at 25 frames per second, four flat quadrants.
constexpr int kFrames = 5;
constexpr float kStep = 0.041f; // a little over one frame period, so each update moves the frame index by one

// Packs a Y, Cb, Cr triple into one DWORD, Y in bits 16 to 23, Cb in bits 8 to 15 and Cr in bits 0
// to 7, the form passed to CTheoraDecoder::YUVToARGB here; e.g. Packed(60, 90, 170) for the top
// left of frame 0.
DWORD Packed(int y, int cb, int cr)
{
    return (DWORD(y) << 16) | (DWORD(cb) << 8) | DWORD(cr);
}

//! The colour of each quadrant (top left, top right, bottom left, bottom right) in frame n.
std::array<DWORD, 4> QuadrantColours(int n)
{
    // Only the top quadrants change from frame to frame: the top left luma rises by 25 and the top
    // right falls by 20, so frame 4 has 160 and 100. The bottom two stay fixed for the whole
    // movie.
    return {CTheoraDecoder::YUVToARGB(Packed(60 + 25 * n, 90, 170)),
            CTheoraDecoder::YUVToARGB(Packed(180 - 20 * n, 160, 100)), CTheoraDecoder::YUVToARGB(Packed(120, 200, 60)),
            CTheoraDecoder::YUVToARGB(Packed(90, 110, 140))};
}

// One format case: the fixture file name and the picture size the frame texture must report.
struct SMovieCase
{
    const char* file;
    int width;
    int height;
};

class MovieTest : public media_test::MediaTest
{
protected:
    // Deletes the movie and detaches the audio manager before the base teardown, so the entity is
    // gone before a manager a derived fixture installed goes away.
    void TearDown() override
    {
        delete movie;
        movie = nullptr;
        TarnFramework::EngineServices()->audioManager = nullptr;
        media_test::MediaTest::TearDown();
    }

    //! The four quadrants' colours read from the frame texture, 2 texels in from each corner.
    std::array<DWORD, 4> QuadrantTexels(int width, int height)
    {
        const HTEXTURE texture = movie->GetFrameTexture();
        // width - 3 and height - 3 are 2 texels in from the right and bottom edges, matching the 2
        // used at the left and top.
        return {Texel(texture, 2, 2), Texel(texture, width - 3, 2), Texel(texture, 2, height - 3),
                Texel(texture, width - 3, height - 3)};
    }

    void ExpectFrame(int n, int width, int height)
    {
        const std::array<DWORD, 4> expected = QuadrantColours(n);
        const std::array<DWORD, 4> actual = QuadrantTexels(width, height);
        for (int q = 0; q < 4; ++q)
            EXPECT_TRUE(pixel_test::Near(actual[q], expected[q], 8))
                << "frame " << n << " quadrant " << q << ": " << std::hex << actual[q] << " instead of " << expected[q];
    }

    // A new entity for each test; TearDown deletes it.
    CMovieEntity* movie = new CMovieEntity();
};

class MovieFormatTest : public MovieTest, public ::testing::WithParamInterface<SMovieCase>
{
};

TEST_P(MovieFormatTest, FramesReachTheTextureOnePerFramePeriodAndTheMovieEnds)
{
    const SMovieCase& c = GetParam();
    movie->PlayMovie(Fixture(c.file), "");
    ASSERT_TRUE(movie->IsPlaying());
    const HTEXTURE texture = movie->GetFrameTexture();
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(oak->Texture_GetWidth(texture), c.width) << "the texture holds the picture, not the coded frame";
    EXPECT_EQ(oak->Texture_GetHeight(texture), c.height);
    EXPECT_EQ(Texel(texture, c.width / 2, c.height / 2), 0u) << "the texture is clear before the first frame";

    // At 25 frames per second a frame period is 0.04 s. 0.039 s is just short of it, and the 0.002
    // s added on the first loop pass brings the clock to 0.041 s. After that, frame n shows once
    // the clock passes (n + 1) x 0.04 s.
    movie->Update(0.039f);
    EXPECT_EQ(Texel(texture, 2, 2), 0u) << "frame 0 waits for one frame period";
    for (int n = 0; n < kFrames; ++n)
    {
        movie->Update(n == 0 ? 0.002f : kStep);
        ExpectFrame(n, c.width, c.height);
    }
    EXPECT_TRUE(movie->IsPlaying()) << "the last picture stays up for its frame period";
    // The clock reaches 0.246 s, past the end of the fifth frame period at 0.24 s, so the movie
    // stops and hands back no texture.
    movie->Update(kStep);
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_EQ(movie->GetFrameTexture(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MovieFormatTest,
                         ::testing::Values(SMovieCase{"movie420.ogv", 33, 17}, SMovieCase{"movie422.ogv", 33, 17},
                                           SMovieCase{"movie444.ogv", 31, 15}),
                         [](const auto& suite) { return std::string(suite.param.file).substr(5, 3); });

TEST_F(MovieTest, DrawsCentredOnItsPositionWithItsOpacityAndNothingOnceEnded)
{
    movie->SetXY(128.0f, 128.0f);
    movie->PlayMovie(Fixture("movie420.ogv"), "");
    movie->Update(kStep);
    const std::array<DWORD, 4> colours = QuadrantColours(0);
    // The 33 x 17 picture's hot spot is (16, 8): its top left texel lands on (112, 120).
    Frame([&] { movie->Render(); });
    // (114, 122) is 2 texels in from the picture's top left corner. (142, 134) is width - 3 and
    // height - 3 in, inside the bottom right quadrant. (110, 122) lies 2 pixels left of the
    // picture.
    EXPECT_TRUE(pixel_test::Near(Pixel(114, 122), colours[0], 8));
    EXPECT_TRUE(pixel_test::Near(Pixel(112 + 30, 120 + 14), colours[3], 8));
    EXPECT_EQ(Pixel(110, 122), kBackground);

    movie->SetOpacity(0.0f);
    Frame([&] { movie->Render(); });
    EXPECT_EQ(Pixel(114, 122), kBackground);

    // Opacity is restored first, so the empty render below comes from the ended movie and not from
    // opacity 0. The six steps take the clock from 0.041 s to 0.287 s, past the end at 0.24 s.
    movie->SetOpacity(1.0f);
    for (int i = 0; i < kFrames + 1; ++i)
        movie->Update(kStep);
    ASSERT_FALSE(movie->IsPlaying());
    Frame([&] { movie->Render(); });
    EXPECT_EQ(Pixel(114, 122), kBackground);
}

TEST_F(MovieTest, PlayWhilePlayingIsIgnoredAndStopThenPlayStartsFromTheFirstFrame)
{
    movie->PlayMovie(Fixture("movie420.ogv"), "");
    for (int i = 0; i < 3; ++i)
        movie->Update(kStep);
    ExpectFrame(2, 33, 17);
    // The second PlayMovie is ignored: the next update shows frame 3 of the 33 x 17 movie420
    // picture, not the 31 x 15 movie444.
    movie->PlayMovie(Fixture("movie444.ogv"), "");
    movie->Update(kStep);
    ExpectFrame(3, 33, 17);

    movie->StopMovie();
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_EQ(movie->GetFrameTexture(), 0u);
    // After StopMovie, the same file starts over at frame 0 one step later.
    movie->PlayMovie(Fixture("movie420.ogv"), "");
    movie->Update(kStep);
    ExpectFrame(0, 33, 17);
    movie->Update(kStep);
    ExpectFrame(1, 33, 17);
}

TEST_F(MovieTest, RepeatStartsAgainFromTheFirstFrame)
{
    movie->SetRepeat(true);
    movie->PlayMovie(Fixture("movie420.ogv"), "");
    for (int i = 0; i < kFrames; ++i)
        movie->Update(kStep);
    ExpectFrame(4, 33, 17);
    // Without repeat, this sixth update at 0.246 s would end the movie. Here it keeps playing, and
    // the next two updates show frames 0 and 1 again.
    movie->Update(kStep);
    EXPECT_TRUE(movie->IsPlaying());
    for (int n = 0; n < 2; ++n)
    {
        movie->Update(kStep);
        ExpectFrame(n, 33, 17);
    }
}

TEST_F(MovieTest, AQueueLimitOfOneStillShowsEveryFrame)
{
    // Even with the queue limit at 1, each update must still show the next frame in turn.
    movie->SetQueueLimit(1);
    movie->PlayMovie(Fixture("movie422.ogv"), "");
    for (int n = 0; n < kFrames; ++n)
    {
        movie->Update(kStep);
        ExpectFrame(n, 33, 17);
    }
}

TEST_F(MovieTest, BadMoviesAreLoggedAndLeaveTheEntityIdle)
{
    const std::string good = media_test::ReadFile(Fixture("movie420.ogv"));
    // The first page holds the identification header alone; the comment and setup headers never come.
    const std::size_t secondPage = good.find("OggS", 4);
    ASSERT_NE(secondPage, std::string::npos);
    // Each case pairs a bad file with the log prefix expected before its path. Every one must
    // leave the entity idle, and Update and Render must then run on the idle entity.
    const struct
    {
        std::string file;
        const char* logged;
    } cases[] = {
        {Path("missing.ogv"), "Can't open movie file: "},
        {WriteFile("text.ogv", "This is not an Ogg file at all.\n"), "Theora stream not found in file: "},
        {WriteFile("empty.ogv", ""), "Theora stream not found in file: "},
        {Fixture("novideo.ogg"), "Theora stream not found in file: "},
        {WriteFile("headers.ogv", good.substr(0, secondPage)), "Failed to read the Theora headers of movie file: "},
    };
    for (const auto& c : cases)
    {
        movie->PlayMovie(c.file, "");
        EXPECT_FALSE(movie->IsPlaying()) << c.file;
        EXPECT_EQ(movie->GetFrameTexture(), 0u) << c.file;
        movie->Update(kStep);
        Frame([&] { movie->Render(); });
        // c.logged is a C string, so + c.file builds a std::string of prefix and path.
        EXPECT_NE(GameLog().find(c.logged + c.file), std::string::npos) << c.file;
    }
}

TEST_F(MovieTest, AMovieCutInItsLastPageShowsWhatItHasAndEnds)
{
    // The last page holds frames 1 to 4; the page before it the headers' end and frame 0.
    const std::string good = media_test::ReadFile(Fixture("movie444.ogv"));
    const std::size_t lastPage = good.rfind("OggS");
    // rfind finds the start of the last page. Keeping only 40 bytes of it cuts off the frames it
    // holds.
    movie->PlayMovie(WriteFile("cut.ogv", good.substr(0, lastPage + 40)), "");
    ASSERT_TRUE(movie->IsPlaying());
    movie->Update(kStep);
    ExpectFrame(0, 31, 15);
    // There is no frame 1 to show, so this update ends the movie.
    movie->Update(kStep);
    EXPECT_FALSE(movie->IsPlaying());
}

class MovieSoundTest : public MovieTest
{
protected:
    // Selects the virtual backend before opening the device, so Newest returns the device this
    // manager opened. It then installs the manager in the engine services, where the movie finds
    // it.
    void SetUp() override
    {
        MovieTest::SetUp();
        platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
        ASSERT_TRUE(audio.OpenDevice());
        device = platform::audio::VirtualAudioDevice::Newest();
        TarnFramework::EngineServices()->audioManager = &audio;
    }

    void TearDown() override
    {
        // MovieTest::TearDown runs first, deleting the movie and detaching the manager while the
        // virtual backend is still selected.
        MovieTest::TearDown();
        platform::audio::SetAudioBackend(platform::audio::AudioBackend::None);
    }

    std::string WriteWav(const std::string& leaf, int milliseconds)
    {
        // Multiplying before dividing keeps the sample count from being truncated, which dividing
        // kTestRate by 1000 first could do.
        const std::vector<char> bytes = ConstantWav(kTestRate * milliseconds / 1000);
        return WriteFile(leaf, std::string(bytes.begin(), bytes.end()));
    }

    //! The left sample of the last frame the device mixes in the next milliseconds.
    int MixedSampleAfter(int milliseconds)
    {
        const std::vector<std::int16_t>& output = device->Advance(milliseconds);
        // Left and right are interleaved, so the left sample of the last frame sits two from the
        // end. Fewer than two samples count as silence (0).
        return output.size() >= 2 ? output[output.size() - 2] : 0;
    }

    TarnFramework::CAudioManager audio;
    platform::audio::VirtualAudioDevice* device = nullptr; //!< kept alive by audio
};

TEST_F(MovieSoundTest, TheClockJumpsToTheWholeSecondOfSoundOnlyWhenItIsAheadByMoreThanAFrameOrSo)
{
    movie->PlayMovie(Fixture("movie420.ogv"), WriteWav("track.wav", 3000));
    // The first update moves the clock to 0.5 s, and the test expects only frame 0 to show after
    // it.
    movie->Update(0.5f);
    ExpectFrame(0, 33, 17);
    // 0.98 s of sound is 0 whole seconds: the movie clock stays at 0.5 s and the frame index does not move.
    device->Advance(980);
    movie->Update(0.0f);
    ExpectFrame(0, 33, 17);
    // 1.02 s is 1 whole second, more than 0.05 s ahead: the clock jumps to 1.0 s, a new frame index.
    device->Advance(40);
    movie->Update(0.0f);
    ExpectFrame(1, 33, 17);
}

TEST_F(MovieSoundTest, TheSoundPausesWithTheEntityAndStartsAgainWithTheRepeat)
{
    // At sound volume 0.5, the mixed sample should be half of kTestSample, within 2.
    audio.SetSoundVolume(0.5f);
    movie->SetRepeat(true);
    movie->PlayMovie(Fixture("movie420.ogv"), WriteWav("track.wav", 100));
    EXPECT_NEAR(MixedSampleAfter(10), kTestSample / 2, 2) << "plays at the sound volume";

    // The entity's Stop pauses its sound, and Go resumes it.
    movie->Stop();
    EXPECT_EQ(MixedSampleAfter(10), 0);
    movie->Go();
    EXPECT_NEAR(MixedSampleAfter(10), kTestSample / 2, 2);

    // 200 ms more runs past the end of the 100 ms track.
    EXPECT_EQ(MixedSampleAfter(200), 0) << "the track has ended";
    movie->Stop();
    movie->Go();
    EXPECT_EQ(MixedSampleAfter(10), 0) << "an ended track is not started over by Go";

    // Six steps pass the movie's end at 0.24 s. With repeat on, the movie starts over and opens
    // its sound again.
    for (int i = 0; i < kFrames + 1; ++i)
        movie->Update(kStep);
    ASSERT_TRUE(movie->IsPlaying());
    EXPECT_NEAR(MixedSampleAfter(10), kTestSample / 2, 2) << "the repeat opens the sound again";
}

TEST_F(MovieSoundTest, WithoutADeviceOrWithABadSoundTheMoviePlaysSilent)
{
    // A sound path that does not exist still lets the picture play.
    movie->PlayMovie(Fixture("movie420.ogv"), Path("missing.wav"));
    ASSERT_TRUE(movie->IsPlaying());
    movie->Update(kStep);
    ExpectFrame(0, 33, 17);
    movie->StopMovie();

    // With no audio manager installed, the sound is never opened and the device mixes silence.
    TarnFramework::EngineServices()->audioManager = nullptr;
    movie->PlayMovie(Fixture("movie420.ogv"), WriteWav("track.wav", 1000));
    ASSERT_TRUE(movie->IsPlaying());
    EXPECT_EQ(MixedSampleAfter(10), 0);
    movie->Update(kStep);
    ExpectFrame(0, 33, 17);
}

} // namespace
