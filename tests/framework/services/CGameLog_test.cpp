/*
 * Tests the HTML game log. Each test points the single CGameLog instance at Log.html in a
 * per-process temporary folder, with a fake machine describer, then calls Start and the level
 * methods and reads the file back. IsCompletePage checks the fixed head, the fixed trailer and
 * that every tag between them closes in order; tests expect this after each write. Lines and Count
 * split and count the text. The cases cover the start block, the row format, how many earlier runs
 * are kept, repair after a crash, entries logged before a start, and names that are not regular
 * files, followed by two tests of the machine description helpers.
 */
#include "framework/services/CGameLog.h"
#include "framework/services/MachineDescription.h"
#include "platform/GraphicsDevice.h"
#include "tests/support/CpuTime.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// The head and trailer the log must write byte for byte. kTrailer has no newline, so it is the
// file's last line.
const std::string kHead = "<html>\n<head>\n<title>Game log</title></head>\n<body>\n"
                          "\t\t<P><FONT face=\"Arial\" color=\"#999999\">\n"
                          "\t\t\t<TABLE id=\"Table1\" cellSpacing=\"0\" cellPadding=\"0\" border=\"0\">\n"
                          "\t\t\t\t<TBODY>\n";
const std::string kTrailer = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";

using test_support::ReadFile;

// Splits text into lines that keep their '\n'. For "a\nb", find gives 1, so the first line is
// "a\n" (end 2). Then find fails, npos is clamped to size-1 = 2, and the last line is "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size())
    {
        const std::size_t end = std::min(text.find('\n', begin), text.size() - 1) + 1;
        lines.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return lines;
}

// Counts overlapping matches too, since each search resumes one past the last match: "aaa" holds
// "aa" twice.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The page is the fixed head, a body whose tags all close in order, and the fixed trailer (whose <P> and <FONT>
// cross each other, as the head opens them).
::testing::AssertionResult IsCompletePage(const std::string& page)
{
    if (page.compare(0, kHead.size(), kHead) != 0)
        return ::testing::AssertionFailure() << "page head missing";
    // The length check keeps page.size() - kTrailer.size() from wrapping and stops the head and
    // trailer from overlapping.
    if (page.size() < kHead.size() + kTrailer.size() ||
        page.compare(page.size() - kTrailer.size(), kTrailer.size(), kTrailer) != 0)
        return ::testing::AssertionFailure() << "page does not end with the closing tags";
    const std::string body = page.substr(kHead.size(), page.size() - kHead.size() - kTrailer.size());
    std::vector<std::string> open;
    // Every '<' starts a tag whose name is the run of letters after it, or after the '/' of a
    // closing tag. Attributes are skipped, and names are compared as written, so case matters.
    for (std::size_t at = body.find('<'); at != std::string::npos; at = body.find('<', at + 1))
    {
        const bool closing = body[at + 1] == '/';
        std::size_t nameBegin = at + (closing ? 2 : 1);
        std::size_t nameEnd = nameBegin;
        while (nameEnd < body.size() && std::isalpha(static_cast<unsigned char>(body[nameEnd])))
            ++nameEnd;
        const std::string name = body.substr(nameBegin, nameEnd - nameBegin);
        if (!closing)
            open.push_back(name);
        else if (open.empty() || open.back() != name)
            return ::testing::AssertionFailure() << "</" << name << "> does not close the open tag at " << at;
        else
            open.pop_back();
    }
    if (!open.empty())
        return ::testing::AssertionFailure() << open.size() << " tags left open, last <" << open.back() << ">";
    return ::testing::AssertionSuccess();
}

SMachineDescription FakeMachine()
{
    // These appear in the start block as computer name, OS, language, processor, video and memory
    // status.
    return {"testhost", "Test OS", "en_US", "Test CPU, ~1000 Mhz", "Test GPU", "physical 1.0 mb"};
}

class CGameLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is named by process id, so test processes running at once do not share a log.
        m_folder = fs::temp_directory_path() / ("gamelog_test_" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_file = m_folder / "Log.html";
        m_log = CGameLog::Instance();
        // The describer and file name are set on every test because one log instance serves the
        // whole process.
        m_log->SetMachineDescriber(&FakeMachine);
        m_log->SetFileName(m_file.string());
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string Page() const { return ReadFile(m_file); }

    fs::path m_folder;
    fs::path m_file;
    CGameLog* m_log = nullptr;
};

// A script logs as the game does, so a row is never progress of the way out: a script that logs in a loop out of
// the hook's reach after a close request is ended by the exit watchdog all the same.
TEST_F(CGameLogTest, NoRowWrittenIsProgressOfTheWayOut)
{
    m_log->Start();
    EXPECT_FALSE(testing_support::StepsKeepTheWayOutMoving([this] { m_log->Info("spin"); }));
}

TEST_F(CGameLogTest, FirstRunWritesHeadOneStartBlockAndTrailer)
{
    m_log->Start();
    const std::string page = Page();
    EXPECT_TRUE(IsCompletePage(page));
    const std::vector<std::string> lines = Lines(page);
    // Seven head lines, 45 lines for the single start block, and the trailer as the last line.
    ASSERT_EQ(lines.size(), 7u + 45u + 1u);
    // Within the start block, its <TR> is the block's twelfth line and the computer-name row comes
    // two lines later.
    EXPECT_EQ(lines[7 + 11], "\t\t\t<TR>\n");
    EXPECT_EQ(lines[7 + 13], "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Computername: testhost</FONT></P>\n");
    EXPECT_NE(page.find("OS: Test OS</FONT>"), std::string::npos);
    EXPECT_NE(page.find("Language: en_US</FONT>"), std::string::npos);
    EXPECT_NE(page.find("Processor: Test CPU, ~1000 Mhz</FONT>"), std::string::npos);
    EXPECT_NE(page.find("Video: Test GPU</FONT>"), std::string::npos);
    EXPECT_NE(page.find("Memory status: physical 1.0 mb\t\t\t\t\t</FONT>"), std::string::npos);
    // On a first run the three 224-dash rules can only come from the start block.
    EXPECT_EQ(Count(page, std::string(224, '-')), 3u);
    EXPECT_EQ(lines.back(), kTrailer);
    EXPECT_EQ(kTrailer.size(), 70u);
}

TEST_F(CGameLogTest, EveryEntryLeavesACompletePageWithItsLevelColour)
{
    m_log->Start();
    const std::pair<std::function<void(const std::string&)>, std::string> levels[] = {
        {[this](const std::string& m) { m_log->Info(m); },
         "<STRONG><FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>"},
        {[this](const std::string& m) { m_log->Debug(m); },
         "<STRONG><FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>"},
        {[this](const std::string& m) { m_log->Error(m); },
         "<STRONG><FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>"},
        {[this](const std::string& m) { m_log->Warning(m); },
         "<STRONG><FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG></FONT>"},
    };
    int entry = 0;
    for (const auto& [write, label] : levels)
    {
        const std::string message = "message " + std::to_string(++entry);
        write(message);
        const std::string page = Page();
        ASSERT_TRUE(IsCompletePage(page)) << message;
        // Each new row must sit directly before the trailer, so an entry is placed ahead of the
        // trailer rather than after it.
        EXPECT_NE(page.find(label + message + "\t</FONT></TD>\n</TR>\n" + kTrailer), std::string::npos) << message;
    }
    // Rows are in the order written.
    const std::string page = Page();
    EXPECT_LT(page.find("message 1"), page.find("message 4"));
}

TEST_F(CGameLogTest, EntryRowCarriesTheTimeOfDay)
{
    m_log->Start();
    m_log->Info("timed");
    const std::string page = Page();
    const std::string cellStart =
        "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n";
    // rfind takes the last row, the one just written. Its first 11 characters are the time: digits
    // for hour, minute and second, a colon after the hour, and ':' plus two spaces after the
    // seconds.
    const std::size_t at = page.rfind(cellStart);
    ASSERT_NE(at, std::string::npos);
    const std::string time = page.substr(at + cellStart.size(), 11);
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(time[i]))) << time;
    EXPECT_EQ(time.substr(8), ":  ");
    EXPECT_EQ(time[2], ':');
}

TEST_F(CGameLogTest, MessagesAreStoredUnchanged)
{
    m_log->Start();
    // Percent signs, tags and a newline must come out as given: no printf formatting and no
    // escaping.
    const std::string message = "100% <b>bold</b> %s %d\nsecond line";
    m_log->Warning(message);
    const std::string page = Page();
    EXPECT_NE(page.find(message), std::string::npos);
    EXPECT_EQ(page.compare(page.size() - kTrailer.size(), kTrailer.size(), kTrailer), 0);
}

TEST_F(CGameLogTest, SeventhRunKeepsTheRowsOfTheFivePreviousRuns)
{
    // Each Start adds one start block. After seven runs only six Computername rows remain, the
    // current run and the five before it, and each kept entry appears once, so whole runs are
    // dropped.
    for (int run = 1; run <= 7; ++run)
    {
        m_log->Start();
        m_log->Info("entry of run " + std::to_string(run) + "\nwith a second line");
        ASSERT_TRUE(IsCompletePage(Page())) << "run " << run;
    }
    const std::string page = Page();
    EXPECT_EQ(Count(page, "Computername:"), 6u);
    EXPECT_EQ(page.find("entry of run 1\n"), std::string::npos);
    for (int run = 2; run <= 7; ++run)
        EXPECT_EQ(Count(page, "entry of run " + std::to_string(run) + "\n"), 1u) << run;
    // The oldest kept run starts at the row holding its computer name.
    const std::vector<std::string> lines = Lines(page);
    // Unlike the first run, where the name row lies thirteen lines into the block, here the lines
    // above it go with the dropped run, so the file resumes at the row holding that name.
    EXPECT_EQ(lines[7], "\t\t\t<TR>\n");
    EXPECT_NE(lines[9].find("Computername:"), std::string::npos);
}

TEST_F(CGameLogTest, MessageContainingTheRunMarkerCountsAsARun)
{
    m_log->Start();
    // This message holds "Computername:", so it counts as a marker. After five more starts the
    // first run's block is cut, five real blocks remain, and the file begins at this message's
    // row.
    m_log->Info("Computername: looks like a start block");
    for (int run = 2; run <= 6; ++run)
        m_log->Start();
    // Five markers after the first start block: the block itself is dropped, the marker row starts the file.
    const std::vector<std::string> lines = Lines(Page());
    EXPECT_EQ(Count(Page(), "Computername: testhost"), 5u);
    EXPECT_NE(lines[9].find("Computername: looks like"), std::string::npos);
}

TEST_F(CGameLogTest, LogCutShortByACrashIsClosedAgainAtTheNextStart)
{
    m_log->Start();
    m_log->Info("complete entry");
    std::string page = Page();
    // The trailer is cut and a half-written row appended, as a crash in mid-write would leave the
    // file.
    page = page.substr(0, page.size() - kTrailer.size());
    page += "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" si";
    std::ofstream(m_file, std::ios::binary) << page;

    m_log->Start();
    const std::string repaired = Page();
    EXPECT_TRUE(IsCompletePage(repaired));
    EXPECT_NE(repaired.find("complete entry"), std::string::npos);
    EXPECT_EQ(Count(repaired, "Computername:"), 2u);
}

TEST_F(CGameLogTest, EntryAfterForeignTextIsAppendedAndClosed)
{
    m_log->Start();
    const std::string before = Page();
    // A stray byte is appended after the trailer. The next entry must keep everything before it,
    // that byte included, and end the page with the trailer again.
    std::ofstream(m_file, std::ios::binary | std::ios::app) << "x";
    m_log->Info("after foreign text");
    const std::string page = Page();
    EXPECT_EQ(page.compare(0, before.size(), before), 0);
    EXPECT_EQ(page.compare(page.size() - kTrailer.size(), kTrailer.size(), kTrailer), 0);
}

TEST_F(CGameLogTest, TheVideoTextOfThisRunIsFilledInLaterAndEntriesStay)
{
    m_log->Start();
    // The second run starts with no video text. SetVideo then fills in that run's block, above the
    // entry already written, while the first run's block keeps its own text.
    m_log->SetMachineDescriber(
        []
        {
            SMachineDescription machine = FakeMachine();
            machine.video = "";
            return machine;
        });
    m_log->Start();
    m_log->Info("before the device");
    m_log->SetVideo("Late GPU");
    m_log->Info("after the device");
    const std::string page = Page();
    EXPECT_TRUE(IsCompletePage(page));
    EXPECT_EQ(Count(page, "Video: Test GPU</FONT>"), 1u) << "the earlier run keeps its own";
    EXPECT_EQ(Count(page, "Video: Late GPU</FONT>"), 1u);
    EXPECT_LT(page.find("Video: Late GPU"), page.find("before the device"));
    EXPECT_LT(page.find("before the device"), page.find("after the device"));

    // A file that no longer holds this run's block is left alone.
    std::ofstream(m_file, std::ios::binary) << "replaced";
    m_log->SetVideo("Other GPU");
    EXPECT_EQ(Page(), "replaced");
}

TEST_F(CGameLogTest, EntriesBeforeTheStartAreWrittenByItAndEntriesWithoutAFileAreDropped)
{
    CGameLog* log = CGameLog::Instance();
    // A start that cannot write its file leaves the log not started.
    log->SetFileName((m_folder / "missing" / "Log.html").string());
    log->Start();
    log->Error("before the start");
    log->Warning("and another");
    EXPECT_FALSE(fs::exists(m_folder / "missing"));

    log->SetFileName(m_file.string());
    // The next Start that can write puts the held entries after its start block, in the order they
    // were logged.
    log->Start();
    const std::string page = Page();
    EXPECT_TRUE(IsCompletePage(page));
    const std::size_t block = page.find("Memory status:");
    const std::size_t first = page.find("before the start");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(block, first) << "after the start block";
    EXPECT_LT(first, page.find("and another"));
    log->Info("after the start");
    EXPECT_EQ(Count(Page(), "before the start"), 1u);

    // The next start has no such rows left to write.
    log->Start();
    EXPECT_EQ(Count(Page(), "before the start"), 1u) << "kept with the earlier run's rows only";

    fs::remove(m_file);
    // With no file name, or with a name set again but no Start, entries are dropped and the file
    // is not recreated.
    log->SetFileName(std::string());
    log->Info("dropped");
    log->SetFileName(m_file.string());
    log->Info("dropped as well");
    EXPECT_FALSE(fs::exists(m_file));
}

// What stands under the log's name and is no regular file is never read and never replaced: a link of the user's
// is followed, a device takes the log as it stands (/dev/null silences it, /dev/zero too), a FIFO without a
// reader and a folder are left alone.
TEST_F(CGameLogTest, AnOldLogThatIsNoRegularFileIsNeverReadNorReplaced)
{
    struct Case
    {
        const char* what;
        std::function<void(const fs::path&)> make;
        fs::file_type after;
    };
    // Each case puts something under the log's name, then starts and writes, and expects the
    // entry's type unchanged. With a FIFO that has no reader, Start must not wait, or the test
    // would hang.
    const Case cases[] = {
        {"a FIFO without a reader", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         fs::file_type::fifo},
        {"a link to an endless device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
         fs::file_type::symlink},
        {"a folder", [](const fs::path& path) { fs::create_directories(path / "inside"); }, fs::file_type::directory},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_file);
        c.make(m_file);
        m_log->Start();
        m_log->Info("written");
        EXPECT_EQ(fs::symlink_status(m_file).type(), c.after);
    }
    // The folder case's content survives the cases run after it.
    EXPECT_TRUE(fs::is_directory(m_file / "inside"));
}

// A log read by another program through a FIFO never holds the game: once the reader stops reading, rows are dropped
// rather than waited for, and the first row that goes in after them says how many went nowhere.
TEST_F(CGameLogTest, ALogIntoAFifoWhoseReaderStopsDropsRowsAndSaysHowManyOnceTheyFlow)
{
    ASSERT_EQ(::mkfifo(m_file.c_str(), 0600), 0);
    // The test itself is the reader. Opening read-only with O_NONBLOCK succeeds before any writer
    // exists, and reads return at once when the FIFO is empty.
    const int reader = ::open(m_file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // Reads until read returns 0 or fails on an empty FIFO, and returns all the text taken.
    const auto drain = [reader]
    {
        std::string text;
        char buffer[65536];
        for (ssize_t count = 0; (count = ::read(reader, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(count));
        return text;
    };
    m_log->Start();
    EXPECT_NE(drain().find("Computername: testhost"), std::string::npos);

    // 300 rows of 1000 bytes exceed a Linux pipe's default 64 KiB buffer, so some rows cannot go
    // in while nobody drains.
    const int rows = 300;
    for (int row = 0; row < rows; ++row)
        m_log->Info(std::string(1000, 'x'));
    const std::size_t written = Count(drain(), "Info:");
    ASSERT_LT(written, static_cast<std::size_t>(rows));
    m_log->Info("flowing again");
    m_log->Info("and on");
    const std::string flowing = drain();
    // The note counts rows minus those the reader got: if 65 got through, it says 235. It comes
    // before the next row that goes in, and only once.
    const std::string note = "Warning:</FONT>\n\t\t</STRONG></FONT>" + std::to_string(rows - written) +
                             " rows of the log went nowhere: its reader did not take them in time, and the game does "
                             "not wait for it";
    EXPECT_NE(flowing.find(note), std::string::npos) << flowing;
    EXPECT_LT(flowing.find(note), flowing.find("flowing again"));
    EXPECT_EQ(Count(flowing, "went nowhere"), 1u);
    EXPECT_NE(flowing.find("and on"), std::string::npos);
    ::close(reader);
    // Once the reader has closed, writing must not replace the FIFO with a regular file.
    m_log->Info("nobody reads");
    EXPECT_EQ(fs::symlink_status(m_file).type(), fs::file_type::fifo);
}

TEST(MachineDescriptionTest, MemoryAbove4GiBDoesNotWrap)
{
    const std::uint64_t gib = 1024ull * 1024 * 1024;
    // Arguments map to physical, available physical, virtual and available virtual: 16 GiB shows
    // as 16384.0 mb, 5.5 GiB as 5632.0 mb, 48 GiB as 49152.0 mb.
    EXPECT_EQ(FormatMemoryStatus(16 * gib, 5 * gib + 512ull * 1024 * 1024, 48 * gib, 0),
              "physical 16384.0 mb (available 5632.0 mb), virtual 49152.0 mb (available 0.0 mb)");
}

TEST(MachineDescriptionTest, VideoDescribesTheGraphicsDeviceOnceThereIsOne)
{
    // Device info is process-wide, so it is cleared before and after, leaving other tests with no
    // device.
    platform::SetCurrentDeviceInfo(platform::DeviceInfo());
    EXPECT_EQ(DescribeMachine().video, "");
    platform::DeviceInfo device;
    device.vendor = "Mesa";
    device.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    device.version = "4.5 (Core Profile) Mesa 22.3.6";
    device.textureStages = 16;
    platform::SetCurrentDeviceInfo(device);
    // The text joins renderer, vendor, a four-part version taken from the version string, and the
    // texture stage count.
    EXPECT_EQ(DescribeMachine().video,
              "llvmpipe (LLVM 15.0.6, 256 bits), D3D Driver: Mesa, Version: 22.3.6.0, MaxSimultaneousTextures: 16");
    platform::SetCurrentDeviceInfo(platform::DeviceInfo());
}

} // namespace
