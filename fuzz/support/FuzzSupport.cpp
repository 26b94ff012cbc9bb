/*
 * Starts one engine per process on the fake platform, with a device factory that remembers the
 * recording device it makes, so that its draw and state records can be cleared between inputs.
 * Inputs are written into a folder named after the process id, which is created on first use and
 * removed at exit.
 */
#include "fuzz/support/FuzzSupport.h"

#include "platform/GraphicsDevice.h"
#include "platform/Platform.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/RecordingGraphicsDevice.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace fuzz
{
namespace
{
// The factory sets this when the engine makes its device; it stays null until then, which
// ClearDeviceRecords checks.
testing_support::RecordingGraphicsDevice* s_device = nullptr; //!< owned by the engine

void RemoveInputFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(InputFolder(), ignored);
}

OAK* StartEngine()
{
    static testing_support::FakePlatform platform;
    platform::SetPlatform(&platform);
    platform::SetGraphicsDeviceFactory(
        []
        {
            auto device = std::make_unique<testing_support::RecordingGraphicsDevice>();
            s_device = device.get();
            return device;
        });
    OAK* oak = oakCreate(OAK_VERSION);
    oak->System_SetState(OAK_LOGFILE, "/dev/null");
    oak->System_SetState(OAK_USESOUND, false);
    oak->System_SetState(OAK_WINDOWED, true);
    // A failed start aborts the process, because every caller of Engine() expects a running
    // engine.
    if (!oak->System_Initiate())
    {
        std::fprintf(stderr, "fuzz: the engine did not start: %s\n", oak->System_GetErrorMessage());
        std::abort();
    }
    return oak;
}
} // namespace

OAK* Engine()
{
    // A function-local static, so StartEngine runs once, on the first call, and every later call
    // gets the same pointer.
    static OAK* const oak = StartEngine();
    return oak;
}

void ClearDeviceRecords()
{
    if (s_device)
    {
        s_device->draws.clear();
        s_device->states.clear();
    }
}

const std::string& InputFolder()
{
    // Left to leak on purpose: the folder is removed at exit, after static objects are gone. Memory-backed
    // /dev/shm keeps the many small writes cheap.
    static const std::string* const folder = []
    {
        const char* tmp = std::getenv("TMPDIR");
        // TMPDIR is used when it is set and non-empty, then /dev/shm if it exists, else /tmp; with
        // TMPDIR unset and /dev/shm present, process 42 gets /dev/shm/oak_fuzz_42/.
        const std::filesystem::path base = tmp && *tmp                                   ? tmp
                                           : std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                                        : "/tmp";
        const std::filesystem::path path = base / ("oak_fuzz_" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(path);
        auto* name = new std::string(path.string() + "/");
        std::atexit(&RemoveInputFolder);
        return name;
    }();
    return *folder;
}

std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = InputFolder() + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Truncating means a shorter input leaves no bytes of a longer earlier one; the stream is
    // closed when the function returns, so the file is complete before the caller reads it.
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace fuzz
