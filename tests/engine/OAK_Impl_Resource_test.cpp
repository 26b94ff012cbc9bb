/*
 * Checks how the engine finds and loads resources, from disk and from attached zip packs, and how
 * it lists files and folders. Tests build files and packs in the test folder, attach packs with
 * Resource_AttachPack and read through Resource_Load, whose block must go back through
 * Resource_Free; Take and ResourceTest::Load wrap that pair. Lookups ignore case and accept
 * backslashes. Relative names are sought in the attached packs, newest first, before the disk. A
 * pack entry that is found but cannot be read fails the load rather than falling through to the
 * disk. Failures set the error message and are logged.
 */
#include "tests/engine/EngineTestFixture.h"
#include "platform/Paths.h"
#include "tests/support/ZipPack.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace engine_test
{
namespace
{

using ::testing::HasSubstr;

//! Writes a compressed zip pack, or fails the test.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
              const test_support::ZipPackOptions& options = {})
{
    ASSERT_TRUE(test_support::WriteZipPack(path, entries, options)) << path;
}

//! Takes the block Resource_Load gave and frees it.
std::string Take(OAK* oak, void* block, DWORD size)
{
    // Copies exactly size bytes, so embedded zeros survive, and frees the block only after the
    // copy.
    std::string text(static_cast<const char*>(block), size);
    oak->Resource_Free(block);
    return text;
}

class ResourceTest : public EngineTest
{
protected:
    std::string Load(const char* name, bool* ok = nullptr)
    {
        // Pre-filled with a nonzero value, so a size of 0 can only come from the load.
        DWORD size = 12345;
        void* block = oak->Resource_Load(name, &size);
        if (ok)
            *ok = block != nullptr;
        // A failed load gives an empty string. Callers that must tell it apart from an empty file
        // pass ok.
        return block ? Take(oak, block, size) : std::string();
    }
};

TEST_F(ResourceTest, MakePathUsesTheExecutableFolder)
{
    const std::string folder = platform::ExecutableFolder();
    ASSERT_EQ(folder.back(), '/');
    // A null name yields the folder itself, ending in a slash. Backslashes become slashes, and
    // absolute names with either slash are kept as they are, not joined to the folder.
    EXPECT_EQ(std::string(oak->Resource_MakePath(nullptr)), folder);
    EXPECT_EQ(std::string(oak->Resource_MakePath("data\\Font/a.fnt")), folder + "data/Font/a.fnt");
    EXPECT_EQ(std::string(oak->Resource_MakePath("/abs/x.png")), "/abs/x.png");
    EXPECT_EQ(std::string(oak->Resource_MakePath("\\abs\\x.png")), "/abs/x.png");
}

TEST_F(ResourceTest, DiskFilesLoadThroughBackslashesAndAnyCase)
{
    WriteFile(Path("Data/Sub/File.txt"), "disk bytes");
    std::string name = Path("DATA\\sub\\FILE.TXT");
    // Only the separators become backslashes. The folder and file parts still differ in case from
    // the written file.
    std::replace(name.begin(), name.end(), '/', '\\');
    EXPECT_EQ(Load(name.c_str()), "disk bytes");

    // Relative names start in the executable's folder: here the test's own.
    platform::SetExecutableFolder(dir.string() + "/");
    // Case is ignored below the executable folder too: relative\fonts\default.fnt finds
    // Relative/Fonts/Default.FNT.
    WriteFile(Path("Relative/Fonts/Default.FNT"), "relative");
    EXPECT_EQ(Load("relative\\fonts\\default.fnt"), "relative");
}

TEST_F(ResourceTest, EmptyFileIsAnEmptyBlock)
{
    WriteFile(Path("empty.bin"), "");
    DWORD size = 99;
    void* block = oak->Resource_Load(Path("empty.bin").c_str(), &size);
    // An empty file loads as a non-null block of size 0.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 0u);
    oak->Resource_Free(block);
    // Freeing null is allowed.
    oak->Resource_Free(nullptr);
}

TEST_F(ResourceTest, MissingFileIsReported)
{
    bool ok = true;
    Load("no\\such\\file.png", &ok);
    EXPECT_FALSE(ok);
    // The message keeps the name exactly as asked, backslashes included, and the log line ends
    // with a newline.
    EXPECT_STREQ(oak->System_GetErrorMessage(), "Can't load resource: no\\such\\file.png");
    EXPECT_THAT(ReadFile(logPath), HasSubstr("Can't load resource: no\\such\\file.png\n"));
    Load(dir.string().c_str(), &ok);
    EXPECT_FALSE(ok) << "a folder is no file";
}

TEST_F(ResourceTest, PackEntriesComeFirstNewestPackWins)
{
    WriteZip(Path("one.zip"), {{"Data/Font/A.FNT", "from one"}, {"data/only.txt", "only in one"}});
    WriteZip(Path("two.zip"), {{"data\\font\\a.fnt", "from two"}, {"Empty.txt", ""}});
    ASSERT_TRUE(oak->Resource_AttachPack(Path("one.zip").c_str(), nullptr));
    ASSERT_TRUE(oak->Resource_AttachPack(Path("two.zip").c_str(), nullptr));
    // two.zip was attached last and is asked first, so its copy wins although the stored names
    // differ in case and slashes.
    EXPECT_EQ(Load("data\\font\\a.fnt"), "from two");
    // A name that only the older pack holds still resolves from it.
    EXPECT_EQ(Load("DATA/ONLY.TXT"), "only in one");

    DWORD size = 5;
    void* empty = oak->Resource_Load("empty.txt", &size);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    oak->Resource_Free(empty);

    // Removing by a name of other case detaches two.zip, so one.zip's entry shows through again.
    oak->Resource_RemovePack(Path("TWO.zip").c_str());
    EXPECT_EQ(Load("data/font/a.fnt"), "from one") << "pack names compare without case";
    oak->Resource_RemoveAllPacks();
    bool ok = true;
    Load("data/font/a.fnt", &ok);
    // With no packs left, the name is not found on disk either.
    EXPECT_FALSE(ok);
}

TEST_F(ResourceTest, AbsoluteNamesNeverLookIntoPacks)
{
    WriteZip(Path("pack.zip"), {{"x.txt", "packed"}});
    ASSERT_TRUE(oak->Resource_AttachPack(Path("pack.zip").c_str(), nullptr));
    bool ok = true;
    // A leading slash makes the name absolute, so it is sought only on disk and the packed x.txt
    // stays unseen.
    Load("/x.txt", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Load("x.txt"), "packed");
}

TEST_F(ResourceTest, PackAttachesOnceAndMustBeAZip)
{
    WriteZip(Path("pack.zip"), {{"a.txt", "a"}});
    WriteFile(Path("fake.zip"), "this is not a zip archive at all");
    WriteFile(Path("empty.zip"), "");
    EXPECT_TRUE(oak->Resource_AttachPack(Path("pack.zip").c_str(), nullptr));
    std::string other = Path("PACK.ZIP");
    std::replace(other.begin(), other.end(), '/', '\\');
    // Attaching compares paths without case or separator differences, so the pack is held only
    // once.
    EXPECT_FALSE(oak->Resource_AttachPack(other.c_str(), nullptr)) << "same pack with other case and slashes";
    EXPECT_FALSE(oak->Resource_AttachPack(Path("fake.zip").c_str(), nullptr));
    EXPECT_FALSE(oak->Resource_AttachPack(Path("empty.zip").c_str(), nullptr)) << "an empty file is no archive";
    EXPECT_FALSE(oak->Resource_AttachPack(Path("missing.zip").c_str(), nullptr));
}

//! Flips the bytes of the zip where the first occurrence of marker sits.
void Corrupt(const std::string& path, const std::string& marker, char with)
{
    std::string bytes = ReadFile(path);
    // Overwrites every byte of the first match with the given char, so the file keeps its size.
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    for (std::size_t i = 0; i < marker.size(); ++i)
        bytes[at + i] = with;
    WriteFile(path, bytes);
}

TEST_F(ResourceTest, CorruptEntryFailsWithoutTryingTheDisk)
{
    // Stored (uncompressed) data can be damaged in place; the CRC then no longer matches.
    WriteZip(Path("bad.zip"), {{"bad.txt", "PAYLOAD-PAYLOAD-PAYLOAD"}}, {"", false, true});
    // The payload is stored uncompressed, so the marker is found in the archive at offset 3 of the
    // payload. Overwriting it breaks the entry's checksum while the archive still opens.
    Corrupt(Path("bad.zip"), "LOAD-PAY", 'z');
    ASSERT_TRUE(oak->Resource_AttachPack(Path("bad.zip").c_str(), nullptr));
    platform::SetExecutableFolder(dir.string() + "/");
    // A disk file with the same name exists, so the failure shows the loader did not fall back to
    // it.
    const std::string diskCopy = platform::ExecutableFolder() + "BAD.TXT";
    WriteFile(diskCopy, "on disk");

    bool ok = true;
    Load("BAD.TXT", &ok);
    EXPECT_FALSE(ok) << "a pack entry that cannot be read is not looked for on the disk";
    EXPECT_STREQ(oak->System_GetErrorMessage(), "Can't load resource: BAD.TXT");
    EXPECT_THAT(ReadFile(logPath), HasSubstr("corrupt"));
    std::filesystem::remove(diskCopy);
}

//! Makes "secret.zip" with one entry "Secret.txt" encrypted under "open sesame", by each kind of maker.
enum class Maker
{
    Traditional, //!< the standard zip encryption, written by libzip
    Aes,         //!< AES-256, written by libzip
    InfoZip      //!< the zip command's -P
};

class PasswordPackTest : public ResourceTest, public ::testing::WithParamInterface<Maker>
{
protected:
    // Larger than one read and compressible, so decryption and inflation both run over several chunks.
    const std::string m_secret = []
    {
        std::string text;
        for (int i = 0; i < 20000; ++i)
            text += "line " + std::to_string(i) + " of the packed secret\n";
        return text;
    }();

    void MakePack()
    {
        const std::string pack = Path("secret.zip");
        if (GetParam() != Maker::InfoZip)
        {
            // The two library-written kinds go through WriteZip, with AES chosen by the parameter.
            WriteZip(pack, {{"Secret.txt", m_secret}}, {"open sesame", GetParam() == Maker::Aes, false});
            return;
        }
        WriteFile(Path("Secret.txt"), m_secret);
        // The InfoZip kind runs the zip command in the test folder, which must exit with 0.
        const std::string command = "cd '" + dir.string() + "' && zip -q -P 'open sesame' secret.zip Secret.txt";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // The plain copy is removed so the text exists only inside the pack.
        std::filesystem::remove(Path("Secret.txt"));
    }
};

TEST_P(PasswordPackTest, RightPasswordReadsTheEntryBack)
{
    MakePack();
    // The entry must decrypt and inflate back to the exact text, here found by an upper-case name.
    ASSERT_TRUE(oak->Resource_AttachPack(Path("secret.zip").c_str(), "open sesame"));
    DWORD size = 0;
    void* block = oak->Resource_Load("SECRET.TXT", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Take(oak, block, size), m_secret);
}

TEST_P(PasswordPackTest, WrongOrMissingPasswordFailsWithoutTryingTheDisk)
{
    MakePack();
    platform::SetExecutableFolder(dir.string() + "/");
    const std::string diskCopy = platform::ExecutableFolder() + "secret.txt";
    // A disk file with the asked name exists, so a load that fell back to the disk would succeed.
    WriteFile(diskCopy, "on disk");
    // A wrong password is told apart by one check byte, so one in 256 wrong passwords opens the entry and
    // only the checksum or the inflater then refuses it: either way the pack names its failure.
    const std::pair<const char*, std::string> cases[] = {
        {"open sesamE", "secret.zip: the entry "},
        {nullptr, "secret.zip: the entry cannot be opened: No password provided\n"},
    };
    for (const auto& [password, logged] : cases)
    {
        // Each case attaches the pack afresh with its own password. The attach succeeds even with
        // a wrong or missing password, since the password is first used when the entry is read.
        oak->Resource_RemoveAllPacks();
        ASSERT_TRUE(oak->Resource_AttachPack(Path("secret.zip").c_str(), password));
        bool ok = true;
        Load("secret.txt", &ok);
        EXPECT_FALSE(ok) << (password ? password : "no password");
        EXPECT_STREQ(oak->System_GetErrorMessage(), "Can't load resource: secret.txt");
        const std::string log = ReadFile(logPath);
        // rfind takes the latest pack line, so a line from an earlier case cannot satisfy this
        // one. The resource failure line must come after it.
        const std::size_t packLine = log.rfind(logged);
        ASSERT_NE(packLine, std::string::npos) << log;
        EXPECT_THAT(log.substr(packLine), HasSubstr("\nCan't load resource: secret.txt\n"));
    }
    std::filesystem::remove(diskCopy);
}

std::string MakerName(const ::testing::TestParamInfo<Maker>& maker)
{
    static const char* const names[] = {"Traditional", "Aes", "InfoZip"};
    // Indexed by the enumerator's value, so this order must match the enum's.
    return names[static_cast<int>(maker.param)];
}

INSTANTIATE_TEST_SUITE_P(Makers, PasswordPackTest, ::testing::Values(Maker::Traditional, Maker::Aes, Maker::InfoZip),
                         MakerName);

TEST_F(ResourceTest, PlainEntriesOfAPackWithPasswordStillLoad)
{
    WriteZip(Path("plain.zip"), {{"plain.txt", "plain"}});
    // A password given for a pack does not stop its unencrypted entries from loading.
    ASSERT_TRUE(oak->Resource_AttachPack(Path("plain.zip").c_str(), "password"));
    EXPECT_EQ(Load("plain.txt"), "plain");
}

TEST_F(ResourceTest, EnumerationMatchesWildcardsWithoutCase)
{
    for (const char* file : {"a.txt", "B.TXT", "c.dat", "ab.txt"})
        WriteFile(Path(std::string("list/") + file), "");
    std::filesystem::create_directories(Path("list/sub1"));
    std::filesystem::create_directories(Path("list/Sub2"));

    auto collect = [&](char* (OAK::*enumerate)(const char*), const std::string& wildcard)
    {
        std::vector<std::string> names;
        // The enumerator is called once with the wildcard, then with null for each next name until
        // it returns null.
        for (char* name = (oak->*enumerate)(wildcard.c_str()); name; name = (oak->*enumerate)(nullptr))
            names.push_back(name);
        return names;
    };
    using Names = std::vector<std::string>;
    // Names come back in byte order, so upper case sorts before lower case, and folders never
    // appear among files.
    EXPECT_EQ(collect(&OAK::Resource_EnumFiles, Path("list/*.txt")), (Names{"B.TXT", "a.txt", "ab.txt"}));
    // ? matches exactly one character, so ab.txt is left out. The folder and the pattern also
    // match without case.
    EXPECT_EQ(collect(&OAK::Resource_EnumFiles, Path("LIST/?.TXT")), (Names{"B.TXT", "a.txt"}));
    EXPECT_EQ(collect(&OAK::Resource_EnumFiles, Path("list/*.*")), (Names{"B.TXT", "a.txt", "ab.txt", "c.dat"}));
    // Only the two folders come back; the files in list are left out.
    EXPECT_EQ(collect(&OAK::Resource_EnumFolders, Path("list/*")), (Names{"Sub2", "sub1"}));
    EXPECT_EQ(collect(&OAK::Resource_EnumFiles, Path("list/*.png")), Names{});
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_EQ(collect(&OAK::Resource_EnumFiles, Path("nowhere/*")), Names{});
    EXPECT_EQ(oak->Resource_EnumFiles(nullptr), nullptr) << "the search ended";
}

} // namespace
} // namespace engine_test
