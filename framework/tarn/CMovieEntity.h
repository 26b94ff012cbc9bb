#pragma once

#include "framework/tarn/CEntity.h"
#include "framework/tarn/CTheoraDecoder.h"

#include "engine/OAK.h"
#include "platform/audio/OutputStream.h"
#include "platform/audio/RefCounted.h"

#include <deque>
#include <string>
#include <vector>

class oakSprite;

namespace TarnFramework
{

//! Plays the first Theora stream of an Ogg file into a texture and draws it centred on the entity's position, with
//! the entity's screen angle, scales and opacity. A separate sound file plays beside it on the audio manager's
//! device, and the movie clock is pulled forward to the sound whenever it falls behind. Decoding happens on the
//! main thread during Update, a few frames ahead of the picture shown.
class CMovieEntity : public CEntity
{
public:
    CMovieEntity();
    //! Closes a playing movie and frees the texture.
    ~CMovieEntity() override;

    //! Opens both files and starts from the first frame; ignored while a movie plays. soundFile may be empty (the
    //! movie plays silent, as it does when the sound cannot be opened or there is no audio device). A movie that
    //! cannot be played is logged and leaves the entity idle.
    void PlayMovie(const std::string& movieFile, const std::string& soundFile);
    //! Closes a playing movie; nothing is drawn afterwards.
    void StopMovie();
    bool IsPlaying() const { return m_playing; }
    //! With repeat the movie and its sound start again from the beginning when the last frame has been shown.
    void SetRepeat(bool repeat) { m_repeat = repeat; }
    bool GetRepeat() const { return m_repeat; }
    //! Most frames decoded ahead of the picture shown.
    void SetQueueLimit(unsigned limit) { m_queueLimit = limit; }
    //! Frees the sprite and the frame texture; nothing is drawn until the next PlayMovie.
    void ReleaseTexture();
    //! The texture the pictures are written into (picture width x height), 0 when there is none.
    HTEXTURE GetFrameTexture() const { return m_frameTexture; }

    void Update(float dt) override;
    void Render() override;
    //! Also halts the sound where it is.
    void Stop() override;
    //! Also plays on a sound that Stop halted.
    void Go() override;

private:
    struct SFrame
    {
        std::vector<DWORD> samples; //!< picture width x height packed samples
        unsigned number;            //!< decoding order, from 0
    };

    void OpenSound(const std::string& soundFile);
    bool CreateFrameTexture();
    //! Decodes ahead until the queue is full or the video has no further packet.
    void FillQueue();
    //! Closes the movie, and with repeat starts it again from the beginning.
    void EndMovie();
    void UploadFrame(const SFrame& frame);
    //! Uploads the oldest queued frame when it is due and decodes ahead; once every frame has been shown (one
    //! frame period after the last went up) the movie ends.
    void ShowDueFrame(unsigned frameIndex);
    void Close();

    oakSprite* m_frameSprite;                                    //!< owned; null draws nothing
    HTEXTURE m_frameTexture;                                     //!< owned; 0 when none
    platform::audio::Ref<platform::audio::OutputStream> m_sound; //!< null without a sound track
    bool m_soundHalted;                                          //!< Stop halted a playing sound, which Go plays on
    CTheoraDecoder m_decoder;                                    //!< open while the movie plays
    bool m_endOfData;                               //!< the video stream has no further packet
    int m_soundRate;                                //!< sample frames per second of the sound; 1 without sound
    bool m_playing;
    bool m_repeat;
    std::string m_movieFileName;                    //!< kept for the repeat
    std::string m_soundFileName;                    //!< kept for the repeat
    std::deque<SFrame> m_frames;                    //!< decoded ahead, oldest first
    std::vector<std::vector<DWORD>> m_spareSamples; //!< buffers of shown frames, reused by the next decodes
    unsigned m_queueLimit;
    float m_movieTime;                              //!< seconds
    unsigned m_framesDecoded;                       //!< number given to the next decoded frame
    unsigned m_lastFrameIndex;                      //!< frame index of the last upload attempt
};

} // namespace TarnFramework
