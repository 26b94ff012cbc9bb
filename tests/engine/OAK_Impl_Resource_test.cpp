#include "tests/engine/EngineTestFixture.h"

#include <gmock/gmock.h>

#include <minizip/zip.h>

#include <cstring>
#include <utility>

namespace engine_test
{
namespace
{

using ::testing::HasSubstr;

//! Writes a zip archive of (name, content) entries, compressed.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& entry : entries)
    {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

//! Takes the block Resource_Load gave and frees it.
std::string Take(OAK* oak, void* block, DWORD size)
{
    std::string text(static_cast<const char*>(block), size);
    oak->Resource_Free(block);
    return text;
}

class ResourceTest : public EngineTest
{
protected:
    std::string Load(const char* name, bool* ok = nullptr)
    {
        DWORD size = 12345;
        void* block = oak->Resource_Load(name, &size);
        if (ok)
            *ok = block != nullptr;
        return block ? Take(oak, block, size) : std::string();
    }
};

TEST_F(ResourceTest, MakePathUsesTheExecutableFolder)
{
    const std::string folder = platform::ExecutableFolder();
    ASSERT_EQ(folder.back(), '/');
    EXPECT_EQ(std::string(oak->Resource_MakePath(nullptr)), folder);
    EXPECT_EQ(std::string(oak->Resource_MakePath("data\\Font/a.fnt")), folder + "data/Font/a.fnt");
    EXPECT_EQ(std::string(oak->Resource_MakePath("/abs/x.png")), "/abs/x.png");
    EXPECT_EQ(std::string(oak->Resource_MakePath("\\abs\\x.png")), "/abs/x.png");
}

TEST_F(ResourceTest, DiskFilesLoadThroughBackslashesAndAnyCase)
{
    WriteFile(Path("Data/Sub/File.txt"), "disk bytes");
    std::string name = Path("DATA\\sub\\FILE.TXT");
    std::replace(name.begin(), name.end(), '/', '\\');
    EXPECT_EQ(Load(name.c_str()), "disk bytes");

    // Relative names start in the executable's folder.
    const std::string folderName = "engine_resource_test_" + dir.filename().string();
    const std::string relative = platform::ExecutableFolder() + folderName;
    WriteFile(relative + "/Fonts/Default.FNT", "relative");
    EXPECT_EQ(Load((folderName + "\\fonts\\default.fnt").c_str()), "relative");
    std::filesystem::remove_all(relative);
}

TEST_F(ResourceTest, EmptyFileIsAnEmptyBlock)
{
    WriteFile(Path("empty.bin"), "");
    DWORD size = 99;
    void* block = oak->Resource_Load(Path("empty.bin").c_str(), &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 0u);
    oak->Resource_Free(block);
    oak->Resource_Free(nullptr);
}

TEST_F(ResourceTest, MissingFileIsReported)
{
    bool ok = true;
    Load("no\\such\\file.png", &ok);
    EXPECT_FALSE(ok);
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
    EXPECT_EQ(Load("data\\font\\a.fnt"), "from two");
    EXPECT_EQ(Load("DATA/ONLY.TXT"), "only in one");

    DWORD size = 5;
    void* empty = oak->Resource_Load("empty.txt", &size);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    oak->Resource_Free(empty);

    oak->Resource_RemovePack(Path("TWO.zip").c_str());
    EXPECT_EQ(Load("data/font/a.fnt"), "from one") << "pack names compare without case";
    oak->Resource_RemoveAllPacks();
    bool ok = true;
    Load("data/font/a.fnt", &ok);
    EXPECT_FALSE(ok);
}

TEST_F(ResourceTest, AbsoluteNamesNeverLookIntoPacks)
{
    WriteZip(Path("pack.zip"), {{"x.txt", "packed"}});
    ASSERT_TRUE(oak->Resource_AttachPack(Path("pack.zip").c_str(), nullptr));
    bool ok = true;
    Load("/x.txt", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Load("x.txt"), "packed");
}

TEST_F(ResourceTest, PackAttachesOnceAndMustBeAZip)
{
    WriteZip(Path("pack.zip"), {{"a.txt", "a"}});
    WriteFile(Path("fake.zip"), "this is not a zip archive at all");
    EXPECT_TRUE(oak->Resource_AttachPack(Path("pack.zip").c_str(), nullptr));
    std::string other = Path("PACK.ZIP");
    std::replace(other.begin(), other.end(), '/', '\\');
    EXPECT_FALSE(oak->Resource_AttachPack(other.c_str(), nullptr)) << "same pack with other case and slashes";
    EXPECT_FALSE(oak->Resource_AttachPack(Path("fake.zip").c_str(), nullptr));
    EXPECT_FALSE(oak->Resource_AttachPack(Path("missing.zip").c_str(), nullptr));
}

//! Flips the bytes of the zip where the first occurrence of marker sits.
void Corrupt(const std::string& path, const std::string& marker, char with)
{
    std::string bytes = ReadFile(path);
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    for (std::size_t i = 0; i < marker.size(); ++i)
        bytes[at + i] = with;
    WriteFile(path, bytes);
}

TEST_F(ResourceTest, CorruptEntryFailsWithoutTryingTheDisk)
{
    // Stored (uncompressed) data can be damaged in place; the CRC then no longer matches.
    zipFile zip = zipOpen(Path("bad.zip").c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip(zip, "bad.txt", &info, nullptr, 0, nullptr, 0, nullptr, 0, 0), ZIP_OK);
    const std::string text = "PAYLOAD-PAYLOAD-PAYLOAD";
    zipWriteInFileInZip(zip, text.data(), static_cast<unsigned>(text.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    Corrupt(Path("bad.zip"), "LOAD-PAY", 'z');
    ASSERT_TRUE(oak->Resource_AttachPack(Path("bad.zip").c_str(), nullptr));
    const std::string diskCopy = platform::ExecutableFolder() + "BAD.TXT";
    WriteFile(diskCopy, "on disk");

    bool ok = true;
    Load("BAD.TXT", &ok);
    EXPECT_FALSE(ok) << "a pack entry that cannot be read is not looked for on the disk";
    EXPECT_STREQ(oak->System_GetErrorMessage(), "Can't load resource: BAD.TXT");
    EXPECT_THAT(ReadFile(logPath), HasSubstr("corrupt"));
    std::filesystem::remove(diskCopy);
}

//! Marks every entry of a zip as encrypted (general-purpose bit 0 in local and central headers).
void MarkEncrypted(const std::string& path)
{
    std::string bytes = ReadFile(path);
    const std::pair<std::string, std::size_t> headers[] = {{std::string("PK\x03\x04", 4), 6},
                                                           {std::string("PK\x01\x02", 4), 8}};
    for (const auto& header : headers)
        for (std::size_t at = bytes.find(header.first); at != std::string::npos; at = bytes.find(header.first, at + 4))
            bytes[at + header.second] = static_cast<char>(bytes[at + header.second] | 1);
    WriteFile(path, bytes);
}

TEST_F(ResourceTest, EncryptedEntriesAreRefusedNotMisread)
{
    WriteZip(Path("secret.zip"), {{"secret.txt", "ciphertext stand-in"}});
    MarkEncrypted(Path("secret.zip"));
    ASSERT_TRUE(oak->Resource_AttachPack(Path("secret.zip").c_str(), "password"));
    bool ok = true;
    Load("secret.txt", &ok);
    EXPECT_FALSE(ok);
    const std::string log = ReadFile(logPath);
    EXPECT_THAT(log, HasSubstr("encrypted"));
    EXPECT_THAT(log, HasSubstr("Can't load resource: secret.txt\n"));
}

TEST_F(ResourceTest, PlainEntriesOfAPackWithPasswordStillLoad)
{
    WriteZip(Path("plain.zip"), {{"plain.txt", "plain"}});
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
        for (char* name = (oak->*enumerate)(wildcard.c_str()); name; name = (oak->*enumerate)(nullptr))
            names.push_back(name);
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(collect(&OAK::Resource_EnumFiles, Path("list/*.txt")), (Names{"B.TXT", "a.txt", "ab.txt"}));
    EXPECT_EQ(collect(&OAK::Resource_EnumFiles, Path("LIST/?.TXT")), (Names{"B.TXT", "a.txt"}));
    EXPECT_EQ(collect(&OAK::Resource_EnumFiles, Path("list/*.*")), (Names{"B.TXT", "a.txt", "ab.txt", "c.dat"}));
    EXPECT_EQ(collect(&OAK::Resource_EnumFolders, Path("list/*")), (Names{"Sub2", "sub1"}));
    EXPECT_EQ(collect(&OAK::Resource_EnumFiles, Path("list/*.png")), Names{});
    EXPECT_EQ(collect(&OAK::Resource_EnumFiles, Path("nowhere/*")), Names{});
    EXPECT_EQ(oak->Resource_EnumFiles(nullptr), nullptr) << "the search ended";
}

} // namespace
} // namespace engine_test
