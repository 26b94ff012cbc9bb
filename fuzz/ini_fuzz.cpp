#include "fuzz/support/FuzzSupport.h"

#include "platform/IniFile.h"

// An ini file read and then written: a missing key is added, an existing one replaced, the rest kept.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::WriteInput("app.ini", data, size);
    platform::IniRead(path, "Options", "Volume", "100");
    platform::IniRead(path, "", "", "");
    if (platform::IniWrite(path, "Options", "Volume", "75") &&
        platform::IniRead(path, "options", "VOLUME", "missing") != "75")
        __builtin_trap();
    return 0;
}
