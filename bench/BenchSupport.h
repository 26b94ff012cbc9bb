#pragma once

#include "engine/OAK.h"
#include "platform/GraphicsDevice.h"

#include <chrono>
#include <vector>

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

//! Milliseconds of one whole frame: scene begin, clear, draw(), scene end, and waiting for the device to finish
//! (the offscreen driver does not wait for the frame on its own).
template <typename Draw> double TimeFrame(OAK* oak, platform::GraphicsDevice* device, const Draw& draw)
{
    const auto start = std::chrono::steady_clock::now();
    oak->Gfx_BeginScene();
    oak->Gfx_Clear(0xFF203040);
    draw();
    oak->Gfx_EndScene();
    device->Finish();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}
