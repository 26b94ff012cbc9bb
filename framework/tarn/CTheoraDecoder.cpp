/*
 * Decodes a Theora video from an Ogg file for the movie entity. Open reads the file in chunks,
 * finds the first logical stream whose first packet is a Theora identification header, reads the
 * remaining headers and allocates the decoder, all inside an SState that is kept only if every
 * step succeeds. DecodeNext then feeds one video packet at a time and packs the visible picture
 * into one YCbCr sample per pixel. ConvertToARGB later turns those samples into texture texels.
 * Close or a new Open drops the whole state at once.
 */
#include "framework/tarn/CTheoraDecoder.h"

#include "framework/services/CGameLog.h"
#include "platform/Paths.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <fstream>

namespace TarnFramework
{

namespace
{

// Identification, comment and setup: all three must be read before a decoder can be made.
constexpr int kTheoraHeaderCount = 3;
constexpr long kReadChunk = 8192; //!< bytes read from the file per refill

} // namespace

struct CTheoraDecoder::SState
{
    // The libogg and libtheora structs are initialised here so the destructor can clear them
    // unconditionally.
    SState()
    {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
    }

    ~SState()
    {
        // Teardown frees the decoder and setup before the info and comment they were built from;
        // the stream is cleared only if one was kept.
        if (decoder)
            th_decode_free(decoder);
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (hasStream)
            ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }

    SState(const SState&) = delete;
    SState& operator=(const SState&) = delete;

    bool ReadPage(ogg_page& page);
    bool ReadPacket(ogg_packet& packet);
    bool FindTheoraStream();
    //! Reads the comment and setup headers; the packet after them is kept for the first DecodeNext.
    bool ReadHeaders(const std::string& movieFile);
    SPictureLayout Layout() const;

    std::ifstream file;
    ogg_sync_state sync{};
    ogg_stream_state stream{}; //!< the one logical stream kept
    int serial = 0;
    bool hasStream = false;
    th_info info{};
    th_comment comment{};
    th_setup_info* setup = nullptr; //!< owned; null when none
    th_dec_ctx* decoder = nullptr;  //!< owned; null when none
    ogg_packet firstPacket{};       //!< the first video packet, read with the headers
    bool hasFirstPacket = false;
    bool endOfData = false; //!< the video stream has no further packet
};

bool CTheoraDecoder::SState::ReadPage(ogg_page& page)
{
    for (;;)
    {
        const int result = ogg_sync_pageout(&sync, &page);
        if (result > 0)
            return true;
        if (result < 0)
            continue; // bytes before a page were skipped; look again in what is buffered
        // Asks the sync layer for room for one chunk; end of file, or a closed file, ends the page
        // search.
        char* buffer = ogg_sync_buffer(&sync, kReadChunk);
        if (!buffer || !file.is_open())
            return false;
        file.read(buffer, kReadChunk);
        const std::streamsize count = file.gcount();
        if (count <= 0)
            return false;
        ogg_sync_wrote(&sync, static_cast<long>(count));
    }
}

bool CTheoraDecoder::SState::ReadPacket(ogg_packet& packet)
{
    for (;;)
    {
        if (ogg_stream_packetout(&stream, &packet) > 0)
            return true;
        ogg_page page;
        if (!ReadPage(page))
            return false;
        // Pages of other logical streams, such as an audio stream, are read and dropped.
        if (ogg_page_serialno(&page) == serial)
            ogg_stream_pagein(&stream, &page);
    }
}

bool CTheoraDecoder::SState::FindTheoraStream()
{
    ogg_page page;
    while (ReadPage(page))
    {
        const int pageSerial = ogg_page_serialno(&page);
        // Ogg puts all beginning-of-stream pages first, so the first other page ends the search;
        // that page is kept only if it belongs to the chosen stream.
        if (!ogg_page_bos(&page))
        {
            if (hasStream && pageSerial == serial)
                ogg_stream_pagein(&stream, &page);
            break;
        }
        // Once a Theora stream is found, further beginning pages are passed over, so the first
        // Theora stream wins.
        if (hasStream)
            continue;
        // Info, comment and setup are reset before each try so a rejected stream leaves no partly
        // filled header data behind.
        th_info_clear(&info);
        th_info_init(&info);
        th_comment_clear(&comment);
        th_comment_init(&comment);
        th_setup_free(setup);
        setup = nullptr;
        ogg_stream_init(&stream, pageSerial);
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        if (ogg_stream_packetout(&stream, &packet) == 1 && th_decode_headerin(&info, &comment, &setup, &packet) > 0)
        {
            hasStream = true;
            serial = pageSerial;
        }
        else
        {
            ogg_stream_clear(&stream);
        }
    }
    return hasStream;
}

bool CTheoraDecoder::SState::ReadHeaders(const std::string& movieFile)
{
    // The identification header is in; the comment and setup headers follow, then the first video packet.
    int headers = 1;
    // A normal file gives comment (2), setup (3), then a video packet that returns 0, ending the
    // loop with headers at 3 and result 0.
    int result = 1;
    while ((hasFirstPacket = ReadPacket(firstPacket)) &&
           (result = th_decode_headerin(&info, &comment, &setup, &firstPacket)) > 0)
        ++headers;
    // A file with headers but no video packet is marked ended at once, so DecodeNext reports End
    // straight away.
    endOfData = !hasFirstPacket;
    const char* failure = nullptr;
    // Fewer than three headers, or a negative result from the library, both count as a header
    // failure.
    if (headers < kTheoraHeaderCount || result < 0)
        failure = "Failed to read the Theora headers of movie file: ";
    else if (info.fps_numerator == 0 || info.fps_denominator == 0 || info.pic_width == 0 || info.pic_height == 0 ||
             info.pixel_fmt == TH_PF_RSVD)
        failure = "Failed to play movie file (no frame rate, empty picture or unknown pixel format): ";
    else if (!(decoder = th_decode_alloc(&info, setup)))
        failure = "Failed to create the Theora decoder for movie file: ";
    if (failure)
        CGameLog::Instance()->Warning(failure + movieFile);
    return !failure;
}

CTheoraDecoder::SPictureLayout CTheoraDecoder::SState::Layout() const
{
    // 4:2:0 halves chroma in both directions, 4:2:2 across only, 4:4:4 not at all.
    return {info.pic_x,
            info.pic_y,
            info.pic_width,
            info.pic_height,
            (info.pixel_fmt & 1) ? 0u : 1u,
            (info.pixel_fmt & 2) ? 0u : 1u};
}

CTheoraDecoder::CTheoraDecoder() = default;

CTheoraDecoder::~CTheoraDecoder() = default;

bool CTheoraDecoder::Open(const std::string& movieFile)
{
    // The old state is dropped first, so a failed Open leaves the decoder closed rather than on
    // the previous movie.
    Close();
    auto state = std::make_unique<SState>();
    state->file.open(platform::ResolvePath(movieFile), std::ios::binary);
    if (!state->file.is_open())
    {
        CGameLog::Instance()->Warning("Can't open movie file: " + movieFile);
        return false;
    }
    if (!state->FindTheoraStream())
    {
        CGameLog::Instance()->Warning("Theora stream not found in file: " + movieFile);
        return false;
    }
    if (!state->ReadHeaders(movieFile))
        return false;
    // The new state is kept only after every step succeeded; on failure the local pointer frees
    // it.
    m_state = std::move(state);
    return true;
}

void CTheoraDecoder::Close()
{
    m_state.reset();
}

bool CTheoraDecoder::IsOpen() const
{
    return m_state != nullptr;
}

unsigned CTheoraDecoder::GetWidth() const
{
    // The getters return 0 while closed; the movie entity reads the size and rate only after a
    // successful Open.
    return m_state ? m_state->info.pic_width : 0;
}

unsigned CTheoraDecoder::GetHeight() const
{
    return m_state ? m_state->info.pic_height : 0;
}

unsigned CTheoraDecoder::GetFrameRateNumerator() const
{
    return m_state ? m_state->info.fps_numerator : 0;
}

unsigned CTheoraDecoder::GetFrameRateDenominator() const
{
    return m_state ? m_state->info.fps_denominator : 0;
}

CTheoraDecoder::EPacket CTheoraDecoder::DecodeNext(std::vector<DWORD>& samples)
{
    if (!m_state || m_state->endOfData)
        return EPacket::End;
    SState& state = *m_state;
    ogg_packet packet;
    if (state.hasFirstPacket)
    {
        // The first video packet, read while looking for the end of the headers, is served before
        // any new packet is read.
        packet = state.firstPacket;
        state.hasFirstPacket = false;
    }
    else if (!state.ReadPacket(packet))
    {
        state.endOfData = true;
        return EPacket::End;
    }
    th_ycbcr_buffer planes;
    // Any non-zero result from either call gives Skipped and leaves samples untouched.
    if (th_decode_packetin(state.decoder, &packet, nullptr) != 0 || th_decode_ycbcr_out(state.decoder, planes) != 0)
        return EPacket::Skipped;
    const SPlane packed[3] = {
        {planes[0].data, planes[0].stride}, {planes[1].data, planes[1].stride}, {planes[2].data, planes[2].stride}};
    PackPicture(state.Layout(), packed, samples);
    return EPacket::Frame;
}

void CTheoraDecoder::PackPicture(const SPictureLayout& layout, const SPlane planes[3], std::vector<DWORD>& samples)
{
    // Sized to the visible picture only, so padding outside the picture offset and size is never
    // copied.
    samples.resize(static_cast<std::size_t>(layout.width) * layout.height);
    DWORD* out = samples.data();
    for (unsigned y = 0; y < layout.height; ++y)
    {
        const unsigned frameY = layout.y + y;
        const unsigned char* luma = planes[0].data + static_cast<std::ptrdiff_t>(frameY) * planes[0].stride;
        // Chroma rows and columns come from shifting frame coordinates: in 4:2:0 frame pixel (5,
        // 3) reads chroma (2, 1).
        const std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(frameY >> layout.chromaShiftY);
        const unsigned char* cb = planes[1].data + chromaRow * planes[1].stride;
        const unsigned char* cr = planes[2].data + chromaRow * planes[2].stride;
        for (unsigned x = 0; x < layout.width; ++x)
        {
            const unsigned frameX = layout.x + x;
            // Each sample holds Y in bits 16 to 23, Cb in 8 to 15 and Cr in 0 to 7, with the top
            // byte zero.
            const unsigned chromaX = frameX >> layout.chromaShiftX;
            *out++ = (DWORD(luma[frameX]) << 16) | (DWORD(cb[chromaX]) << 8) | DWORD(cr[chromaX]);
        }
    }
}

DWORD CTheoraDecoder::YUVToARGB(DWORD sample)
{
    // The luma and chroma offsets are removed, then each channel is computed in fixed point with 8
    // fractional bits, with +128 rounding before the shift.
    const int c = static_cast<int>((sample >> 16) & 0xFF) - 16;
    const int d = static_cast<int>((sample >> 8) & 0xFF) - 128;
    const int e = static_cast<int>(sample & 0xFF) - 128;
    // Clamped to 0..255: Y 16 with neutral chroma gives 0 for all three channels, and Y 235 gives
    // (298 x 219 + 128) >> 8 = 255.
    const int r = std::clamp((298 * c + 409 * e + 128) >> 8, 0, 255);
    const int g = std::clamp((298 * c - 100 * d - 208 * e + 128) >> 8, 0, 255);
    const int b = std::clamp((298 * c + 516 * d + 128) >> 8, 0, 255);
    return ARGB(255, r, g, b);
}

void CTheoraDecoder::ConvertToARGB(const DWORD* samples, unsigned width, unsigned height, DWORD* texels, int pitch)
{
    DWORD lastSample = ~0u; // no packed sample has a non-zero top byte
    DWORD lastColour = 0;
    for (unsigned y = 0; y < height; ++y)
    {
        // The pitch is in texels, so row y starts y x pitch texels into the locked texture, while
        // samples are packed width per row.
        DWORD* row = texels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
        for (unsigned x = 0; x < width; ++x, ++samples)
        {
            // Runs of equal samples are converted once; flat areas of a picture skip most of the
            // arithmetic.
            if (*samples != lastSample)
            {
                lastSample = *samples;
                lastColour = YUVToARGB(lastSample);
            }
            row[x] = lastColour;
        }
    }
}

} // namespace TarnFramework
