/*
 * Plays a Theora movie into a texture and keeps an optional sound track beside it. PlayMovie opens
 * the decoder, fills a queue of decoded frames, starts the sound and creates the frame texture.
 * Each Update advances the movie clock, pulls it forward to the sound when the sound runs ahead,
 * turns the clock into a frame index and lets ShowDueFrame upload the oldest queued frame when it
 * is due. Close tears down the texture, sound, decoder and queue. It keeps the sample buffers for
 * reuse, so a repeat via EndMovie decodes into buffers that are already allocated.
 */
#include "framework/tarn/CMovieEntity.h"

#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/EntityDrawing.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "engine/oakSprite.h"
#include "platform/audio/Audio.h"

#include <algorithm>

namespace TarnFramework
{

namespace
{

// Marks that no upload has been attempted yet, so the first computed frame index always counts as
// new.
constexpr unsigned kNoFrameIndex = 0xFFFFFFFF;

} // namespace

CMovieEntity::CMovieEntity()
    : m_frameSprite(nullptr), m_frameTexture(0), m_soundHalted(false), m_endOfData(false), m_soundRate(1),
      m_playing(false), m_repeat(false), m_queueLimit(10), m_movieTime(0.0f), m_framesDecoded(0),
      m_lastFrameIndex(kNoFrameIndex)
{
}

// Close already releases the texture, but ReleaseTexture nulls what it frees, so the second call
// only matters when the movie was not playing.
CMovieEntity::~CMovieEntity()
{
    if (m_playing)
        Close();
    ReleaseTexture();
}

void CMovieEntity::PlayMovie(const std::string& movieFile, const std::string& soundFile)
{
    // A second PlayMovie while playing is ignored rather than restarting; the file names are
    // stored before Open so a later repeat reuses them.
    if (m_playing)
        return;
    m_movieFileName = movieFile;
    m_soundFileName = soundFile;
    if (!m_decoder.Open(movieFile))
        return;

    // The per-movie state is reset before FillQueue so the first decoded frame gets number 0 and
    // the queue starts empty of end-of-data.
    m_endOfData = false;
    m_movieTime = 0.0f;
    m_framesDecoded = 0;
    m_lastFrameIndex = kNoFrameIndex;
    FillQueue();

    // m_playing is set before the texture is made so a failure can go through the same Close path
    // that StopMovie uses.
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
    // Kept at least 1 because Update divides the sound position by this rate.
    m_soundRate = std::max(rate, 1);
    m_sound->setRepeat(false);
    m_sound->setVolume(audio->GetSoundVolume());
    m_sound->play();
}

bool CMovieEntity::CreateFrameTexture()
{
    // The texture holds the visible picture only: the padding of the coded frame never reaches the screen.
    const int width = static_cast<int>(m_decoder.GetWidth());
    // The hot spot uses integer halves: for a 641 x 360 picture it sits at (320, 180).
    const int height = static_cast<int>(m_decoder.GetHeight());
    // Any earlier sprite and texture are freed first, so repeated calls do not leak.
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

void CMovieEntity::FillQueue()
{
    // Stops at the queue limit or at end of data; with the default limit of 10 at most ten frames
    // wait ahead of the picture.
    while (!m_endOfData && m_frames.size() < m_queueLimit)
    {
        SFrame frame;
        // A buffer of an already shown frame is reused so the decoder can fill it without a new
        // allocation.
        if (!m_spareSamples.empty())
        {
            frame.samples.swap(m_spareSamples.back());
            m_spareSamples.pop_back();
        }
        const CTheoraDecoder::EPacket packet = m_decoder.DecodeNext(frame.samples);
        // Skipped packets return the buffer to the spares and loop again; only End sets
        // m_endOfData and so ends the loop.
        if (packet != CTheoraDecoder::EPacket::Frame)
        {
            m_spareSamples.push_back(std::move(frame.samples));
            m_endOfData = packet == CTheoraDecoder::EPacket::End;
            continue;
        }
        // Frame numbers count decoded pictures only, so skipped packets do not leave gaps in the
        // numbering.
        frame.number = m_framesDecoded++;
        m_frames.push_back(std::move(frame));
    }
}

void CMovieEntity::EndMovie()
{
    Close();
    m_playing = false;
    // The repeat goes through PlayMovie, which reopens both files and starts the sound again from
    // its beginning.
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
        // The clock is only moved when the sound is more than 0.05 s ahead: movie time 2.0 with
        // sound at 3.0 jumps to 3.0, while a picture ahead of the sound keeps its time.
        if (audioTime - m_movieTime > 0.05f)
            m_movieTime = audioTime;
    }
    // The rate fraction is applied as a float product, then truncated: at 30000/1001 fps and 1.0
    // s, scaled is 30000 and the index is 29.
    const unsigned scaled = static_cast<unsigned>(static_cast<float>(m_decoder.GetFrameRateNumerator()) * m_movieTime);
    const unsigned frameIndex = scaled / m_decoder.GetFrameRateDenominator();
    // Index 0 is never shown, so frame number 0 goes up once the index reaches 1; the same index
    // is handled only once.
    if (frameIndex != 0 && frameIndex != m_lastFrameIndex)
        ShowDueFrame(frameIndex);
}

void CMovieEntity::ShowDueFrame(unsigned frameIndex)
{
    // Recorded before the end check so the end is handled once per index.
    m_lastFrameIndex = frameIndex;
    // The movie ends one frame period after its last picture went up, so that picture is seen too.
    if (m_endOfData && m_frames.empty())
    {
        EndMovie();
        return;
    }
    // At most one queued frame is uploaded per call, and only when its number has been reached by
    // the clock.
    if (!m_frames.empty() && m_frames.front().number <= frameIndex)
    {
        UploadFrame(m_frames.front());
        // The shown frame's buffer goes to the spares before FillQueue runs, so the next decode
        // can reuse it at once.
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
    // The texture width serves as the row pitch in texels, so each picture row starts at the
    // texture row regardless of padding.
    const int pitch = oak->Texture_GetWidth(m_frameTexture, false);
    DWORD* texels = oak->Texture_Lock(m_frameTexture, false);
    if (!texels)
    {
        CGameLog::Instance()->Warning("Theora: Can't lock texture");
        return;
    }
    CTheoraDecoder::ConvertToARGB(frame.samples.data(), m_decoder.GetWidth(), m_decoder.GetHeight(), texels, pitch);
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
    // Only a sound that was actually playing is marked halted, so Go never restarts one that had
    // already finished.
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
    m_decoder.Close();
    // Queued buffers are kept as spares so a restart after EndMovie reuses their storage.
    for (SFrame& frame : m_frames)
        m_spareSamples.push_back(std::move(frame.samples));
    m_frames.clear();
}

} // namespace TarnFramework
