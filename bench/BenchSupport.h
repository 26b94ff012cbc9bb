#pragma once

#include "engine/OAK.h"

#include <vector>

namespace platform
{
class GraphicsDevice;
}

// What every benchmark shares: a headless set-up, allocation counting and the median frame.

//! Runs without a display or sound card and keeps llvmpipe's per-frame memory instead of returning it to the
//! system after every frame.
void PrepareHeadlessRun();

//! Counts the operator new calls of the calling thread while on; the software rasterizer's own threads allocate
//! as they please.
void SetCountingAllocations(bool on);
void ResetAllocationCount();
long AllocationCount();

double MedianOf(std::vector<double> values);

//! Starts the engine windowed at width x height on the OpenGL device, logging to "<name>.log" in the temporary
//! folder. Null, with the reason on stderr, when it cannot start; device then is undefined.
OAK* StartBenchEngine(const char* name, int width, int height, platform::GraphicsDevice*& device);
