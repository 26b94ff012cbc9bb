/*
 * Builds the plain-text lines that describe the running machine for the log's start block, each
 * read through the platform layer. Each Get...String function reads one platform figure and
 * formats it; DescribeMachine calls all six once and gathers their texts. Memory figures go
 * through FormatMemoryStatus, which turns byte counts into megabytes with one decimal.
 */
#include "framework/services/MachineDescription.h"

#include "platform/GraphicsDevice.h"
#include "platform/SystemInfo.h"

#include <charconv>

namespace
{

// Megabytes with one decimal, independent of the locale.
std::string Megabytes(std::uint64_t bytes)
{
    char buffer[64];
    // 1048576 is the number of bytes in a megabyte (2^20); 1572864 bytes give "1.5".
    const double megabytes = static_cast<double>(bytes) / 1048576.0;
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), megabytes, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string GetComputerNameString()
{
    return platform::GetHostName();
}

std::string GetOSVersionString()
{
    const platform::OsVersion os = platform::GetOsVersion();
    // Neither part readable gives "Unknown"; a name without a release is returned alone; otherwise
    // the release follows in brackets.
    if (os.name.empty() && os.release.empty())
        return "Unknown";
    if (os.release.empty())
        return os.name;
    return os.name + " (Kernel " + os.release + ")";
}

std::string GetLanguageString()
{
    return platform::GetUserLocale();
}

std::string GetProcessorString()
{
    return platform::GetCpuName() + ", ~" + ToString(platform::GetCpuMhz()) + " Mhz";
}

std::string GetVideoString()
{
    const platform::DeviceInfo device = platform::CurrentDeviceInfo();
    // With neither renderer nor vendor known, the text is empty instead of a line of blank fields.
    if (device.renderer.empty() && device.vendor.empty())
        return std::string();
    int version[4];
    // The driver version text is turned into four numbers, printed below joined by dots.
    platform::DriverVersionNumbers(device.version, version);
    return device.renderer + ", D3D Driver: " + device.vendor + ", Version: " + ToString(version[0]) + "." +
           ToString(version[1]) + "." + ToString(version[2]) + "." + ToString(version[3]) +
           ", MaxSimultaneousTextures: " + ToString(device.textureStages);
}

std::string GetMemoryStatusString()
{
    // The platform layer reports no page-file figures on Linux; the virtual figures repeat the physical ones.
    const platform::MemoryStatus memory = platform::GetMemoryStatus();
    return FormatMemoryStatus(memory.totalBytes, memory.availableBytes, memory.totalBytes, memory.availableBytes);
}

std::string FormatMemoryStatus(std::uint64_t physicalBytes, std::uint64_t physicalAvailableBytes,
                               std::uint64_t virtualBytes, std::uint64_t virtualAvailableBytes)
{
    return "physical " + Megabytes(physicalBytes) + " mb (available " + Megabytes(physicalAvailableBytes) +
           " mb), virtual " + Megabytes(virtualBytes) + " mb (available " + Megabytes(virtualAvailableBytes) + " mb)";
}

SMachineDescription DescribeMachine()
{
    SMachineDescription description;
    description.computerName = GetComputerNameString();
    description.os = GetOSVersionString();
    description.language = GetLanguageString();
    description.processor = GetProcessorString();
    description.video = GetVideoString();
    description.memory = GetMemoryStatusString();
    return description;
}
