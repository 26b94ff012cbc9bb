#pragma once

#include "Synth.h"

// The game's short sounds, its two music loops and the intro movie's sound track.

Buffer Tick(double frequency);
Buffer Click(double frequency);
Buffer TitleChime();
Buffer HintShimmer();
Buffer ObjectFound();
Buffer WrongClick();
Buffer ToolPickUp();
Buffer MusicBoxMelody();
Buffer LevelComplete();
Buffer IntroTrack(float seconds);
Buffer MenuTheme();
Buffer LevelTheme();
