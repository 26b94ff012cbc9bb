#include "fuzz/support/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Replays saved fuzz inputs through a target's entry point without libFuzzer: every file named on the command
// line, and every file under every folder named there, in name order. A fault the inputs once found shows up
// as a sanitizer report or a crash of this program; the name of the input runs ahead of it.

// libFuzzer refuses single allocations beyond its memory limit; the replay does the same, so an input that once
// made a loader ask for gigabytes keeps failing if the fault comes back.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=2048:detect_leaks=1";
}

namespace
{
std::vector<std::filesystem::path> CollectInputs(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path arg(argv[i]);
        if (!std::filesystem::is_directory(arg))
        {
            inputs.push_back(arg);
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::filesystem::path> inputs = CollectInputs(argc, argv);
    if (inputs.empty())
    {
        std::fprintf(stderr, "replay: no inputs found\n");
        return 1;
    }
    for (const auto& path : inputs)
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
        {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 1;
        }
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::printf("replay %s (%zu bytes)\n", path.c_str(), data.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    std::printf("replay: %zu inputs ran cleanly\n", inputs.size());
    return 0;
}
