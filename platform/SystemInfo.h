#pragma once

#include <cstdint>
#include <string>

// What the logs say about the machine.

namespace platform
{

struct MemoryStatus
{
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0;
};

struct OsVersion
{
    std::string name;    //!< e.g. "Debian GNU/Linux 12 (bookworm)" from os-release, else uname's system name
    std::string release; //!< kernel release from uname, e.g. "6.1.0-18-amd64"
    int major = 0;       //!< kernel version numbers
    int minor = 0;
    int build = 0;
};

MemoryStatus GetMemoryStatus();
OsVersion GetOsVersion();
std::string GetHostName();
std::string GetUserLocale(); //!< e.g. "en_US.UTF-8", "C" when unset
std::string GetCpuName();    //!< model name from /proc/cpuinfo, empty when unknown
int GetCpuMhz();             //!< 0 when unknown
int GetCpuCount();

} // namespace platform
