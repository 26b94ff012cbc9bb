#pragma once

#include <string>

// Ini files with Windows private-profile semantics: section and key names compared without letter case,
// defaults for missing keys, writes that keep the rest of the file. Paths go through ResolvePath.

namespace platform
{

//! The value of key in section, or def when the file, the section or the key is missing.
std::string IniRead(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& def);

//! Sets key in section (creating file, section and key as needed); false when the file cannot be written, or
//! is there but cannot be read (it is then left as it is).
bool IniWrite(const std::string& file, const std::string& section, const std::string& key, const std::string& value);

} // namespace platform
