#pragma once

#include "tools/soak/CRandomPlayer.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support
{
class GameDriver;
}

struct SSoakOptions
{
    int frames = 20000;
    std::uint32_t seed = 1;
    std::uint32_t frameMs = 20;
    int rssEvery = 1000;  //!< frames between two readings of the resident memory
    int warmUp = 5000;    //!< frames after which the resident memory must stay flat
    //! Allowed growth of the resident memory after the warm-up; 0: not checked. Under AddressSanitizer the
    //! resident memory is mostly the sanitizer's own (its quarantine of freed blocks), so it is not checked there.
    double maxGrowthMb = kDefaultMaxGrowthMb;

    // The steps a sound run takes after the warm-up: the allocator's arenas grow in steps of about 4 MB, and a
    // second start of the program in the same process settles about 10 MB of heap higher (docs/reliability.md).
    // A leak of about 2 KB a frame, or of a level's pictures on every visit, grows by more over a run's half.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr double kDefaultMaxGrowthMb = 0;
#else
    static constexpr double kDefaultMaxGrowthMb = 16;
#endif
};

//! The demo played by a CRandomPlayer for a number of frames through the real program (headless, see
//! tests/support/GameDriver.h). When the player leaves the game (the menu's Exit), the program starts again, as
//! a player would start it, until every frame has run. The run notes what was played (the screens, the levels,
//! the objects found and tools taken), the program's ends, the script errors in its log, and the process's
//! resident memory at regular intervals.
class CSoakRun
{
public:
    explicit CSoakRun(const SSoakOptions& options);

    //! Plays every frame; false when the program failed (did not start, ended with an error, wrote a script error
    //! to its log, did not close) or the memory grew beyond the options' limit after the warm-up.
    bool Run();
    void Report(std::ostream& out) const;

private:
    struct SScreenStats
    {
        int frames = 0;
        int visits = 0;
        int longestStay = 0; //!< frames of the longest visit
    };
    struct SLevelStats
    {
        int objectsFound = 0;
        int toolsTaken = 0;
        int completed = 0; //!< visits that ended with every task done
    };
    //! What one frame showed.
    struct SView
    {
        std::string screen;
        bool level = false;
        int remainingObjects = 0; //!< of the level's tasks
        int tools = 0;            //!< in the level's inventory
    };
    struct SMemory
    {
        int frame = 0;
        long rssKb = 0;
        long heapKb = 0;  //!< allocated through malloc and not freed
        long scriptKb = 0; //!< the script host's heap
        int entities = 0;
    };

    //! One start of the program, played until it ends or the run's frames are done.
    void PlayOneStart();
    SView Look(testing_support::GameDriver& game);
    SMemory Measure(testing_support::GameDriver& game);
    void Note(const SView& view);
    //! The visit of the screen seen last is over.
    void EndVisit();
    //! Every point worth a click on the screen: visible buttons, text fields and game objects.
    std::vector<SPoint> Places(testing_support::GameDriver& game);
    void ReadLog(const std::string& log);
    void Fail(const std::string& why);
    //! Growth of the resident memory after the warm-up: the peak of the second half of the readings against the
    //! peak of the first half, in MB.
    double GrowthAfterWarmUp() const;

    SSoakOptions m_options;
    CRandomPlayer m_player;
    std::map<std::string, SScreenStats> m_screens;
    std::map<std::string, SLevelStats> m_levels;
    std::vector<SMemory> m_memory;
    std::vector<std::string> m_failures;
    std::vector<std::string> m_scriptErrors;
    int m_frame = 0;        //!< frames played so far, over every start
    int m_starts = 0;
    int m_exits = 0;        //!< the program ended by itself (the player chose Exit)
    int m_musicBoxOpened = 0;
    SView m_last;           //!< the frame before
    int m_stay = 0;         //!< frames on the current screen so far
};

//! The process's resident memory in KB (VmRSS of /proc/self/status); 0 when it cannot be read.
long ResidentMemoryKb();
