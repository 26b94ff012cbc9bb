/*
 * Writes test zip archives with libzip. WriteZipPack makes the target folder, opens a truncated
 * archive and passes each entry to AddEntry. AddEntry adds the entry from its buffer, then sets
 * its compression and any encryption. Any failure discards the archive.
 */
#include "tests/support/ZipPack.h"

#include <zip.h>

#include <filesystem>

namespace test_support
{

namespace
{

bool AddEntry(zip_t* zip, const std::string& name, const std::string& content, const ZipPackOptions& options)
{
    // With freep 0, libzip does not own or free content; it reads the bytes later, during
    // zip_close.
    zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW);
    if (index < 0)
    {
        // The source is freed here only because adding failed; once added, the archive owns it.
        zip_source_free(source);
        return false;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(zip, at, options.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0)
        return false;
    if (options.password.empty())
        return true;
    const zip_uint16_t method = options.aes ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
    return zip_file_set_encryption(zip, at, method, options.password.c_str()) == 0;
}

} // namespace

bool WriteZipPack(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                  const ZipPackOptions& options)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    int status = 0;
    // ZIP_TRUNCATE drops whatever archive was at path, so only the given entries end up in it.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &status);
    if (!zip)
        return false;
    for (const auto& entry : entries)
        if (!AddEntry(zip, entry.first, entry.second, options))
        {
            // zip_discard closes the handle without writing the archive.
            zip_discard(zip);
            return false;
        }
    // The buffers are read only now, while entries still lives.
    return zip_close(zip) == 0;
}

} // namespace test_support
