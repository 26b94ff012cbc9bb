#pragma once

// What every program that runs the game headless sets up first (the test programs, the soak): SDL's offscreen
// video and dummy audio drivers, Mesa's software driver kept loaded, and the sanitizers' leak suppressions for
// the system's graphics and audio libraries, which come with this file's object.

namespace testing_support
{

//! Call at the start of main, before SDL starts.
void PrepareHeadlessProcess();

} // namespace testing_support
