#pragma once

#include <string>
#include <utility>
#include <vector>

namespace test_support
{

//! How WriteZipPack stores its entries.
struct ZipPackOptions
{
    std::string password; //!< empty: no encryption; else the standard (traditional) zip encryption
    bool aes = false;     //!< with a password: AES-256 instead of the traditional encryption
    bool stored = false;  //!< entries kept uncompressed, so their bytes can be found in the file
};

//! Writes a zip pack of (name, content) entries; false when the archive could not be made.
bool WriteZipPack(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                  const ZipPackOptions& options = {});

} // namespace test_support
