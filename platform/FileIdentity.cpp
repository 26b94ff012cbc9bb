/*
 * Reads the device, inode, size and modification time of the regular file at a resolved path,
 * reaching it through its opened folder, and compares two such readings field by field.
 */
#include "platform/FileIdentity.h"

#include "platform/FileLocation.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <tuple>

namespace platform
{

bool FileIdentity::operator==(const FileIdentity& other) const
{
    // Equal only when all five fields match, so the same inode with a newer nanosecond time still
    // differs.
    return std::tie(device, inode, size, modifiedSeconds, modifiedNanoseconds) ==
           std::tie(other.device, other.inode, other.size, other.modifiedSeconds, other.modifiedNanoseconds);
}

std::optional<FileIdentity> GetFileIdentity(const std::string& path)
{
    const FileLocation where(ResolvePath(path), FileLocation::Use::Existing);
    struct stat info;
    // An unreachable folder, a link (not followed, so S_ISREG fails) or any non-regular entry
    // gives no identity.
    if (where.Folder() < 0 ||
        ::fstatat(where.Folder(), where.Name().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    FileIdentity identity;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = static_cast<std::uint64_t>(info.st_size);
    identity.modifiedSeconds = info.st_mtim.tv_sec;
    identity.modifiedNanoseconds = info.st_mtim.tv_nsec;
    return identity;
}

} // namespace platform
