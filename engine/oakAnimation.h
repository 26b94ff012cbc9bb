#pragma once

#include "engine/oakSprite.h"

//! A sprite whose texture rectangle steps through equally sized frames laid out in one texture: frame 0 is the
//! sprite's rectangle, later frames follow to the right and wrap to further rows at the image's right edge.
class oakAnimation : public oakSprite
{
public:
    //! Mode bits; 0 in each means forward, no ping-pong, no loop.
    enum
    {
        ANIM_REVERSE = 1,
        ANIM_PINGPONG = 2,
        ANIM_LOOP = 4,
    };

    oakAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w, float h);
    oakAnimation(const oakAnimation& other) = default;
    oakAnimation& operator=(const oakAnimation& other) = default;

    void Play();
    void Stop() { bPlaying = false; }
    void Resume() { bPlaying = true; }
    bool IsPlaying() const { return bPlaying; }
    //! Advances by dt seconds. A frame count below 1 or a rate that is not positive shows no movement.
    void Update(float dt);

    void SetMode(int mode);
    int GetMode() const { return Mode; }
    void SetSpeed(float FPS) { fSpeed = 1.0f / FPS; }
    float GetSpeed() const { return 1.0f / fSpeed; }
    //! Shows frame n modulo the frame count.
    void SetFrame(int n);
    int GetFrame() const { return nCurFrame; }
    //! Does not change the frame shown.
    void SetFrames(int n) { nFrames = n; }
    int GetFrames() const { return nFrames; }
    void Rewind(bool toLast = false);
    //! Frame 0's rectangle and the frame size.
    void SetTextureRect(float x, float y, float w, float h);

    int orig_width; //!< image width in pixels, bounds the frame rows
    bool bPlaying;
    float fSpeed;          //!< seconds per frame
    float fSinceLastFrame; //!< seconds towards the next frame; -1 right after Play
    int Mode;              //!< ANIM_* bits
    int nDelta;            //!< +1 or -1
    int nFrames;
    int nCurFrame;

private:
    void Step();
    void RunSteps();
};
