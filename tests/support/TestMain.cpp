#include <gtest/gtest.h>

#include <cstdlib>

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

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1";
}

int main(int argc, char** argv)
{
    // Tests run without a display or a sound card.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
