#include "engine/oakAnimation.h"

#include <algorithm>
#include <cmath>

namespace
{
enum class EndAction
{
    Step,
    Stop,
    Reverse
};

// What a mode does when the next frame would run past the last frame (atEnd) or before the first one.
EndAction ActionFor(int mode, bool atEnd)
{
    switch (mode)
    {
    case 0:
        return atEnd ? EndAction::Stop : EndAction::Step;
    case 1:
        return atEnd ? EndAction::Step : EndAction::Stop;
    case 2:
        return atEnd ? EndAction::Reverse : EndAction::Stop;
    case 3:
        return atEnd ? EndAction::Stop : EndAction::Reverse;
    case 6:
    case 7:
        return EndAction::Reverse;
    default:
        return EndAction::Step;
    }
}
} // namespace

oakAnimation::oakAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w, float h)
    : oakSprite(tex, x, y, w, h), orig_width(oak->Texture_GetWidth(tex, true)), bPlaying(false), fSpeed(1.0f / FPS),
      fSinceLastFrame(-1.0f), Mode(ANIM_LOOP), nDelta(1), nFrames(nframes), nCurFrame(0)
{
    SetFrame(0);
}

void oakAnimation::Play()
{
    fSinceLastFrame = -1.0f;
    bPlaying = true;
    Rewind((Mode & ANIM_REVERSE) != 0);
    nDelta = (Mode & ANIM_REVERSE) ? -1 : 1;
}

void oakAnimation::SetMode(int mode)
{
    Mode = mode;
    nDelta = (Mode & ANIM_REVERSE) ? -1 : 1;
    Rewind((Mode & ANIM_REVERSE) != 0);
}

void oakAnimation::Rewind(bool toLast)
{
    SetFrame(toLast ? nFrames - 1 : 0);
}

void oakAnimation::SetTextureRect(float x, float y, float w, float h)
{
    oakSprite::SetTextureRect(x, y, w, h, true);
    SetFrame(nCurFrame);
}

void oakAnimation::SetFrame(int n)
{
    // Without frames there is only frame 0's rectangle to show.
    n = nFrames > 0 ? n % nFrames : 0;
    if (n < 0)
        n += nFrames;
    nCurFrame = n;

    float fx = n * width + tx;
    float fy = ty;
    const int frameWidth = static_cast<int>(width);
    const int cols = frameWidth > 0 ? orig_width / frameWidth : 0;
    // With no image width to wrap at (no texture, or frames wider than the image) frames stay on one row.
    if (cols > 0 && fx > orig_width - width)
    {
        const int m = n - static_cast<int>(orig_width - tx) / frameWidth;
        fx = static_cast<float>(m % cols) * width;
        fy = ty + static_cast<float>(m / cols + 1) * height;
    }
    SetTextureCoords(fx, fy, width, height);
}

void oakAnimation::Step()
{
    const int next = nCurFrame + nDelta;
    EndAction action = EndAction::Step;
    if (next == nFrames)
        action = ActionFor(Mode, true);
    else if (next < 0)
        action = ActionFor(Mode, false);

    if (action == EndAction::Stop)
    {
        bPlaying = false;
        return;
    }
    if (action == EndAction::Reverse)
        nDelta = -nDelta;
    if (bPlaying)
        SetFrame(nCurFrame + nDelta);
}

void oakAnimation::Update(float dt)
{
    if (!bPlaying)
        return;
    if (fSinceLastFrame == -1.0f)
        fSinceLastFrame = 0.0f;
    else
        fSinceLastFrame += dt;

    // Without frames or a positive finite rate nothing moves, and no time piles up for later.
    if (nFrames < 1 || !(fSpeed > 0.0f) || !std::isfinite(fSpeed) || !std::isfinite(fSinceLastFrame))
    {
        fSinceLastFrame = 0.0f;
        return;
    }
    RunSteps();
}

void oakAnimation::RunSteps()
{
    // Within a few cycles every mode has either stopped or repeats with a period of one cycle, so a huge time
    // step runs only as many steps as it takes to reach the same frame and direction.
    const int cycle = (Mode >= 0 && Mode <= 7 && (Mode & ANIM_PINGPONG)) ? 2 * std::max(nFrames - 1, 1) : nFrames;
    const double settled = 2.0 * nFrames;
    const double steps = std::floor(static_cast<double>(fSinceLastFrame) / fSpeed);
    if (steps > settled + cycle)
    {
        const double count = settled + std::fmod(steps - settled, static_cast<double>(cycle));
        fSinceLastFrame = std::fmod(fSinceLastFrame, fSpeed);
        for (double i = 0; i < count && bPlaying; ++i)
            Step();
        return;
    }
    while (fSinceLastFrame >= fSpeed)
    {
        fSinceLastFrame -= fSpeed;
        if (bPlaying)
            Step();
    }
}
