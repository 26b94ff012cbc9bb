/*
 * Checks player names, tests whether a path can be read, renames a file aside under the first free
 * numbered name, lists the state files in a folder, and fingerprints files. MarkOfFile and
 * StillHolds work as a pair: a mark taken when a file is read or written is later compared with
 * what a save would write, to decide whether the save must write. Opening, renaming, listing and
 * file identity all go through the platform layer.
 */
#include "src/Base/GameManager/PlayerFiles.h"

#include "framework/services/CGameLog.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

// IsStateFileName and FindStateFileNames strip this suffix from a file name to get the player's
// name.
const char* const kStateFileSuffix = "_state.xml";
const char* const kTwinAsideSuffix = ".case-twin";

namespace
{

// A file name holds at most 255 bytes; the state file adds its suffix to the name, and saving adds a temporary
// prefix and suffix of twelve bytes, moving aside a suffix of up to fourteen.
constexpr std::size_t kMaxPlayerNameLength = 200;

// MoveFileAside tries suffix, suffix-2 and so on up to suffix-1000; when all of them exist it
// fails.
constexpr int kMaxAsideNames = 1000;

bool IsControlCharacter(char c)
{
    // The cast keeps bytes 0x80 and above (UTF-8 letters) out of the control range, so only
    // 0x00..0x1F and DEL count.
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first so the offset cannot wrap; an empty suffix matches any text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string AsideName(const std::string& path, const std::string& suffix, int attempt)
{
    // Attempt 1 adds the bare suffix and later attempts add a number: "a.xml", ".damaged", 3 gives
    // "a.xml.damaged-3".
    return path + suffix + (attempt == 1 ? std::string() : "-" + ToString(attempt));
}

std::size_t ContentHash(const std::string& content)
{
    // std::hash gives equal values for equal strings only within one run of the program, so marks
    // compare with content hashed in the same run.
    return std::hash<std::string>()(content);
}

} // namespace

// The checks run in order and the first fault wins: "a/.." is reported for its separator. Lengths
// count bytes, so 201 bytes fail. Any "..", even inside "a..b", is refused.
std::string GetPlayerNameFault(const std::string& name)
{
    if (name.empty())
        return "the name is empty";
    if (name.size() > kMaxPlayerNameLength)
        return "the name is longer than " + ToString(kMaxPlayerNameLength) + " bytes";
    if (name.find_first_of("/\\") != std::string::npos)
        return "the name holds a path separator";
    if (name.find("..") != std::string::npos)
        return "the name holds \"..\"";
    if (std::any_of(name.begin(), name.end(), IsControlCharacter))
        return "the name holds a control character";
    return std::string();
}

EFileAccess GetFileAccess(const std::string& path)
{
    std::FILE* file = platform::OpenRegularFile(path, "rb");
    if (!file)
        return errno == ENOENT ? EFileAccess::Missing : EFileAccess::Unreadable;
    std::fclose(file);
    return EFileAccess::Readable;
}

bool MoveFileAside(const std::string& path, const std::string& suffix)
{
    // The path is resolved once, so every probe, the rename and the log use the same platform
    // path.
    const std::string resolved = platform::ResolvePath(path);
    std::string fault = "every spare name is taken";
    for (int attempt = 1; attempt <= kMaxAsideNames; ++attempt)
    {
        const std::string aside = AsideName(resolved, suffix, attempt);
        // Names that already exist are skipped, so no earlier aside file is replaced.
        if (platform::PathExists(aside))
            continue;
        if (!platform::RenameFile(resolved, aside))
        {
            // A failed rename ends the search at once with the system's reason; errno is read
            // before any logging can change it.
            fault = std::strerror(errno);
            break;
        }
        CGameLog::Instance()->Warning("Moved the file " + resolved + " aside to " + aside);
        return true;
    }
    CGameLog::Instance()->Error("Failed to move a file aside: " + fault + " (" + resolved + ")");
    return false;
}

bool IsStateFileName(const std::string& file)
{
    const std::size_t suffixLength = std::strlen(kStateFileSuffix);
    // "Ann_state.xml" gives "Ann" and passes, while "_state.xml" gives an empty name and fails.
    return EndsWith(file, kStateFileSuffix) && GetPlayerNameFault(file.substr(0, file.size() - suffixLength)).empty();
}

std::vector<std::string> FindStateFileNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::string& file : platform::ListFolder(folder))
    {
        // Files without the suffix are skipped silently; only bad names behind the suffix are
        // logged.
        if (!EndsWith(file, kStateFileSuffix))
            continue;
        const std::string name = file.substr(0, file.size() - std::string(kStateFileSuffix).size());
        const std::string fault = GetPlayerNameFault(name);
        if (fault.empty())
            names.push_back(name);
        else
            CGameLog::Instance()->Warning("Skipped the state file " + file + ": " + fault);
    }
    // Byte order puts upper case first: "Zed" comes before "ann".
    std::sort(names.begin(), names.end());
    return names;
}

// The identity is taken before and after the reading: a file written to meanwhile gets no mark, so the next save
// writes it.
FileMark MarkOfFile(const std::string& path)
{
    const std::optional<platform::FileIdentity> before = platform::GetFileIdentity(path);
    std::string content;
    if (!before || platform::ReadRegularFile(path, content) != platform::FileState::Read ||
        platform::GetFileIdentity(path) != before)
        return std::nullopt;
    // The mark keeps the identity taken before reading, which equals the one taken after.
    return SFileMark{ContentHash(content), *before};
}

bool StillHolds(const std::string& path, const std::string& content, const FileMark& mark)
{
    // A null mark never holds, so a file with an unknown mark is always written. The size is
    // compared first as a cheap test, then the content hash, then the identity now on disk. A file
    // that is missing now gives no identity and fails the last test.
    return mark && mark->file.size == content.size() && mark->contentHash == ContentHash(content) &&
           platform::GetFileIdentity(path) == mark->file;
}
