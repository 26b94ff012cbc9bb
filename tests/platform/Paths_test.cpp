#include "platform/Paths.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using platform::ResolvePath;

class PathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_temp.MakeFolder("Data");
        m_temp.MakeFolder("Data/Font");
        m_temp.Write("Data/Font/Arial.FNT", "font");
    }

    test_support::TempFolder m_temp;
};

TEST_F(PathsTest, ResolvesBackslashesAndLetterCase)
{
    const std::string root = m_temp.Path();
    const std::string found = root + "/Data/Font/Arial.FNT";
    const struct
    {
        std::string asked;
        std::string expected;
    } cases[] = {
        {root + "/Data/Font/Arial.FNT", found},
        {root + "\\Data\\Font\\Arial.FNT", found},
        {root + "/data/font/arial.fnt", found},
        {root + "\\DATA\\font\\ARIAL.fnt", found},
        {root + "/data/font/", root + "/Data/Font/"},
        // Nothing matches: the normalised path comes back, resolved as far as it exists.
        {root + "\\data\\missing\\a.fnt", root + "/Data/missing/a.fnt"},
        {root + "/data/font/other.fnt", root + "/Data/Font/other.fnt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePath(c.asked), c.expected) << c.asked;
}

TEST_F(PathsTest, ResolvesRelativePaths)
{
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(m_temp.Path());
    EXPECT_EQ(ResolvePath("data\\FONT\\arial.fnt"), "Data/Font/Arial.FNT");
    EXPECT_EQ(ResolvePath("./data/font/../Font/arial.fnt"), "./Data/Font/../Font/Arial.FNT");
    std::filesystem::current_path(here);
}

TEST_F(PathsTest, PrefersTheExactNameWhenSeveralDifferInCase)
{
    m_temp.Write("Data/Font/arial.fnt", "lower");
    EXPECT_EQ(ResolvePath(m_temp.Path() + "/data/font/arial.fnt"), m_temp.Path() + "/Data/Font/arial.fnt");
    EXPECT_EQ(ResolvePath(m_temp.Path() + "/data/font/ARIAL.FNT"), m_temp.Path() + "/Data/Font/Arial.FNT");
}

TEST(Paths, AbsolutePaths)
{
    EXPECT_TRUE(platform::IsAbsolutePath("/usr/share"));
    EXPECT_TRUE(platform::IsAbsolutePath("\\data"));
    EXPECT_FALSE(platform::IsAbsolutePath("data/a.png"));
    EXPECT_FALSE(platform::IsAbsolutePath(""));
}

TEST(Paths, ExecutableFolderHoldsTheTestProgram)
{
    const std::string folder = platform::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    struct stat info;
    EXPECT_EQ(::stat((folder + "platform_tests").c_str(), &info), 0);
}

TEST(Paths, ExecutableFolderCanBePointedElsewhereAndBack)
{
    const std::string real = platform::ExecutableFolder();
    platform::SetExecutableFolder("/tmp/game/");
    EXPECT_EQ(platform::ExecutableFolder(), "/tmp/game/");
    platform::SetExecutableFolder("");
    EXPECT_EQ(platform::ExecutableFolder(), real);
}

TEST_F(PathsTest, WriteFileAtomicallyReplacesTheFileAndLeavesNoTemporary)
{
    const std::string path = m_temp.Write("save.xml", "old contents");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
    EXPECT_EQ(m_temp.Read("save.xml"), "new");
    ASSERT_TRUE(platform::WriteFileAtomically(m_temp.Path() + "\\DATA\\fresh.txt", "made"));
    EXPECT_EQ(m_temp.Read("Data/fresh.txt"), "made");

    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_temp.Path()))
        entries += entry.path().filename().string().find("save.xml") != std::string::npos ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

TEST_F(PathsTest, WriteFileAtomicallyFailsIntoAMissingFolder)
{
    EXPECT_FALSE(platform::WriteFileAtomically(m_temp.Path() + "/nowhere/file.txt", "x"));
}

namespace
{

//! The kind of file at path (S_IFMT bits), a link taken as it is; 0 when nothing is there.
mode_t KindAt(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

//! A unix socket bound at path; its descriptor, which the caller closes.
int BindSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    return fd;
}

} // namespace

// A device, a FIFO or a socket under a file's name is never replaced by a file: /dev/null must stay a device for
// every other program on the machine. What is saved never goes into one either (it would be lost, and a FIFO's
// reader could hold the game): only a log opens a character device or a FIFO with a reader, as it stands.
TEST_F(PathsTest, NoWriteOrRenameReplacesADeviceAFifoOrASocket)
{
    // As root, device nodes of its own in the temporary folder; as a user, the machine's null device, which a user
    // could not replace anyway.
    const bool root = ::geteuid() == 0;
    const std::string charDevice = root ? m_temp.File("null") : "/dev/null";
    const std::string blockDevice = m_temp.File("loop");
    if (root)
    {
        ASSERT_EQ(::mknod(charDevice.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        ASSERT_EQ(::mknod(blockDevice.c_str(), S_IFBLK | 0600, ::makedev(7, 250)), 0);
    }
    const std::string fifo = m_temp.File("log.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = m_temp.File("s.sock");
    const int socketFd = BindSocket(socketPath);
    const std::string moved = m_temp.Write("moved.xml", "moved");

    std::FILE* log = platform::OpenRegularFile(charDevice, "a");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(std::fclose(log), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::vector<std::string> refused = {charDevice, fifo, socketPath};
    if (root)
        refused.push_back(blockDevice);
    for (const std::string& target : refused)
    {
        EXPECT_FALSE(platform::WriteFileAtomically(target, "never")) << target;
        EXPECT_EQ(errno, ENOTSUP) << target;
    }
    char buffer[16] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 0) << "the FIFO's reader got " << buffer;
    ::close(reader);
    EXPECT_FALSE(platform::WriteFileAtomically(fifo, "no reader"));
    EXPECT_EQ(errno, ENOTSUP);
    for (const std::string& target : {charDevice, fifo, socketPath})
    {
        EXPECT_FALSE(platform::RenameFile(moved, target)) << target;
        EXPECT_EQ(errno, EEXIST);
    }
    ::close(socketFd);

    EXPECT_EQ(KindAt(charDevice), static_cast<mode_t>(S_IFCHR));
    if (root)
    {
        EXPECT_EQ(KindAt(blockDevice), static_cast<mode_t>(S_IFBLK));
    }
    EXPECT_EQ(KindAt(fifo), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(KindAt(socketPath), static_cast<mode_t>(S_IFSOCK));
    EXPECT_EQ(m_temp.Read("moved.xml"), "moved");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_temp.Path()))
        entries += entry.path().filename().string().find(".oak-") != std::string::npos ? 1 : 0;
    EXPECT_EQ(entries, 0) << "no temporary file is left";
}
