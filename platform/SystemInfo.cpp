/*
 * Gathers the machine facts the logs report from /proc/meminfo, /proc/cpuinfo, /etc/os-release,
 * uname, gethostname, std::thread and the locale environment variables. FindField and ReadNumber
 * are the shared parsers behind them. Each getter falls back to 0, empty text or "C" when its
 * source is missing or unreadable.
 */
#include "platform/SystemInfo.h"

#include "platform/TextHelpers.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace platform
{
namespace
{

// The value after "name" and the separator on the first line of file that starts with name.
bool FindField(const char* file, const std::string& name, char separator, std::string& value)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.compare(0, name.size(), name) != 0)
            continue;
        const std::size_t at = line.find(separator, name.size());
        // Only blanks may stand between the name and the separator, so "MemTotal" matches
        // "MemTotal:  16384 kB" but not "MemTotalX: 1"; such a line is skipped and the search goes
        // on.
        if (at == std::string::npos || !Trim(line.substr(name.size(), at - name.size())).empty())
            continue;
        value = Trim(line.substr(at + 1));
        return true;
    }
    return false;
}

// Leading decimal digits of text from pos on, moving pos past them; 0 when there are none.
int ReadNumber(const std::string& text, std::size_t& pos)
{
    long long number = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
    {
        // Adding stops once INT_MAX is reached, which keeps the long long from overflowing, but
        // every digit is still passed so pos ends after them all.
        if (number < INT_MAX)
            number = number * 10 + (text[pos] - '0');
        ++pos;
    }
    return number > INT_MAX ? INT_MAX : static_cast<int>(number);
}

std::uint64_t MeminfoBytes(const std::string& name)
{
    std::string value;
    if (!FindField("/proc/meminfo", name, ':', value))
        return 0;
    // strtoull reads only the leading digits ("16384 kB" gives 16384, so 16777216 bytes), and text
    // without digits gives 0.
    return std::strtoull(value.c_str(), nullptr, 10) * 1024; // the file counts in kB
}

} // namespace

MemoryStatus GetMemoryStatus()
{
    MemoryStatus status;
    status.totalBytes = MeminfoBytes("MemTotal");
    status.availableBytes = MeminfoBytes("MemAvailable");
    return status;
}

OsVersion GetOsVersion()
{
    OsVersion os;
    struct utsname names;
    if (::uname(&names) == 0)
    {
        os.name = names.sysname;
        os.release = names.release;
        std::size_t pos = 0;
        // For "6.1.0-18-amd64" this gives major 6, minor 1 and build 0, stopping at the '-'.
        os.major = ReadNumber(os.release, pos);
        if (pos < os.release.size() && os.release[pos] == '.')
            os.minor = ReadNumber(os.release, ++pos);
        if (pos < os.release.size() && os.release[pos] == '.')
            os.build = ReadNumber(os.release, ++pos);
    }
    std::string pretty;
    if (FindField("/etc/os-release", "PRETTY_NAME", '=', pretty) && !pretty.empty())
    {
        // One pair of enclosing double quotes is dropped, as os-release values may be quoted.
        if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
            pretty = pretty.substr(1, pretty.size() - 2);
        os.name = pretty;
    }
    return os;
}

std::string GetHostName()
{
    char name[256] = {};
    // One byte is held back, so the name stays zero-terminated even when it is cut short.
    if (::gethostname(name, sizeof(name) - 1) != 0)
        return std::string();
    return name;
}

std::string GetUserLocale()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

std::string GetCpuName()
{
    std::string name;
    FindField("/proc/cpuinfo", "model name", ':', name);
    return name;
}

int GetCpuMhz()
{
    std::string mhz;
    if (!FindField("/proc/cpuinfo", "cpu MHz", ':', mhz))
        return 0;
    std::size_t pos = 0;
    return ReadNumber(mhz, pos);
}

int GetCpuCount()
{
    const unsigned count = std::thread::hardware_concurrency();
    // hardware_concurrency answers 0 when it cannot tell, and that is reported as 1.
    return count == 0 ? 1 : static_cast<int>(count);
}

} // namespace platform
