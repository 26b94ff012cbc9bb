// Cost of the script host's coroutine library against a plain Lua state.
//
// Two loops of kTurns turns each: a coroutine that yields at once resumed again and again (resume/yield), and a
// generator made by coroutine.wrap called again and again (wrap generator). Each runs in three states: a plain
// luaL_newstate with luaL_openlibs; the game's state (the same, with CScriptCallWatch::WatchEveryCoroutine, as
// the script host opens it) outside a watched call; and the game's state inside one, a CScriptCallWatch around
// the loop (the count hook on, the watch carried to the coroutine, the look for a Close). A fourth state, the plain
// one with a count hook that does nothing, every kInstructionsPerLook instructions, shows what counting alone costs
// every instruction, which a watched call pays whatever it runs. The repetitions of all
// cases run interleaved in random order, so load on the machine hits them alike; the table at the end gives the
// median and the least processor time per turn of each game case as ratios to the plain state's, and of the
// watched call to the counting plain state (on a loaded machine the least is the steadier figure).
//
// Usage: script_bench [Google Benchmark flags]   (default: 41 repetitions of 0.05 s, interleaved, aggregates only)

#include "framework/services/CScriptCallWatch.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Bellwright::CScriptCallWatch;

constexpr int kTurns = 1000;

// Each chunk returns the loop: a function of the number of turns.
const char* const kResumeYield = "local co = coroutine.create(function() while true do coroutine.yield() end end)\n"
                                 "local resume = coroutine.resume\n"
                                 "return function(n) for i = 1, n do resume(co) end end";
const char* const kWrapGenerator =
    "local numbers = coroutine.wrap(function() local i = 0 while true do i = i + 1 coroutine.yield(i) end end)\n"
    "return function(n) for i = 1, n do numbers() end end";

enum class Side
{
    Plain,
    GameOutsideACall,
    GameInsideACall,
    PlainCounting,
};

const char* const kSideNames[] = {"plain", "game_outside_a_call", "game_inside_a_call", "plain_counting"};

void CountNothing(lua_State*, lua_Debug*) {}

class ScriptLoop
{
public:
    ScriptLoop(const char* chunk, Side side) : m_state(luaL_newstate(), &lua_close), m_side(side)
    {
        lua_State* L = m_state.get();
        luaL_openlibs(L);
        if (side == Side::GameOutsideACall || side == Side::GameInsideACall)
            CScriptCallWatch::WatchEveryCoroutine(L);
        // Coroutines take the hook of the coroutine that makes them.
        if (side == Side::PlainCounting)
            lua_sethook(L, &CountNothing, LUA_MASKCOUNT, CScriptCallWatch::kInstructionsPerLook);
        if (luaL_dostring(L, chunk) != 0)
            std::fprintf(stderr, "script_bench: %s\n", lua_tostring(L, -1));
    }

    void Run(int turns)
    {
        lua_State* L = m_state.get();
        lua_pushvalue(L, -1);
        lua_pushinteger(L, turns);
        if (m_side == Side::GameInsideACall)
        {
            const CScriptCallWatch watch(L);
            lua_call(L, 1, 0);
        }
        else
        {
            lua_call(L, 1, 0);
        }
    }

private:
    std::unique_ptr<lua_State, decltype(&lua_close)> m_state;
    Side m_side;
};

double Least(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

void Register(const char* loopName, const char* chunk)
{
    for (Side side : {Side::Plain, Side::GameOutsideACall, Side::GameInsideACall, Side::PlainCounting})
    {
        const std::string name = std::string(loopName) + "/" + kSideNames[static_cast<int>(side)];
        benchmark::RegisterBenchmark(name.c_str(),
                                     [chunk, side](benchmark::State& state)
                                     {
                                         ScriptLoop loop(chunk, side);
                                         for (auto _ : state)
                                             loop.Run(kTurns);
                                         state.SetItemsProcessed(state.iterations() * kTurns);
                                     })
            ->ComputeStatistics("min", &Least);
    }
}

// The console's report, and at the end each game case's median and least time as ratios to the plain state's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Aggregate)
                m_cpuTimes[run.aggregate_name][run.run_name.str()] = run.GetAdjustedCPUTime();
        }
    }

    void PrintRatios() const
    {
        std::printf("\nProcessor time per turn as a ratio (median, least):\n");
        std::printf("%-16s %28s %28s %28s\n", "loop", "outside a call / plain", "inside a call / plain",
                    "inside / plain counting");
        const int ratios[][2] = {{1, 0}, {2, 0}, {2, 3}};
        for (const char* loop : {"resume_yield", "wrap_generator"})
        {
            std::printf("%-16s", loop);
            for (const auto& ratio : ratios)
            {
                std::printf(" %19.3f, %6.3f", Ratio("median", loop, ratio[0], ratio[1]),
                            Ratio("min", loop, ratio[0], ratio[1]));
            }
            std::printf("\n");
        }
    }

private:
    double Ratio(const std::string& statistic, const std::string& loop, int side, int base) const
    {
        const auto times = m_cpuTimes.find(statistic);
        if (times == m_cpuTimes.end())
            return 0;
        const auto measured = times->second.find(loop + "/" + kSideNames[side]);
        const auto against = times->second.find(loop + "/" + kSideNames[base]);
        if (measured == times->second.end() || against == times->second.end() || against->second <= 0)
            return 0;
        return measured->second / against->second;
    }

    //! By statistic, then by case.
    std::map<std::string, std::map<std::string, double>> m_cpuTimes;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments{argv[0], "--benchmark_repetitions=41", "--benchmark_min_time=0.05",
                                       "--benchmark_enable_random_interleaving=true",
                                       "--benchmark_report_aggregates_only=true"};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    int count = static_cast<int>(pointers.size());
    benchmark::Initialize(&count, pointers.data());
    Register("resume_yield", kResumeYield);
    Register("wrap_generator", kWrapGenerator);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
