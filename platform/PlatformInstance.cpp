#include "platform/Platform.h"

#include "platform/sdl/SdlPlatform.h"

#include <memory>

namespace platform
{
namespace
{

Platform* g_installed = nullptr; // not owned

} // namespace

Platform& GetPlatform()
{
    if (g_installed)
        return *g_installed;
    // Made on first use and kept until the program ends.
    static std::unique_ptr<SdlPlatform> sdl = std::make_unique<SdlPlatform>();
    return *sdl;
}

void SetPlatform(Platform* platform)
{
    g_installed = platform;
}

} // namespace platform
