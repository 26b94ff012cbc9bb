#pragma once

// SIGHUP (the terminal closed, the user logged out) would end the program on the spot, without the saving that
// a close does. Caught, it becomes the same close request as SIGINT and SIGTERM, which SDL turns into SDL_QUIT.

namespace platform
{

//! From now on SIGHUP is caught instead of ending the process.
void CatchHangup();

//! True once for each SIGHUP caught since the last call.
bool TakeHangup();

//! True while a SIGHUP caught waits to be taken.
bool HasHangup();

} // namespace platform
