/*
 * Plays the game again and again with a random player until a frame budget is spent or a failure
 * is recorded, then reports what it saw. Run repeats PlayOneStart, which starts a GameDriver and
 * then, each frame, Looks at the current screen, Notes its statistics, injects the player's next
 * batch and steps the game, measuring memory every rssEvery frames. After each start it closes the
 * program or counts the player's exit, ends the last visit and reads the save folder's Log.html
 * for script errors. The frame counter, statistics and memory readings run across all starts;
 * GrowthAfterWarmUp and Report read them at the end.
 */
#include "tools/soak/CSoakRun.h"

#include "src/Base/GameManager/CGameManager.h"
#include "src/Screens/CScreenEx.h"
#include "src/Screens/Level/CInventory.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "tests/support/GameDriver.h"
#include "framework/bellwright/CButtonEntity.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/bellwright/CTextEntity.h"
#include "framework/bellwright/CGUIControl.h"
#include "framework/tarn/CEngine.h"
#include "framework/tarn/CEntityManager.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include <malloc.h>

namespace
{

// The back buffer's size; places outside it are not offered to the player.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
//! Frames the program is given to close when the run is over.
constexpr int kCloseFrames = 200;

// An entity counts as shown only when it and every one of its ancestors are visible.
bool ShownWithItsParents(const TarnFramework::CEntity* entity)
{
    for (; entity; entity = entity->GetParent())
        if (!entity->IsVisible())
            return false;
    return true;
}

// True also when entity is ancestor itself.
bool Within(const TarnFramework::CEntity* entity, const TarnFramework::CEntity* ancestor)
{
    for (; entity; entity = entity->GetParent())
        if (entity == ancestor)
            return true;
    return false;
}

//! Where a click reaches entity: a control's rectangle when it has one, else its position; false for entities
//! that take no clicks. The menu's Exit is left to chance: a player who leaves starts the game again from its
//! logo, so aiming at it would keep the run in the opening screens.
bool PlaceOf(const TarnFramework::CEntity* entity, SPoint& place)
{
    if (entity->GetName() == "Exit")
        return false;
    // Buttons and game objects are aimed at through their screen position.
    if (dynamic_cast<const Bellwright::CButtonEntity*>(entity) || dynamic_cast<const CGameObject*>(entity))
    {
        place = {static_cast<int>(entity->GetScrX()), static_cast<int>(entity->GetScrY())};
        return true;
    }
    // Other controls (text fields, sliders, check boxes) take clicks in their rectangle.
    const auto* control = dynamic_cast<const Bellwright::CGUIControl*>(entity);
    // Text entities and screens are controls too, but they are not offered.
    if (!control || dynamic_cast<const Bellwright::CTextEntity*>(entity) || dynamic_cast<const CScreenEx*>(entity))
        return false;
    const Bellwright::Rect rect = control->GetRect();
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    // The rectangle's centre: x 100 with width 50 gives 125.
    place = {static_cast<int>(rect.x + rect.width / 2), static_cast<int>(rect.y + rect.height / 2)};
    return true;
}

//! The lines of the log that hold text, its markup taken out.
std::vector<std::string> LogLinesWith(const std::string& log, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
    {
        // The text is looked for in the raw line, before the markup is taken out, so a match
        // inside a tag also counts.
        if (line.find(text) == std::string::npos)
            continue;
        std::string plain;
        bool inTag = false;
        for (char c : line)
        {
            // Everything from a '<' to the next '>' is dropped, so <b>Lua error</b> x becomes Lua
            // error x.
            if (c == '<' || c == '>')
                inTag = c == '<';
            else if (!inTag)
                plain += c;
        }
        lines.push_back(plain);
    }
    return lines;
}

} // namespace

long ResidentMemoryKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        // The VmRSS value is in kilobytes; stol skips the spaces after the colon and stops at the
        // unit. When the file or the line is missing, the result is 0.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// The player is made once, so one seed drives the play of every start in the run.
CSoakRun::CSoakRun(const SSoakOptions& options) : m_options(options), m_player(options.seed) {}

bool CSoakRun::Run()
{
    // The first failure ends the run after the start in which it was recorded.
    while (m_frame < m_options.frames && m_failures.empty())
        PlayOneStart();
    // A limit of 0 or less turns the memory check off.
    if (m_options.maxGrowthMb > 0 && GrowthAfterWarmUp() > m_options.maxGrowthMb)
    {
        std::ostringstream why;
        why << "the resident memory grew by " << std::fixed << std::setprecision(1) << GrowthAfterWarmUp()
            << " MB after the warm-up (limit " << m_options.maxGrowthMb << " MB)";
        Fail(why.str());
    }
    return m_failures.empty();
}

void CSoakRun::PlayOneStart()
{
    testing_support::SGameRunOptions runOptions;
    runOptions.frameMs = m_options.frameMs;
    // A desktop larger than the game's window, so that Alt+Enter switches both ways.
    runOptions.desktop = {1920, 1080, 32};
    // A fresh driver for each start, which lives until this function returns.
    testing_support::GameDriver game(runOptions);
    ++m_starts;
    if (!game.Start())
    {
        Fail("the program did not start (exit code " + std::to_string(game.ExitCode()) + ")");
        return;
    }
    bool running = true;
    while (running && m_frame < m_options.frames)
    {
        const SView view = Look(game);
        Note(view);
        // The lambda defers Places, which walks every entity on the game thread, to the gestures
        // that aim at a place.
        std::vector<platform::Message> batch = m_player.NextFrame(view.screen, [&] { return Places(game); });
        if (!batch.empty())
            game.Inject(std::move(batch));
        // Step is false once the program has ended, as when the player leaves it; m_frame counts
        // frames over all starts.
        running = game.Step();
        ++m_frame;
        // rssEvery must be positive. With a value of 500, readings fall at frames 500, 1000 and so
        // on, whichever start they belong to.
        if (m_frame % m_options.rssEvery == 0)
        {
            m_memory.push_back(Measure(game));
            std::cerr << "frame " << m_frame << ": resident memory " << m_memory.back().rssKb / 1024 << " MB"
                      << std::endl;
        }
    }
    // Still running means the frame budget ran out: the program is given kCloseFrames frames to
    // close and must exit with 0.
    if (running)
    {
        const int exitCode = game.Close(kCloseFrames);
        if (exitCode != 0)
            Fail("the program did not close cleanly (exit code " + std::to_string(exitCode) + ")");
    }
    else
    {
        // The program ended by itself, which is counted as the player leaving it; any exit code
        // but 0 is a failure.
        ++m_exits;
        if (game.ExitCode() != 0)
            Fail("the program ended with exit code " + std::to_string(game.ExitCode()) + " at frame " +
                 std::to_string(m_frame));
    }
    // Closes the last visit, so a level left with no objects remaining counts as played to the
    // end, and the next start's first screen counts as a new visit.
    EndVisit();
    // The log is read once per start, after the program has stopped.
    ReadLog(game.ReadSaveFile("Log.html"));
}

CSoakRun::SView CSoakRun::Look(testing_support::GameDriver& game)
{
    SView view;
    // The game's state is read inside OnGameThread; the view keeps its defaults when no screen is
    // current or the screen is not a level.
    game.OnGameThread(
        [&view]
        {
            CScreenEx* screen = Bellwright::CSingleton<CGameManager>::Instance()->GetCurrentScreen();
            if (!screen)
                return;
            view.screen = screen->GetName();
            const CLevelScreen* level = dynamic_cast<const CLevelScreen*>(screen);
            if (!level)
                return;
            view.level = true;
            // Objects still to be found, summed over all of the level's tasks.
            for (const CTask& task : level->GetTasks())
                view.remainingObjects += static_cast<int>(task.GetNumberOfObjects());
            view.tools = static_cast<int>(level->GetInventory()->GetNTools());
        });
    return view;
}

CSoakRun::SMemory CSoakRun::Measure(testing_support::GameDriver& game)
{
    SMemory reading;
    reading.frame = m_frame;
    reading.rssKb = ResidentMemoryKb();
    // mallinfo2's uordblks is the number of bytes the allocator has handed out and not got back.
    reading.heapKb = static_cast<long>(mallinfo2().uordblks / 1024);
    // Once the game has ended, only the process readings are taken; the script heap and the entity
    // count keep their defaults.
    if (game.HasEnded())
        return reading;
    // collectgarbage('count') gives kilobytes with a fraction, and atol keeps the whole part, so
    // 812.75 becomes 812.
    reading.scriptKb = std::atol(game.EvalLua("collectgarbage('count')").c_str());
    game.OnGameThread(
        [&reading]
        {
            reading.entities =
                static_cast<int>(TarnFramework::CEngine::GetInstance()->GetEntityManager()->GetEntities().size());
        });
    return reading;
}

void CSoakRun::Note(const SView& view)
{
    // Between two screens a frame may have none current; it belongs to neither.
    if (view.screen.empty())
        return;
    // A frame without a screen returns before m_last changes, so the sequence A, none, A is a
    // single visit of A.
    const bool sameScreen = view.screen == m_last.screen && view.level == m_last.level;
    if (sameScreen && view.level)
    {
        SLevelStats& level = m_levels[view.screen];
        // Objects found are the drop in remaining objects since the last frame, and tools taken
        // are the rise in tools. Going from 5 remaining to 3 adds 2, while a rise in remaining
        // objects adds nothing.
        level.objectsFound += std::max(0, m_last.remainingObjects - view.remainingObjects);
        level.toolsTaken += std::max(0, view.tools - m_last.tools);
    }
    if (!sameScreen)
    {
        // EndVisit closes the visit being left; its reset of m_last comes after sameScreen was
        // computed, so it does not change it.
        EndVisit();
        // The way through the screens, for finding the frame of a fault again.
        std::cerr << "frame " << m_frame << ": " << view.screen << std::endl;
    }
    SScreenStats& screen = m_screens[view.screen];
    m_stay = sameScreen ? m_stay + 1 : 1;
    // Visits count arrivals only, while frames and the longest stay count every frame on the
    // screen.
    screen.visits += sameScreen ? 0 : 1;
    ++screen.frames;
    screen.longestStay = std::max(screen.longestStay, m_stay);
    // Makes the level's row exist for the report even when nothing was found or taken there.
    if (view.level)
        m_levels[view.screen];
    m_last = view;
}

void CSoakRun::EndVisit()
{
    // A level counts as played to the end when it is left with no objects remaining.
    if (m_last.level && m_last.remainingObjects == 0)
        ++m_levels[m_last.screen].completed;
    // An empty view, so the next frame counts as an arrival whichever screen it shows.
    m_last = SView();
    m_stay = 0;
}

std::vector<SPoint> CSoakRun::Places(testing_support::GameDriver& game)
{
    std::vector<SPoint> places;
    game.OnGameThread(
        [&places]
        {
            const TarnFramework::CEntityManager* entities = TarnFramework::CEngine::GetInstance()->GetEntityManager();
            // What holds the focus (a message board over a level, say) takes the clicks; the rest waits.
            const std::list<TarnFramework::CEntity*>& focus = entities->GetFocusStack();
            // The back of the focus stack is its top; while something holds the focus, only
            // entities inside it are offered.
            const TarnFramework::CEntity* top = focus.empty() ? nullptr : focus.back();
            for (const TarnFramework::CEntity* entity : entities->GetEntities())
            {
                SPoint place;
                // Null entities, hidden ones and those that take no clicks are skipped.
                if (!entity || (top && !Within(entity, top)) || !ShownWithItsParents(entity) || !PlaceOf(entity, place))
                    continue;
                if (place.x >= 0 && place.x < kWidth && place.y >= 0 && place.y < kHeight)
                    places.push_back(place);
            }
        });
    return places;
}

void CSoakRun::ReadLog(const std::string& log)
{
    // Music box openings add up over the logs of every start.
    m_musicBoxOpened += static_cast<int>(LogLinesWith(log, "The music box opens").size());
    for (const std::string& line : LogLinesWith(log, "Lua error"))
    {
        // Each script error line is kept and also recorded as a failure, so a single error ends
        // the run after this start.
        m_scriptErrors.push_back(line);
        Fail("a script error in the log: " + line);
    }
}

void CSoakRun::Fail(const std::string& why)
{
    // A failure only stops Run's loop between starts; the start under way plays on until its end.
    m_failures.push_back(why);
}

double CSoakRun::GrowthAfterWarmUp() const
{
    // Only readings taken after the warm-up count.
    std::vector<long> after;
    for (const SMemory& reading : m_memory)
        if (reading.frame > m_options.warmUp)
            after.push_back(reading.rssKb);
    // Fewer than two readings give no growth.
    if (after.size() < 2)
        return 0;
    // Compares the highest reading of the first half with the highest of the second, and an odd
    // reading falls to the second half. Readings of 1000, 3000, 2000 and 5048 KB give peaks of
    // 3000 and 5048, a growth of 2048 KB shown as 2.0 MB; memory that shrinks gives a negative
    // growth.
    const auto middle = after.begin() + static_cast<std::ptrdiff_t>(after.size() / 2);
    const long firstPeak = *std::max_element(after.begin(), middle);
    const long secondPeak = *std::max_element(middle, after.end());
    return static_cast<double>(secondPeak - firstPeak) / 1024.0;
}

void CSoakRun::Report(std::ostream& out) const
{
    // The report is Markdown: a summary line, then tables of screens, levels and memory readings,
    // then the result and each failure.
    out << "Soak: " << m_options.frames << " frames of " << m_options.frameMs << " ms, seed " << m_options.seed
        << "; the program started " << m_starts << " time(s), the player left it " << m_exits << " time(s)\n\n";
    out << "| Screen | Visits | Frames | Longest visit (frames) |\n|---|---|---|---|\n";
    for (const auto& [name, stats] : m_screens)
        out << "| " << name << " | " << stats.visits << " | " << stats.frames << " | " << stats.longestStay << " |\n";
    out << "\n| Level | Objects found | Tools taken | Played to the end |\n|---|---|---|---|\n";
    for (const auto& [name, stats] : m_levels)
        out << "| " << name << " | " << stats.objectsFound << " | " << stats.toolsTaken << " | " << stats.completed
            << " |\n";
    out << "\nThe music box opened " << m_musicBoxOpened << " time(s).\n";
    if (!m_memory.empty())
    {
        out << "\n| Frame | Resident memory (MB) | Heap in use (MB) | Script heap (KB) | Entities |\n"
               "|---|---|---|---|---|\n";
        // Resident memory and heap are shown in MB with one decimal, and the script heap in KB as
        // it was read.
        for (const SMemory& reading : m_memory)
            out << "| " << reading.frame << " | " << std::fixed << std::setprecision(1) << reading.rssKb / 1024.0
                << " | " << reading.heapKb / 1024.0 << " | " << reading.scriptKb << " | " << reading.entities
                << " |\n";
        // The growth shown here is the same figure that Run compares with maxGrowthMb.
        out << "\nGrowth after the warm-up (" << m_options.warmUp << " frames): " << std::fixed
            << std::setprecision(1) << GrowthAfterWarmUp() << " MB\n";
    }
    out << "\n" << (m_failures.empty() ? "Result: clean\n" : "Result: FAILED\n");
    for (const std::string& failure : m_failures)
        out << "  " << failure << "\n";
}
