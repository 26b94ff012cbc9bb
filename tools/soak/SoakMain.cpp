#include "tools/soak/CSoakRun.h"
#include "tests/support/HeadlessProcess.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

// soak [--frames N] [--seed S] [--frame-ms MS] [--rss-every N] [--warm-up N] [--max-growth-mb MB]
//
// Plays the demo at random through the real program, headless, and prints what it played and the process's
// resident memory; the exit code is 0 when the run was clean (see CSoakRun). Under the sanitizers a fault or a
// leak ends the process with the sanitizer's report and a failing exit code.

namespace
{

void Usage()
{
    std::cerr << "usage: soak [--frames N] [--seed S] [--frame-ms MS] [--rss-every N] [--warm-up N] "
                 "[--max-growth-mb MB]\n";
}

//! Reads "--name value" pairs into options; false on anything else.
bool ParseOptions(int argc, char** argv, SSoakOptions& options)
{
    for (int i = 1; i < argc; i += 2)
    {
        if (i + 1 >= argc)
            return false;
        const std::string name = argv[i];
        char* end = nullptr;
        const double value = std::strtod(argv[i + 1], &end);
        if (end == argv[i + 1] || *end != '\0' || value < 0)
            return false;
        if (name == "--frames" && value >= 1)
            options.frames = static_cast<int>(value);
        else if (name == "--seed")
            options.seed = static_cast<std::uint32_t>(value);
        else if (name == "--frame-ms" && value >= 1)
            options.frameMs = static_cast<std::uint32_t>(value);
        else if (name == "--rss-every" && value >= 1)
            options.rssEvery = static_cast<int>(value);
        else if (name == "--warm-up")
            options.warmUp = static_cast<int>(value);
        else if (name == "--max-growth-mb")
            options.maxGrowthMb = value;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    SSoakOptions options;
    if (!ParseOptions(argc, argv, options))
    {
        Usage();
        return 2;
    }
    testing_support::PrepareHeadlessProcess();
    CSoakRun run(options);
    const bool clean = run.Run();
    run.Report(std::cout);
    return clean ? 0 : 1;
}
