#pragma once

#include "platform/audio/SampleSource.h"

#include <sndfile.h>

#include <memory>
#include <string>
#include <vector>

namespace platform
{
namespace audio
{

//! A sample source decoded by libsndfile from a file or from bytes in memory; the format is found from the
//! contents (WAV, Ogg Vorbis, FLAC, MP3 and the rest libsndfile reads).
class SndfileSource final : public SampleSource
{
public:
    //! Opens path as given (the caller resolves it). Null with the reason in error when it is not audio.
    static Ref<SampleSource> OpenFile(const std::string& path, std::string& error);
    static Ref<SampleSource> OpenMemory(std::vector<unsigned char> bytes, std::string& error);

    void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) override;
    int read(int frameCount, void* buffer) override;
    void reset() override;
    bool isSeekable() override;
    int getLength() override;
    void setPosition(int position) override;
    int getPosition() override;

    //! The bytes a memory source reads from, and its read offset.
    struct MemoryFile
    {
        std::vector<unsigned char> bytes;
        sf_count_t offset = 0;
    };

private:
    SndfileSource() = default;
    ~SndfileSource() override;

    bool Accept(SNDFILE* file, const SF_INFO& info, const std::string& what, std::string& error);

    SNDFILE* m_file = nullptr; //!< owned
    SF_INFO m_info{};
    std::unique_ptr<MemoryFile> m_memory; //!< null for a file source
    int m_position = 0;
};

} // namespace audio
} // namespace platform
