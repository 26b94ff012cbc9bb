#pragma once

#include <string>

//! True when the engine can read the resource file name, from its resource packs or from disk.
bool ResourceFileExists(const std::string& name);
