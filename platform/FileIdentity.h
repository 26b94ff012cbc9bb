#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Which file sits at a path and in which version: a file replaced (a new inode, as editors and `sed -i` make) or
// written in place (a new modification time) no longer has the identity it had.

namespace platform
{

struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

//! The identity of the regular file at path (resolved); empty when none is there. A link is not followed: what a
//! link points to can change without the link changing.
std::optional<FileIdentity> GetFileIdentity(const std::string& path);

} // namespace platform
