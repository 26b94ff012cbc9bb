#pragma once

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
