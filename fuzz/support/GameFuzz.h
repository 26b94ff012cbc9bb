#pragma once

#include <cstddef>
#include <cstdint>

// What the fuzz targets that drive the whole game share. The game runs as the program runs it (its start-up
// script, its screens, the real data folder), but on the fake platform and a graphics device that only records,
// and the frames are stepped here at a fixed time: the engine's own loop, with its window and input, is not run.
//
// A target's driver script defines "FuzzOps", a list of calls, each function(a, b, x, y) with two names and two
// numbers; "FuzzNames", the names the game knows; "FuzzOpen()", which sets up what an input starts from; and
// "FuzzUseAllKept()", which uses once more what the calls kept, after everything is gone. An input is a list of
// calls. Each call is an operation byte, two names and two numbers:
//   operation: byte b < 0xE0: the call b modulo the number of calls; b >= 0xE0: (b - 0xE0) % 25 + 1 frames.
//   name:   byte b < 200: a name the game knows, chosen by b;
//           200 <= b < 250: the next byte's count of raw bytes; b >= 250: 70,000 copies of the next byte.
//   number: byte b < 24: a special value (0, -0, 1, -1, 0.5, NaN, infinities, the ends of float, int and double,
//           a denormal, ...); 24 <= b < 255: b - 128; 255: the next eight bytes as a double.
// Every screen is destroyed after each input, so each input starts from the same game.

namespace fuzz
{

//! Runs one input through the game. The first call starts the game for the process, lets a player play and runs
//! driver (a script, see above); later calls keep that game and ignore driver.
int RunGameInput(const char* driver, const std::uint8_t* data, std::size_t size);

} // namespace fuzz
