#pragma once

// SIGHUP (the terminal closed, the user logged out), SIGINT and SIGTERM ask the game to close. SIGHUP would end
// the program on the spot, without the saving that a close does, and SDL turns the other two into SDL_QUIT only
// when its events are pumped, which a game that hangs no longer does. Caught here, each becomes a close request
// for the messages and, at once, for a running script (platform/CloseRequestListener.h) and the exit watchdog.

namespace platform
{

//! From now on the three signals are caught, each unless it was set aside: as a shell does with SIGINT and SIGTERM
//! for a job it starts in the background, and nohup with SIGHUP. A close signal caught also closes a message box
//! that shows (platform/sdl/MessageBoxChild.h).
void CatchCloseSignals();

//! The signals caught take their default action again. Safe in a forked child.
void UncatchCloseSignals();

//! True once for each close signal caught since the last call.
bool TakeCloseSignal();

//! True while a close signal caught waits to be taken.
bool HasCloseSignal();

} // namespace platform
