#include "framework/tarn/CMovieEntity.h"

#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/EntityDrawing.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "engine/oakSprite.h"
#include "platform/Paths.h"
#include "platform/audio/Audio.h"

#include <algorithm>

namespace TarnFramework
{

namespace
{

constexpr unsigned kNoFrameIndex = 0xFFFFFFFF;
constexpr int kTheoraHeaderCount = 3;

int Clamp255(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

} // namespace

CMovieEntity::CMovieEntity()
    : m_frameSprite(nullptr), m_frameTexture(0), m_soundHalted(false), m_sync(), m_syncInitialised(false),
      m_readChunk(8192), m_endOfData(false), m_soundRate(1), m_playing(false), m_repeat(false), m_theoraStream(),
      m_theoraSerial(0), m_hasTheoraStream(false), m_queueLimit(10), m_movieTime(0.0f), m_framesDecoded(0),
      m_setup(nullptr), m_decoder(nullptr), m_lastFrameIndex(kNoFrameIndex)
{
    th_info_init(&m_info);
    th_comment_init(&m_comment);
}

CMovieEntity::~CMovieEntity()
{
    if (m_playing)
        Close();
    ReleaseTexture();
    th_comment_clear(&m_comment);
    th_info_clear(&m_info);
}

void CMovieEntity::PlayMovie(const std::string& movieFile, const std::string& soundFile)
{
    if (m_playing)
        return;
    m_movieFileName = movieFile;
    m_soundFileName = soundFile;
    if (!OpenMovie(movieFile))
        return;

    m_endOfData = false;
    m_movieTime = 0.0f;
    m_framesDecoded = 0;
    m_lastFrameIndex = kNoFrameIndex;
    ogg_packet firstVideoPacket;
    bool haveVideoPacket = false;
    if (!ReadHeaders(firstVideoPacket, haveVideoPacket))
        return;
    if (haveVideoPacket)
        DecodeFrame(firstVideoPacket);
    else
        m_endOfData = true;
    FillQueue();

    m_playing = true;
    m_sound = nullptr;
    m_soundHalted = false;
    m_soundRate = 1;
    if (!soundFile.empty())
        OpenSound(soundFile);
    if (!CreateFrameTexture())
    {
        Close();
        m_playing = false;
    }
}

bool CMovieEntity::OpenMovie(const std::string& movieFile)
{
    m_file.clear();
    m_file.open(platform::ResolvePath(movieFile), std::ios::binary);
    if (!m_file.is_open())
    {
        CGameLog::Instance()->Warning("Can't open movie file: " + movieFile);
        return false;
    }
    ogg_sync_init(&m_sync);
    m_syncInitialised = true;
    if (!FindTheoraStream())
    {
        Close();
        CGameLog::Instance()->Warning("Theora stream not found in file: " + movieFile);
        return false;
    }
    return true;
}

bool CMovieEntity::FindTheoraStream()
{
    ogg_page page;
    while (ReadPage(page))
    {
        const int serial = ogg_page_serialno(&page);
        if (!ogg_page_bos(&page))
        {
            if (m_hasTheoraStream && serial == m_theoraSerial)
                ogg_stream_pagein(&m_theoraStream, &page);
            break;
        }
        if (m_hasTheoraStream)
            continue;
        th_info_clear(&m_info);
        th_info_init(&m_info);
        th_comment_clear(&m_comment);
        th_comment_init(&m_comment);
        th_setup_free(m_setup);
        m_setup = nullptr;
        ogg_stream_init(&m_theoraStream, serial);
        ogg_stream_pagein(&m_theoraStream, &page);
        ogg_packet packet;
        if (ogg_stream_packetout(&m_theoraStream, &packet) == 1 &&
            th_decode_headerin(&m_info, &m_comment, &m_setup, &packet) > 0)
        {
            m_hasTheoraStream = true;
            m_theoraSerial = serial;
        }
        else
        {
            ogg_stream_clear(&m_theoraStream);
        }
    }
    return m_hasTheoraStream;
}

bool CMovieEntity::ReadHeaders(ogg_packet& firstVideoPacket, bool& haveVideoPacket)
{
    // The identification header is in; the comment and setup headers follow, then the first video packet.
    int headers = 1;
    int result = 1;
    while ((haveVideoPacket = ReadPacket(firstVideoPacket)) &&
           (result = th_decode_headerin(&m_info, &m_comment, &m_setup, &firstVideoPacket)) > 0)
        ++headers;
    if (headers < kTheoraHeaderCount || result < 0)
    {
        Fail("Failed to read the Theora headers of movie file: ");
        return false;
    }
    if (m_info.fps_numerator == 0 || m_info.fps_denominator == 0 || m_info.pic_width == 0 || m_info.pic_height == 0 ||
        m_info.pixel_fmt == TH_PF_RSVD)
    {
        Fail("Failed to play movie file (no frame rate, empty picture or unknown pixel format): ");
        return false;
    }
    m_decoder = th_decode_alloc(&m_info, m_setup);
    if (!m_decoder)
    {
        Fail("Failed to create the Theora decoder for movie file: ");
        return false;
    }
    return true;
}

void CMovieEntity::Fail(const std::string& message)
{
    Close();
    CGameLog::Instance()->Warning(message + m_movieFileName);
}

void CMovieEntity::OpenSound(const std::string& soundFile)
{
    CAudioManager* audio = m_engine->audioManager;
    if (!audio || !audio->GetDevice())
        return;
    const platform::audio::Ref<platform::audio::SampleSource> source = platform::audio::AdrOpenSampleSource(soundFile);
    if (!source)
        return;
    int channels = 0;
    int rate = 0;
    platform::audio::SampleFormat format;
    source->getFormat(channels, rate, format);
    // Streamed, so that opening a long sound track does not hold up the frame in which the movie starts.
    m_sound = platform::audio::AdrOpenSound(audio->GetDevice(), source, true);
    if (!m_sound)
        return;
    m_soundRate = std::max(rate, 1);
    m_sound->setRepeat(false);
    m_sound->setVolume(audio->GetSoundVolume());
    m_sound->play();
}

bool CMovieEntity::CreateFrameTexture()
{
    // The texture holds the visible picture only: the padding of the coded frame never reaches the screen.
    const int width = static_cast<int>(m_info.pic_width);
    const int height = static_cast<int>(m_info.pic_height);
    ReleaseTexture();
    CEngineReference oak;
    if (oak)
        m_frameTexture = oak->Texture_Create(width, height);
    if (!m_frameTexture)
    {
        CGameLog::Instance()->Warning("Failed to create the texture of movie file: " + m_movieFileName + " (" +
                                      std::to_string(width) + " x " + std::to_string(height) + ")");
        return false;
    }
    m_frameSprite = new oakSprite(m_frameTexture, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    m_frameSprite->SetHotSpot(static_cast<float>(width / 2), static_cast<float>(height / 2));
    return true;
}

void CMovieEntity::ReleaseTexture()
{
    delete m_frameSprite;
    m_frameSprite = nullptr;
    if (m_frameTexture)
    {
        CEngineReference oak;
        if (oak)
            oak->Texture_Free(m_frameTexture);
        m_frameTexture = 0;
    }
}

bool CMovieEntity::ReadPage(ogg_page& page)
{
    for (;;)
    {
        const int result = ogg_sync_pageout(&m_sync, &page);
        if (result > 0)
            return true;
        if (result < 0)
            continue; // bytes before a page were skipped; look again in what is buffered
        char* buffer = ogg_sync_buffer(&m_sync, m_readChunk);
        if (!buffer || !m_file.is_open())
            return false;
        m_file.read(buffer, m_readChunk);
        const std::streamsize count = m_file.gcount();
        if (count <= 0)
            return false;
        ogg_sync_wrote(&m_sync, static_cast<long>(count));
    }
}

bool CMovieEntity::ReadPacket(ogg_packet& packet)
{
    for (;;)
    {
        if (ogg_stream_packetout(&m_theoraStream, &packet) > 0)
            return true;
        ogg_page page;
        if (!ReadPage(page))
            return false;
        if (ogg_page_serialno(&page) == m_theoraSerial)
            ogg_stream_pagein(&m_theoraStream, &page);
    }
}

bool CMovieEntity::DecodeFrame(ogg_packet& packet)
{
    if (th_decode_packetin(m_decoder, &packet, nullptr) != 0)
        return false;
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(m_decoder, planes) != 0)
        return false;
    SFrame frame;
    if (!m_spareSamples.empty())
    {
        frame.samples.swap(m_spareSamples.back());
        m_spareSamples.pop_back();
    }
    PackPicture(m_info, planes, frame.samples);
    frame.number = m_framesDecoded++;
    m_frames.push_back(std::move(frame));
    return true;
}

void CMovieEntity::PackPicture(const th_info& info, const th_ycbcr_buffer planes, std::vector<DWORD>& samples)
{
    const unsigned width = info.pic_width;
    const unsigned height = info.pic_height;
    // 4:2:0 halves chroma in both directions, 4:2:2 across only, 4:4:4 not at all.
    const unsigned chromaShiftX = (info.pixel_fmt & 1) ? 0 : 1;
    const unsigned chromaShiftY = (info.pixel_fmt & 2) ? 0 : 1;
    samples.resize(static_cast<std::size_t>(width) * height);
    DWORD* out = samples.data();
    for (unsigned y = 0; y < height; ++y)
    {
        const unsigned frameY = info.pic_y + y;
        const unsigned char* luma = planes[0].data + static_cast<std::ptrdiff_t>(frameY) * planes[0].stride;
        const std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(frameY >> chromaShiftY);
        const unsigned char* cb = planes[1].data + chromaRow * planes[1].stride;
        const unsigned char* cr = planes[2].data + chromaRow * planes[2].stride;
        for (unsigned x = 0; x < width; ++x)
        {
            const unsigned frameX = info.pic_x + x;
            const unsigned chromaX = frameX >> chromaShiftX;
            *out++ = (DWORD(luma[frameX]) << 16) | (DWORD(cb[chromaX]) << 8) | DWORD(cr[chromaX]);
        }
    }
}

DWORD CMovieEntity::YUVToARGB(DWORD sample)
{
    const int c = static_cast<int>((sample >> 16) & 0xFF) - 16;
    const int d = static_cast<int>((sample >> 8) & 0xFF) - 128;
    const int e = static_cast<int>(sample & 0xFF) - 128;
    const int r = Clamp255((298 * c + 409 * e + 128) >> 8);
    const int g = Clamp255((298 * c - 100 * d - 208 * e + 128) >> 8);
    const int b = Clamp255((298 * c + 516 * d + 128) >> 8);
    return ARGB(255, r, g, b);
}

void CMovieEntity::FillQueue()
{
    while (!m_endOfData && m_frames.size() < m_queueLimit)
    {
        ogg_packet packet;
        if (!ReadPacket(packet))
        {
            m_endOfData = true;
            return;
        }
        DecodeFrame(packet);
    }
}

void CMovieEntity::EndMovie()
{
    Close();
    m_playing = false;
    if (m_repeat)
        PlayMovie(m_movieFileName, m_soundFileName);
}

void CMovieEntity::Update(float dt)
{
    if (!m_playing)
        return;
    m_movieTime += dt;
    if (m_sound)
    {
        // Whole seconds of sound only: the picture is pulled forward to the sound, never held back for it.
        const float audioTime = static_cast<float>(m_sound->getPosition() / m_soundRate);
        if (audioTime - m_movieTime > 0.05f)
            m_movieTime = audioTime;
    }
    const unsigned scaled = static_cast<unsigned>(static_cast<float>(m_info.fps_numerator) * m_movieTime);
    const unsigned frameIndex = scaled / m_info.fps_denominator;
    if (frameIndex != 0 && frameIndex != m_lastFrameIndex)
        ShowDueFrame(frameIndex);
}

void CMovieEntity::ShowDueFrame(unsigned frameIndex)
{
    m_lastFrameIndex = frameIndex;
    // The movie ends one frame period after its last picture went up, so that picture is seen too.
    if (m_endOfData && m_frames.empty())
    {
        EndMovie();
        return;
    }
    if (!m_frames.empty() && m_frames.front().number <= frameIndex)
    {
        UploadFrame(m_frames.front());
        m_spareSamples.push_back(std::move(m_frames.front().samples));
        m_frames.pop_front();
    }
    FillQueue();
}

void CMovieEntity::UploadFrame(const SFrame& frame)
{
    CEngineReference oak;
    if (!oak || !m_frameTexture)
        return;
    const int pitch = oak->Texture_GetWidth(m_frameTexture, false);
    DWORD* texels = oak->Texture_Lock(m_frameTexture, false);
    if (!texels)
    {
        CGameLog::Instance()->Warning("Theora: Can't lock texture");
        return;
    }
    const unsigned width = m_info.pic_width;
    const unsigned height = m_info.pic_height;
    const DWORD* sample = frame.samples.data();
    DWORD lastSample = ~0u; // no packed sample has a non-zero top byte
    DWORD lastColour = 0;
    for (unsigned y = 0; y < height; ++y)
    {
        DWORD* row = texels + static_cast<std::size_t>(y) * pitch;
        for (unsigned x = 0; x < width; ++x, ++sample)
        {
            if (*sample != lastSample)
            {
                lastSample = *sample;
                lastColour = YUVToARGB(lastSample);
            }
            row[x] = lastColour;
        }
    }
    oak->Texture_Unlock(m_frameTexture);
}

void CMovieEntity::Render()
{
    if (m_frameSprite)
        DrawTinted(*this, *m_frameSprite, 0xFFFFFFFF, 0xFFFFFFFF);
}

void CMovieEntity::Stop()
{
    CEntity::Stop();
    if (m_sound && m_sound->isPlaying())
    {
        m_sound->stop();
        m_soundHalted = true;
    }
}

void CMovieEntity::Go()
{
    CEntity::Go();
    // A sound that ended on its own stays ended; playing it again would start it over.
    if (m_sound && m_soundHalted)
        m_sound->play();
    m_soundHalted = false;
}

void CMovieEntity::StopMovie()
{
    if (!m_playing)
        return;
    Close();
    m_playing = false;
}

void CMovieEntity::Close()
{
    ReleaseTexture();
    if (m_sound)
        m_sound->stop();
    m_sound = nullptr;
    m_soundHalted = false;
    if (m_hasTheoraStream)
        ogg_stream_clear(&m_theoraStream);
    m_hasTheoraStream = false;
    if (m_decoder)
        th_decode_free(m_decoder);
    m_decoder = nullptr;
    th_setup_free(m_setup);
    m_setup = nullptr;
    th_comment_clear(&m_comment);
    th_comment_init(&m_comment);
    th_info_clear(&m_info);
    th_info_init(&m_info);
    if (m_syncInitialised)
        ogg_sync_clear(&m_sync);
    m_syncInitialised = false;
    for (SFrame& frame : m_frames)
        m_spareSamples.push_back(std::move(frame.samples));
    m_frames.clear();
    m_file.close();
}

} // namespace TarnFramework
