#pragma once

// Hands a broken connection to the X server to DisplayLoss instead of Xlib's default, which calls exit().

namespace platform
{

//! Installs the handler when SDL's video runs on X11; does nothing on other drivers.
void WatchXConnection();

} // namespace platform
