#include "fuzz/support/FuzzSupport.h"

#include "src/Screens/CLoadScreen.h"

#include <cstdlib>
#include <string>

// The load screen's description ("data/Screens/LoadScreen.xml") read as the screen reads it. Element names cannot
// come from entities or character references, so every name read stands for one "<ResourceToCache" in the file.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::WriteInput("LoadScreen.xml", data, size);
    const std::vector<std::string> resources = CLoadScreen::ReadResourcesToCache(path);

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t tags = 0;
    for (std::size_t at = text.find("<ResourceToCache"); at != std::string::npos;
         at = text.find("<ResourceToCache", at + 1))
        ++tags;
    if (resources.size() > tags)
        std::abort();
    return 0;
}
