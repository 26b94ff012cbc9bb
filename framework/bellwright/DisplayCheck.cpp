/*
 * Start-up display checks against the platform's desktop mode and mode list. CheckScreenResolution
 * refuses a portrait desktop first, then asks HasDisplayMode, and shows an error message box for
 * either failure. HasDisplayMode accepts a true-colour desktop at least as large as asked, or else
 * an exact true-colour mode from the list.
 */
#include "framework/bellwright/DisplayCheck.h"

#include "platform/Platform.h"

#include <string>

namespace
{

// A 24-bit desktop keeps its pixels in 32 bits as well.
bool IsTrueColour(const platform::DisplayMode& mode)
{
    return mode.bitsPerPixel == 32 || mode.bitsPerPixel == 24;
}

} // namespace

bool IsPortraitDesktop()
{
    const platform::DisplayMode desktop = platform::GetPlatform().DesktopMode();
    return desktop.height > desktop.width;
}

bool HasDisplayMode(int width, int height)
{
    const platform::Platform& system = platform::GetPlatform();
    const platform::DisplayMode desktop = system.DesktopMode();
    // A larger desktop is enough: a 32-bit 1920 x 1080 desktop passes a 1024 x 768 request without
    // any listed mode.
    if (IsTrueColour(desktop) && desktop.width >= width && desktop.height >= height)
        return true;
    for (const platform::DisplayMode& mode : system.DisplayModes())
    {
        if (mode.width == width && mode.height == height && IsTrueColour(mode))
            return true;
    }
    return false;
}

bool CheckScreenResolution(int width, int height)
{
    platform::Platform& system = platform::GetPlatform();
    // Portrait is tested first, so such a desktop is refused even when it is large enough.
    if (IsPortraitDesktop())
    {
        system.ShowMessageBox("Portrait Mode", "The game cannot be run in Portrait mode.",
                              platform::MessageBoxIcon::Error, platform::MessageBoxOwner::None);
        return false;
    }
    if (HasDisplayMode(width, height))
        return true;
    system.ShowMessageBox("Initialization fail.",
                          "The application requires screen resolution " + std::to_string(width) + " x " +
                              std::to_string(height) + ".",
                          platform::MessageBoxIcon::Error, platform::MessageBoxOwner::None);
    return false;
}
