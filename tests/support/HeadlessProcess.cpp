#include "tests/support/HeadlessProcess.h"

#include <cstdlib>
#include <dlfcn.h>

// Leaks inside the system's graphics and audio libraries are theirs, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\n"
           "leak:libGLX\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libdbus\n"
           "leak:libfontconfig\n"
           "leak:libX11\n"
           "leak:libglapi\n";
}

// The sanitizer's record of dynamic TLS blocks (kept by intercepting __tls_get_addr) goes wrong on this C library:
// at exit, with Mesa's threads just gone, the leak check's tracer scans a bogus block and dies ("Tracer caught
// signal 11"). Dynamic TLS belongs to the libraries loaded at run time, whose leaks are suppressed anyway.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:intercept_tls_get_addr=0";
}

namespace testing_support
{

namespace
{
// Mesa's software driver leaks a few blocks per destroyed GL context and is unloaded when the last display
// closes, after which LeakSanitizer cannot name it. Keeping it loaded lets the suppressions above match.
void KeepGraphicsDriverLoaded()
{
    const char* drivers[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"};
    for (const char* driver : drivers)
        dlopen(driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
}
} // namespace

void PrepareHeadlessProcess()
{
    KeepGraphicsDriverLoaded();
    // No display and no sound card.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace testing_support
