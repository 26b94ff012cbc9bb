#pragma once

#include <string>

// Extras the game's scripts offer for the user's desktop: one of the game's pictures as the wallpaper, the game's
// screen saver, and a copy of one of the game's files in the user's documents folder. Names are relative to the
// executable's folder and joined to it as they are. Nothing is reported back to the script; failures are logged.
//
// This platform has no portable way to change the wallpaper or the screen saver: the choice is checked and kept
// in the registry stand-in (CRegistryStore) under "Control Panel\\Desktop", where the Windows desktop keeps it, and
// the log says that the desktop itself is left as it is.

//! The folder of the executable, ending with "/".
std::string GetModuleFolder();

//! The suffix of the wallpaper bitmap that fits a screen of width x height pixels: "-800x600.bmp",
//! "-1024x768.bmp" or "-1280x960.bmp" for a 4:3 screen narrower than, as wide as or wider than 1024, and
//! "-1280x800.bmp" for any other shape.
std::string ChooseWallpaperSuffix(int width, int height);

//! Chooses the bitmap module folder + name + suffix for the primary screen's size and, when it exists, keeps it as
//! the value "Wallpaper".
void SetSystemWallpaper(const std::string& name);

//! Keeps module folder + name, when that file exists, as the screen saver: the value "SCRNSAVE.EXE".
void SetSystemScreenSaver(const std::string& name);

//! Copies module folder + resource into the user's documents folder as fileName, replacing a file of that name
//! (the old file stays whole if the copy fails). The documents folder is not created, and fileName must be a plain
//! file name: a name with a folder in it, "." or ".." is refused.
void SaveResourceIntoMyDocumetsFolder(const std::string& resource, const std::string& fileName);
