/*
 * Loads resource files into malloc blocks, looking first in attached zip packs and then on disk,
 * and lists files or folders matching a wildcard. Resource_Load sends names that are not rooted to
 * LoadFromPacks, which reopens each pack in m_packs order and compares entry names by PackKey;
 * only when no pack holds the name does LoadFromDisk read the file. Blocks from either path go
 * back through Resource_Free. Resource_MakePath and the enumeration calls return pointers into
 * member buffers that hold only until their next call.
 */
#include "engine/OAK_Impl.h"

#include "platform/Paths.h"
#include "platform/TextHelpers.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace
{

//! Pack entry names and wanted names are compared upper-cased with "\\" for every "/".
std::string PackKey(const std::string& name)
{
    // Example: "data/Gfx.png" and "DATA\gfx.PNG" both give "DATA\GFX.PNG", so pack lookups ignore
    // the separator and letter case.
    std::string key(name);
    for (char& c : key)
        c = (c == '/') ? '\\' : platform::UpperAscii(c);
    return key;
}

//! Names that start at the root (or with a drive letter) never look into the packs.
bool IsRootedName(const char* name)
{
    // The '\0' test keeps an empty name from reading past its terminator; "C:x" and "/a" are
    // rooted, "" and "a/b" are not.
    return name[0] == '\\' || name[0] == '/' || (name[0] != '\0' && name[1] == ':');
}

//! Windows wildcard match: '*' any run, '?' one character, letter case ignored.
bool WildcardMatch(const char* pattern, const char* name)
{
    // starPattern and starName remember the latest '*', so a later mismatch can retry with that
    // star taking one more character of the name.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name)
    {
        if (*pattern == '*')
        {
            starPattern = ++pattern;
            starName = name;
        }
        else if (*pattern == '?' || platform::LowerAscii(*pattern) == platform::LowerAscii(*name))
        {
            ++pattern;
            ++name;
        }
        else if (starPattern)
        {
            // Example: "*.png" against "a.png": the star is recorded, '.' fails against 'a', so
            // the star takes "a" and ".png" then matches character by character.
            pattern = starPattern;
            name = ++starName;
        }
        else
            return false;
    }
    // Once the name is used up, only stars may remain: "a*" matches "a", "a?" does not.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

//! An empty file still gives a block the caller can free.
void* AllocateBlock(std::size_t size)
{
    // malloc(0) may return null; asking for one byte keeps null meaning only a failed allocation.
    return std::malloc(size > 0 ? size : 1);
}

// Deleter that closes an archive with zip_discard, so nothing is ever written back to the pack.
struct ZipDiscarder
{
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscarder>;

// Deleter that closes an opened entry on every return path of ReadEntry.
struct ZipFileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipEntry = std::unique_ptr<zip_file_t, ZipFileCloser>;

//! Opens a pack for reading; null when the file is missing or not a zip archive (an empty file is none either).
ZipArchive OpenPack(const std::string& path)
{
    std::error_code error;
    // On failure file_size returns -1 cast to uintmax_t and sets error, so a missing file and an
    // empty file both give null before libzip is asked.
    if (std::filesystem::file_size(path, error) == 0 || error)
        return nullptr;
    int status = 0;
    // The libzip status code is not kept; callers only see whether an archive came back.
    return ZipArchive(zip_open(path.c_str(), ZIP_RDONLY, &status));
}

//! Reads one entry of an open pack whole, decrypting it with password when it is encrypted; null on any
//! failure, with the reason in why.
void* ReadEntry(zip_t* zip, zip_uint64_t index, const std::string& password, zip_uint64_t size, std::string& why)
{
    // An empty password opens the entry plainly; any other password is passed for decryption.
    ZipEntry entry(password.empty() ? zip_fopen_index(zip, index, 0)
                                    : zip_fopen_index_encrypted(zip, index, 0, password.c_str()));
    if (!entry)
    {
        why = std::string("the entry cannot be opened: ") + zip_strerror(zip);
        return nullptr;
    }
    // A damaged pack may claim any size: the block grows with the data really read, never ahead of it.
    std::size_t capacity = static_cast<std::size_t>(std::min<zip_uint64_t>(size, 1u << 16));
    void* block = AllocateBlock(capacity);
    std::size_t done = 0;
    while (block && done < size)
    {
        if (done == capacity)
        {
            // Example: a claimed size of 200000 starts at 65536, grows to 131072, then stops at
            // 200000; a size of 0 gives a one-byte block and no reads.
            capacity = static_cast<std::size_t>(std::min<zip_uint64_t>(capacity * 2, size));
            void* grown = std::realloc(block, capacity);
            if (!grown)
                break;
            block = grown;
        }
        const zip_int64_t got = zip_fread(entry.get(), static_cast<char*>(block) + done, capacity - done);
        // Zero or a negative count means end or error before the claimed size; done then differs
        // from size and the check below fails.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    // The checksum is verified when the entry reports its end, so read once more past the claimed size.
    char beyond = 0;
    // Success needs all three: a block, exactly size bytes, and an extra read that returns 0; a
    // longer entry or a checksum error fails here.
    if (!block || done != size || zip_fread(entry.get(), &beyond, 1) != 0)
    {
        why = block ? std::string("the entry is truncated or corrupt: ") + zip_file_strerror(entry.get())
                    : std::string("out of memory");
        std::free(block);
        return nullptr;
    }
    return block;
}

} // namespace

// A null name gives null without posting an error.
void* OAK_Impl::Resource_Load(const char* filename, DWORD* size)
{
    if (!filename)
        return nullptr;
    if (!IsRootedName(filename))
    {
        bool found = false;
        void* block = LoadFromPacks(filename, size, found);
        // found is set as soon as a pack holds the name, so a damaged pack entry returns null
        // instead of falling back to a copy on disk.
        if (found)
            return block;
    }
    return LoadFromDisk(filename, size);
}

void* OAK_Impl::LoadFromPacks(const char* filename, DWORD* size, bool& found)
{
    const std::string wanted = PackKey(filename);
    // The newest pack is first, so its entries shadow older packs; each pack is reopened on every
    // load and closed when zip leaves scope.
    for (const ResourcePack& pack : m_packs)
    {
        ZipArchive zip = OpenPack(pack.path);
        // A pack that has become unreadable since it was attached is skipped silently.
        if (!zip)
            continue;
        const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
        for (zip_int64_t index = 0; index < count; ++index)
        {
            zip_stat_t info;
            // Entries whose stat fails or lacks a name or size are passed over; ZIP_FL_ENC_RAW
            // gives the stored name bytes without conversion.
            if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW, &info) != 0 ||
                !(info.valid & ZIP_STAT_NAME) || !(info.valid & ZIP_STAT_SIZE) || PackKey(info.name) != wanted)
                continue;
            found = true;
            std::string why;
            void* block = ReadEntry(zip.get(), static_cast<zip_uint64_t>(index), pack.password, info.size, why);
            if (!block)
            {
                System_Log("Pack %s: %s", pack.path.c_str(), why.c_str());
                PostError(std::string("Can't load resource: ") + filename);
                return nullptr;
            }
            // size may be null and is written only on success, narrowed to DWORD.
            if (size)
                *size = static_cast<DWORD>(info.size);
            return block;
        }
    }
    return nullptr;
}

void* OAK_Impl::LoadFromDisk(const char* filename, DWORD* size)
{
    // Relative names start at the executable folder through Resource_MakePath before ResolvePath
    // maps them.
    const std::string path = platform::ResolvePath(Resource_MakePath(filename));
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    // A folder or other non-regular path is refused before fopen and takes the same error path as
    // a missing file.
    std::FILE* file = regular ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!file)
    {
        PostError(std::string("Can't load resource: ") + filename);
        return nullptr;
    }
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    // A size that cannot be read gives no block and the same error.
    void* block = error ? nullptr : AllocateBlock(static_cast<std::size_t>(length));
    if (!block)
    {
        std::fclose(file);
        PostError(std::string("Can't load resource: ") + filename);
        return nullptr;
    }
    // got can fall short of length if the file shrank; that is not treated as an error, and *size
    // reports the bytes really read.
    const std::size_t got = std::fread(block, 1, static_cast<std::size_t>(length), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        std::free(block);
        PostError(std::string("Can't load resource: ") + filename);
        return nullptr;
    }
    if (size)
        *size = static_cast<DWORD>(got);
    return block;
}

// Both loaders allocate with malloc or realloc, so free releases either kind of block.
void OAK_Impl::Resource_Free(void* res)
{
    std::free(res);
}

bool OAK_Impl::Resource_AttachPack(const char* filename, const char* password)
{
    ResourcePack pack;
    // Resource_MakePath overwrites m_pathBuffer on each call, hence two calls; the key comes from
    // the unresolved path so Resource_RemovePack can derive the same key.
    pack.path = platform::ResolvePath(Resource_MakePath(filename));
    pack.key = PackKey(Resource_MakePath(filename));
    pack.password = password ? password : "";
    // A key already attached is rejected, so each key appears at most once in m_packs.
    for (const ResourcePack& attached : m_packs)
        if (attached.key == pack.key)
            return false;
    // The pack must open as a zip now; this archive is discarded at once and reopened on each
    // load.
    if (!OpenPack(pack.path))
        return false;
    // Inserting at the front makes the newest pack searched first.
    m_packs.insert(m_packs.begin(), std::move(pack));
    return true;
}

void OAK_Impl::Resource_RemovePack(const char* filename)
{
    // Same key derivation as Resource_AttachPack; a name never attached changes nothing.
    const std::string key = PackKey(Resource_MakePath(filename));
    const auto found =
        std::find_if(m_packs.begin(), m_packs.end(), [&](const ResourcePack& pack) { return pack.key == key; });
    if (found != m_packs.end())
        m_packs.erase(found);
}

void OAK_Impl::Resource_RemoveAllPacks()
{
    m_packs.clear();
}

char* OAK_Impl::Resource_MakePath(const char* filename)
{
    // A null name becomes empty, which yields the executable folder itself.
    std::string path = filename ? filename : "";
    // Backslashes become '/' before the absolute-path test.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!platform::IsAbsolutePath(path))
        path.insert(0, platform::ExecutableFolder());
    // The result lives in m_pathBuffer until the next call, so callers copy it before calling
    // again.
    m_pathBuffer = std::move(path);
    return m_pathBuffer.data();
}

char* OAK_Impl::Resource_EnumFiles(const char* wildcard)
{
    return EnumEntries(wildcard, false);
}

char* OAK_Impl::Resource_EnumFolders(const char* wildcard)
{
    return EnumEntries(wildcard, true);
}

// A non-null wildcard starts a new search and null continues the last one. Files and folders share
// one cursor, so entries of the other kind are stepped over. After the last match the list is
// cleared and null returned.
char* OAK_Impl::EnumEntries(const char* wildcard, bool folders)
{
    if (wildcard)
        StartSearch(wildcard);
    while (m_searchNext < m_searchEntries.size())
    {
        const SearchEntry& entry = m_searchEntries[m_searchNext++];
        if (entry.folder == folders)
        {
            m_searchResult = entry.name;
            return m_searchResult.data();
        }
    }
    m_searchEntries.clear();
    m_searchNext = 0;
    return nullptr;
}

void OAK_Impl::StartSearch(const char* wildcard)
{
    m_searchEntries.clear();
    m_searchNext = 0;
    const std::string path = Resource_MakePath(wildcard);
    const std::size_t slash = path.rfind('/');
    const std::string folder = platform::ResolvePath(path.substr(0, slash + 1));
    std::string pattern = path.substr(slash + 1);
    if (pattern == "*.*")
        pattern = "*"; // as on Windows, where "*.*" also matches names without a dot
    std::error_code error;
    // With the error overload an unreadable folder gives no entries instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        // An entry whose type cannot be read is listed as a file.
        if (WildcardMatch(pattern.c_str(), name.c_str()))
            m_searchEntries.push_back({name, entry.is_directory(typeError)});
    }
    // Sorting uses plain byte order, so upper-case names come before lower-case ones.
    std::sort(m_searchEntries.begin(), m_searchEntries.end(),
              [](const SearchEntry& a, const SearchEntry& b) { return a.name < b.name; });
}
