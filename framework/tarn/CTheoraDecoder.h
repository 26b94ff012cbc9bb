#pragma once

#include "engine/OAK.h"

#include <memory>
#include <string>
#include <vector>

namespace TarnFramework
{

//! Reads the first Theora stream of an Ogg file frame by frame and turns its pictures into colours. Pictures come
//! out as packed samples (Y in bits 16-23, Cb in bits 8-15, Cr in bits 0-7), one per visible pixel; ConvertToARGB
//! turns them into texels when a frame is shown.
class CTheoraDecoder
{
public:
    //! What the next call of DecodeNext gave.
    enum class EPacket
    {
        Frame,   //!< a picture is in the samples
        Skipped, //!< a packet that gave no picture (damaged or a duplicate), the samples are unchanged
        End      //!< the video stream has no further packet
    };

    //! One plane of a decoded frame: its first row and the bytes from one row to the next.
    struct SPlane
    {
        const unsigned char* data;
        int stride;
    };

    //! Where the visible picture sits in the coded frame, and how much smaller the chroma planes are.
    struct SPictureLayout
    {
        unsigned x;
        unsigned y;
        unsigned width;
        unsigned height;
        unsigned chromaShiftX; //!< 1 when chroma has half the columns, else 0
        unsigned chromaShiftY; //!< 1 when chroma has half the rows, else 0
    };

    CTheoraDecoder();
    ~CTheoraDecoder();
    CTheoraDecoder(const CTheoraDecoder&) = delete;
    CTheoraDecoder& operator=(const CTheoraDecoder&) = delete;

    //! Opens the file and reads the stream's headers. A file that cannot be played is logged as a warning and
    //! leaves the decoder closed.
    bool Open(const std::string& movieFile);
    //! Frees every decoding state and closes the file; nothing when already closed.
    void Close();
    bool IsOpen() const;

    //! Visible picture size in pixels; 0 when closed.
    unsigned GetWidth() const;
    unsigned GetHeight() const;
    //! Frames per second as a fraction; both 0 when closed.
    unsigned GetFrameRateNumerator() const;
    unsigned GetFrameRateDenominator() const;

    //! Decodes the next packet of the video stream; samples is resized to width x height when a picture comes.
    EPacket DecodeNext(std::vector<DWORD>& samples);

    //! A packed sample as opaque 0xAARRGGBB, BT.601 studio range.
    static DWORD YUVToARGB(DWORD sample);
    //! Converts width x height packed samples into rows of texels pitch texels apart.
    static void ConvertToARGB(const DWORD* samples, unsigned width, unsigned height, DWORD* texels, int pitch);
    //! Packs the visible picture of a decoded frame (planes Y, Cb, Cr), row by row from its top-left.
    static void PackPicture(const SPictureLayout& layout, const SPlane planes[3], std::vector<DWORD>& samples);

private:
    struct SState;
    std::unique_ptr<SState> m_state; //!< the Ogg and Theora decoding state; null when closed
};

} // namespace TarnFramework
