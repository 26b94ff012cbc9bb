#include "platform/LogWriter.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

// A log never holds the game: a FIFO whose reader stops reading, or goes away, costs rows and is told of them once
// rows flow again; a regular file and a null device take every row.

namespace
{

using Result = platform::LogWriter::Result;

std::string Note(std::size_t count)
{
    return "[" + std::to_string(count) + " dropped]\n";
}

//! Everything the reader (non-blocking) has waiting.
std::string Drain(int reader)
{
    std::string text;
    char buffer[65536];
    ssize_t count = 0;
    while ((count = ::read(reader, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(count));
    return text;
}

mode_t KindAt(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

class LogWriterTest : public testing::Test
{
protected:
    void SetUp() override { platform::IgnoreBrokenPipes(); }

    test_support::TempFolder m_temp;
    platform::LogWriter m_log{&Note};
};

TEST_F(LogWriterTest, ARegularFileAndANullDeviceTakeEveryRow)
{
    const std::string file = m_temp.Write("app.log", "an old run");
    EXPECT_EQ(m_log.Start(file, "page\n"), Result::Written);
    EXPECT_EQ(m_log.Append(file, "row 1\n"), Result::Written);
    EXPECT_EQ(m_log.Append(file, "row 2\n"), Result::Written);
    EXPECT_EQ(m_temp.Read("app.log"), "page\nrow 1\nrow 2\n");

    // As root a null device of the test's own; as a user the machine's, which a user could not replace anyway.
    const bool root = ::geteuid() == 0;
    const std::string device = root ? m_temp.File("null") : "/dev/null";
    if (root)
    {
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    }
    EXPECT_EQ(m_log.Start(device, "page\n"), Result::Written);
    for (int row = 0; row < 1000; ++row)
        ASSERT_EQ(m_log.Append(device, std::string(1000, 'x')), Result::Written);
    EXPECT_EQ(KindAt(device), static_cast<mode_t>(S_IFCHR));
}

TEST_F(LogWriterTest, AFifoWhoseReaderStopsOrGoesAwayCostsRowsAndIsToldHowMany)
{
    const std::string fifo = m_temp.File("Log.html");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(m_log.Append(fifo, "nobody reads\n"), Result::Dropped);
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(m_log.Start(fifo, "page\n"), Result::Written);
    EXPECT_EQ(Drain(reader), "page\n") << "the start forgets the rows dropped before";

    // The reader stops reading: once the pipe is full, rows are dropped instead of waited for.
    const std::string row(1000, 'r');
    int written = 0;
    int dropped = 0;
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        const Result result = m_log.Append(fifo, row + "\n");
        ASSERT_NE(result, Result::Failed);
        (result == Result::Written ? written : dropped) += 1;
    }
    EXPECT_GT(written, 0);
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(Drain(reader).size(), static_cast<std::size_t>(written) * (row.size() + 1));

    // It reads again: the next row comes after the note, which comes once.
    EXPECT_EQ(m_log.Append(fifo, "flowing\n"), Result::Written);
    EXPECT_EQ(m_log.Append(fifo, "again\n"), Result::Written);
    EXPECT_EQ(Drain(reader), Note(static_cast<std::size_t>(dropped)) + "flowing\nagain\n");

    // The reader goes away: the process lives on (no SIGPIPE), the row is dropped.
    ::close(reader);
    EXPECT_EQ(m_log.Append(fifo, "gone\n"), Result::Dropped);
    reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(m_log.Append(fifo, "back\n"), Result::Written);
    EXPECT_EQ(Drain(reader), Note(1) + "back\n");
    ::close(reader);
    EXPECT_EQ(KindAt(fifo), static_cast<mode_t>(S_IFIFO));
}

// A write to a pipe whose reader went away, from anywhere in the program, fails instead of ending it.
TEST_F(LogWriterTest, AWriteIntoABrokenPipeFailsWithoutEndingTheProcess)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);
}

} // namespace
