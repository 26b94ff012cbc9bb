#pragma once

#include <string>

// The user's own folders, as the desktop's XDG conventions name them.

namespace platform
{

//! The user's documents folder, without a final "/": XDG_DOCUMENTS_DIR of the user-dirs file
//! ($XDG_CONFIG_HOME/user-dirs.dirs, by default ~/.config/user-dirs.dirs), else $HOME/Documents. Empty when HOME
//! is unset or not absolute. The folder is not created and may not exist.
std::string DocumentsFolder();

} // namespace platform
