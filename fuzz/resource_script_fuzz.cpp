#include "fuzz/support/FuzzSupport.h"

#include "engine/oakResourceManager.h"

// A resource script parsed into a resource manager's descriptor lists; nothing is loaded. An "Include" may name
// the script itself or any other file of the input folder.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Engine();
    const std::string path = fuzz::WriteInput("main.res", data, size);
    oakResourceManager manager(path.c_str());
    manager.GetSprite("sprite");
    manager.GetFont("font");
    return 0;
}
