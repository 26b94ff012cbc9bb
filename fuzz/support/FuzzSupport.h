#pragma once

#include "engine/OAK.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Shared by the fuzz targets: one engine per process on a platform and graphics device that touch no window,
// and a private folder for inputs that the loaders must read from files.

namespace fuzz
{

//! The engine, started windowed on the fake platform with a recording device; its log goes to /dev/null so
//! every message is still formatted. Holds the process's reference, which is never released.
OAK* Engine();

//! Forgets what the recording device kept of earlier inputs, so memory stays flat over millions of runs.
void ClearDeviceRecords();

//! Writes data to name inside the process's own temporary folder and returns the file's absolute path.
std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size);

//! The process's own temporary folder, with a trailing "/"; removed when the process ends.
const std::string& InputFolder();

} // namespace fuzz

//! The libFuzzer entry point every target defines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
