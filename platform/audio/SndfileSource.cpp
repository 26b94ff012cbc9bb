/*
 * Wraps libsndfile as a SampleSource. A file is opened by path, and a memory buffer is opened
 * through libsndfile's virtual I/O with callbacks over a byte vector and an offset kept in
 * MemoryFile. Both opens go through Accept, which turns away anything libsndfile cannot open or
 * that reports no channels or no sample rate. Reads always decode to 16-bit shorts. The source
 * tracks its own frame position, which read, reset and setPosition update.
 */
#include "platform/audio/SndfileSource.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform
{
namespace audio
{
namespace
{

SndfileSource::MemoryFile& Memory(void* user)
{
    return *static_cast<SndfileSource::MemoryFile*>(user);
}

sf_count_t MemoryLength(void* user)
{
    return static_cast<sf_count_t>(Memory(user).bytes.size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    SndfileSource::MemoryFile& memory = Memory(user);
    // A seek to exactly the end is allowed; a target before the start or past the end returns -1
    // and leaves the offset where it was.
    const sf_count_t size = static_cast<sf_count_t>(memory.bytes.size());
    sf_count_t target = offset;
    // SEEK_SET, or any whence other than the two below, takes offset as absolute.
    if (whence == SEEK_CUR)
        target = memory.offset + offset;
    else if (whence == SEEK_END)
        target = size + offset;
    if (target < 0 || target > size)
        return -1;
    memory.offset = target;
    return memory.offset;
}

sf_count_t MemoryRead(void* destination, sf_count_t count, void* user)
{
    SndfileSource::MemoryFile& memory = Memory(user);
    const sf_count_t size = static_cast<sf_count_t>(memory.bytes.size());
    // Reads stop at the end of the buffer: 100 bytes asked with 40 left gives 40, then 0. The
    // outer max keeps a negative count from moving the offset back.
    const sf_count_t available = std::max<sf_count_t>(0, std::min(count, size - memory.offset));
    if (available > 0)
        std::memcpy(destination, memory.bytes.data() + memory.offset, static_cast<std::size_t>(available));
    memory.offset += available;
    return available;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*)
{
    // Nothing is written, since sources are opened for reading only.
    return 0;
}

sf_count_t MemoryTell(void* user)
{
    return Memory(user).offset;
}

int ClampToInt(sf_count_t value)
{
    // Negative libsndfile counts become 0, and counts above INT_MAX become INT_MAX.
    return static_cast<int>(std::clamp<sf_count_t>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

Ref<SampleSource> SndfileSource::OpenFile(const std::string& path, std::string& error)
{
    // If the open fails, dropping this Ref deletes the source.
    Ref<SndfileSource> source(new SndfileSource);
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!source->Accept(file, info, path, error))
        return {};
    return source;
}

Ref<SampleSource> SndfileSource::OpenMemory(std::vector<unsigned char> bytes, std::string& error)
{
    // One static callback table serves every memory source; each source's own state travels as the
    // user pointer.
    static SF_VIRTUAL_IO io = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    Ref<SndfileSource> source(new SndfileSource);
    // The MemoryFile lives on the heap, owned by the source. The destructor body's sf_close runs
    // before members are destroyed, so the buffer outlives the libsndfile handle that points into
    // it.
    source->m_memory = std::make_unique<MemoryFile>();
    source->m_memory->bytes = std::move(bytes);
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, source->m_memory.get());
    if (!source->Accept(file, info, "memory", error))
        return {};
    return source;
}

// Takes file over when it opened as audio the mixer can play.
bool SndfileSource::Accept(SNDFILE* file, const SF_INFO& info, const std::string& what, std::string& error)
{
    if (!file)
    {
        // sf_strerror(nullptr) reports the error of the last failed open.
        error = "Failed to open sound: " + std::string(sf_strerror(nullptr)) + " (" + what + ")";
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0)
    {
        // The source never takes this file, so it is closed here; m_file stays null and the
        // destructor skips it.
        sf_close(file);
        error = "Failed to open sound: no channels or no sample rate (" + what + ")";
        return false;
    }
    m_file = file;
    m_info = info;
    return true;
}

SndfileSource::~SndfileSource()
{
    if (m_file)
        sf_close(m_file);
}

void SndfileSource::getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat)
{
    channelCount = m_info.channels;
    sampleRate = m_info.samplerate;
    sampleFormat = SampleFormat::S16;
}

int SndfileSource::read(int frameCount, void* buffer)
{
    if (frameCount <= 0)
        return 0;
    // sf_readf_short converts whatever the file holds to shorts, which is why getFormat always
    // reports S16.
    const sf_count_t read = sf_readf_short(m_file, static_cast<short*>(buffer), frameCount);
    const int frames = ClampToInt(read);
    m_position += frames;
    return frames;
}

void SndfileSource::reset()
{
    // m_position changes only when the seek succeeded.
    if (sf_seek(m_file, 0, SEEK_SET) >= 0)
        m_position = 0;
}

bool SndfileSource::isSeekable()
{
    return m_info.seekable != 0;
}

int SndfileSource::getLength()
{
    // Without a known length libsndfile reports the largest count.
    return m_info.frames == SF_COUNT_MAX ? 0 : ClampToInt(m_info.frames);
}

void SndfileSource::setPosition(int position)
{
    if (!isSeekable())
        return;
    const int length = getLength();
    // With an unknown length only negatives are clamped. m_position follows only a successful
    // seek, and takes the frame libsndfile reports it reached.
    const sf_count_t target = length > 0 ? std::clamp(position, 0, length) : std::max(position, 0);
    const sf_count_t reached = sf_seek(m_file, target, SEEK_SET);
    if (reached >= 0)
        m_position = ClampToInt(reached);
}

int SndfileSource::getPosition()
{
    return m_position;
}

} // namespace audio
} // namespace platform
