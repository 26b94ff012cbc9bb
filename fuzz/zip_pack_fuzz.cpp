/*
 * Writes the fuzz input to a file, attaches it to the engine as a resource pack, then loads each
 * entry name through the engine and detaches the pack. The names are listed by libzip separately
 * from the engine's own reading, so they come straight from the archive.
 */
#include "fuzz/support/FuzzSupport.h"

#include <zip.h>

#include <string>
#include <vector>

// A zip pack attached to the engine; every entry it lists (up to 16) is read back through Resource_Load.

namespace
{
std::vector<std::string> EntryNames(const std::string& path)
{
    std::vector<std::string> names;
    int status = 0;
    // A failed open returns no names, so the load loop simply runs zero times.
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &status);
    if (!zip)
        return names;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    // At most 16 names are kept, which bounds the loads one input can cause; a negative count
    // stops the loop at once.
    for (zip_int64_t index = 0; index < count && names.size() < 16; ++index)
        if (const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW))
            names.emplace_back(name);
    // The archive is closed without writing anything back, matching the read-only open.
    zip_discard(zip);
    return names;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OAK* oak = fuzz::Engine();
    const std::string path = fuzz::WriteInput("pack.zip", data, size);
    if (!oak->Resource_AttachPack(path.c_str()))
        return 0;
    for (const std::string& name : EntryNames(path))
    {
        if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))
            continue; // rooted names never look into packs
        // A null block means the entry could not be loaded and there is nothing to free.
        DWORD length = 0;
        if (void* block = oak->Resource_Load(name.c_str(), &length))
            oak->Resource_Free(block);
    }
    // Detaching by the same path means the next input starts without this pack.
    oak->Resource_RemovePack(path.c_str());
    return 0;
}
