#include "fuzz/support/FuzzSupport.h"

#include <minizip/unzip.h>

#include <string>
#include <vector>

// A zip pack attached to the engine; every entry it lists (up to 16) is read back through Resource_Load.

namespace
{
std::vector<std::string> EntryNames(const std::string& path)
{
    std::vector<std::string> names;
    unzFile zip = unzOpen(path.c_str());
    if (!zip)
        return names;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK && names.size() < 16; status = unzGoToNextFile(zip))
    {
        unz_file_info info;
        char name[261];
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        names.emplace_back(name);
    }
    unzClose(zip);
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
        DWORD length = 0;
        if (void* block = oak->Resource_Load(name.c_str(), &length))
            oak->Resource_Free(block);
    }
    oak->Resource_RemovePack(path.c_str());
    return 0;
}
