/*
 * Checks the Theora decoder's static helpers and a decoder that was never opened. Samples are
 * packed with Y in bits 16 to 23, Cb in bits 8 to 15 and Cr in bits 0 to 7. The tests convert them
 * to opaque ARGB, cut a picture rectangle out of the coded planes at each chroma subsampling, and
 * write converted rows into a texture whose pitch is wider than the picture.
 */
#include "framework/tarn/CTheoraDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using TarnFramework::CTheoraDecoder;

DWORD Packed(int y, int cb, int cr)
{
    return (DWORD(y) << 16) | (DWORD(cb) << 8) | DWORD(cr);
}

TEST(TheoraDecoderTest, StudioRangeBt601)
{
    // Y 16 and Y 235 with neutral chroma give black and white. Samples outside the studio range
    // clamp per channel. For example, Y 0 with Cb and Cr 0 gives green of about 1.164 × (−16) +
    // (0.391 + 0.813) × 128 ≈ 135, which is 0x87, while red and blue clamp to 0.
    const struct
    {
        DWORD sample;
        DWORD argb;
    } cases[] = {
        {Packed(16, 128, 128), 0xFF000000}, {Packed(235, 128, 128), 0xFFFFFFFF}, {Packed(81, 90, 240), 0xFFFF0000},
        {Packed(145, 54, 34), 0xFF00FF01},  {Packed(41, 240, 110), 0xFF0000FF},  {Packed(126, 128, 128), 0xFF808080},
        {Packed(0, 0, 0), 0xFF008700},      {Packed(255, 255, 255), 0xFFFF7DFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTheoraDecoder::YUVToARGB(c.sample), c.argb) << std::hex << c.sample;
}

TEST(TheoraDecoderTest, ThePictureIsCutFromInsideTheCodedFrameAtItsChromaResolution)
{
    // A 32 x 32 coded frame whose samples tell their own coordinates: luma 10 x + y, chroma 100 + 10 x + y and
    // 200 - 10 x - y in chroma coordinates. The picture is 5 x 3 at (3, 2).
    std::vector<unsigned char> luma(32 * 32), cb(32 * 32), cr(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            luma[y * 32 + x] = static_cast<unsigned char>(10 * x + y);
            cb[y * 32 + x] = static_cast<unsigned char>(100 + 10 * x + y);
            cr[y * 32 + x] = static_cast<unsigned char>(200 - 10 * x - y);
        }
    const CTheoraDecoder::SPlane planes[3] = {{luma.data(), 32}, {cb.data(), 32}, {cr.data(), 32}};
    // Shifts (1, 1), (1, 0) and (0, 0) halve chroma both ways, only across, and not at all.
    const struct
    {
        unsigned shiftX;
        unsigned shiftY;
    } formats[] = {{1, 1}, {1, 0}, {0, 0}};
    for (const auto& f : formats)
    {
        std::vector<DWORD> samples;
        CTheoraDecoder::PackPicture({3, 2, 5, 3, f.shiftX, f.shiftY}, planes, samples);
        ASSERT_EQ(samples.size(), 15u);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
            {
                // Example with shifts (1, 1): picture pixel (0, 0) is luma (3, 2), with value 32,
                // and chroma (1, 1), so Cb is 111 and Cr is 189.
                const int cx = (3 + x) >> f.shiftX;
                const int cy = (2 + y) >> f.shiftY;
                EXPECT_EQ(samples[y * 5 + x], Packed(10 * (3 + x) + 2 + y, 100 + 10 * cx + cy, 200 - 10 * cx - cy))
                    << "chroma shifts " << f.shiftX << f.shiftY << " at " << x << ", " << y;
            }
    }
}

TEST(TheoraDecoderTest, ConversionFillsRowsAPitchApart)
{
    const DWORD samples[] = {Packed(16, 128, 128), Packed(16, 128, 128), Packed(235, 128, 128), Packed(81, 90, 240)};
    // The 0x12345678 fill marks texels the conversion must not touch. With width 2 and pitch 4,
    // columns 2 and 3 of each row keep it.
    std::vector<DWORD> texels(2 * 4, 0x12345678);
    CTheoraDecoder::ConvertToARGB(samples, 2, 2, texels.data(), 4);
    EXPECT_EQ(texels, (std::vector<DWORD>{0xFF000000, 0xFF000000, 0x12345678, 0x12345678, 0xFFFFFFFF, 0xFFFF0000,
                                          0x12345678, 0x12345678}));
}

TEST(TheoraDecoderTest, AClosedDecoderGivesNothing)
{
    CTheoraDecoder decoder;
    std::vector<DWORD> samples;
    EXPECT_FALSE(decoder.IsOpen());
    // A decoder that was never opened reports End, and zero for its size and frame rate.
    EXPECT_EQ(decoder.DecodeNext(samples), CTheoraDecoder::EPacket::End);
    EXPECT_EQ(decoder.GetWidth(), 0u);
    EXPECT_EQ(decoder.GetFrameRateDenominator(), 0u);
}

} // namespace
