#pragma once

//! The program: from the executable's folder (which holds "app.ini" and "data" and becomes the working folder) it
//! checks the display, builds the application, runs its start-up and its loop, and ends it. Returns the exit code:
//! 0 after a normal exit, 1 when the display cannot show the game or the start-up fails. Each close request starts
//! the exit watchdog (platform/ExitWatchdog.h), which ends a process whose exit hangs with exit code 1.
int GameMain();
