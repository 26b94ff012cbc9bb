#pragma once

// Whether the desktop can show the game, asked once at start before anything else is built. The game runs
// full screen as a scaled desktop window, so any desktop of at least the game's size will do; 24-bit desktops
// count as 32-bit ones.

//! False, after a message box that says why, on a portrait desktop or one that cannot show width x height at
//! 32 bits per pixel.
bool CheckScreenResolution(int width, int height);

//! The display offers width x height at 32 bits per pixel, or its desktop is at least that large.
bool HasDisplayMode(int width, int height);

//! The desktop is taller than wide.
bool IsPortraitDesktop();
