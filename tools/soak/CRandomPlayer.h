#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

//! A point of the back buffer (1024 x 768).
struct SPoint
{
    int x = 0;
    int y = 0;
};

//! A player who plays at random and never tires: mouse moves, clicks, drags and keys, chosen by a seeded generator
//! so that a seed always gives the same play. Each choice is a gesture of one or more frames (a click presses in
//! one frame and releases in the next; a drag glides over several); the player hands out one frame's messages at
//! a time. Clicks weigh most, and a good share of them go to the places the game offers on the current screen
//! (its buttons, fields and objects), so the player gets from screen to screen; keys are Escape, Enter, Space,
//! Backspace, P, Alt+Enter and letters, typed in bursts as a name is.
class CRandomPlayer
{
public:
    explicit CRandomPlayer(std::uint32_t seed);

    //! The messages of the next frame (often none). places lists the points worth clicking on the current screen;
    //! it is called only when the player starts a gesture that aims at one. screen is the current screen's name.
    std::vector<platform::Message> NextFrame(const std::string& screen,
                                             const std::function<std::vector<SPoint>()>& places);

private:
    using Batch = std::vector<platform::Message>;

    void PlanGesture(const std::string& screen, const std::function<std::vector<SPoint>()>& places);
    void Wait();
    void Glide(SPoint to);
    void Click(SPoint at, int button);
    void Drag(SPoint from, SPoint to);
    void PressKey();
    void TypeName();

    SPoint AnyPoint();
    //! One of places, a few pixels off; any point when there is none.
    SPoint Place(const std::vector<SPoint>& places);
    int Between(int low, int high); //!< uniform in [low, high]
    bool Chance(int percent);

    std::mt19937 m_random;
    std::deque<Batch> m_gesture; //!< the frames of the gesture under way, front first
    SPoint m_mouse{512, 384};
};
