#include "fuzz/support/FuzzSupport.h"

#include "engine/oakStringTable.h"

// A string table file read through the engine's resource loader, then looked up.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Engine();
    const std::string path = fuzz::WriteInput("english.txt", data, size);
    oakStringTable table(path.c_str());
    table.GetString("HELLO");
    table.GetString("");
    return 0;
}
