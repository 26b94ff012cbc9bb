#pragma once

#include <functional>
#include <string>
#include <vector>

struct stat;

namespace platform
{

// Where a file is opened, created, renamed or removed: its folder, opened, and its name in that folder. This is the
// one owner of the locked save folder's descriptors.
//
// Below the owned folder (the save folder whose lock this process holds) the folder is reached from the owned
// folder's own descriptor, never by its path, and so is the letter-case lookup of every name below it: the owned
// folder moved away goes on getting the game's files, one that was removed gets none (the system refuses to create
// files in it), and a folder that another copy of the game has put under the old path is never touched. Folders
// are opened for their path only (O_PATH), so a folder whose listing is forbidden still takes files whose names are
// known. Elsewhere the folder is opened by its path, as it stands.
//
// Links go by their owner: a link is followed only when it belongs to the user running the game or to root (when
// root runs the game, only root's links). Any other link, the folder owner's included, counts as missing, and the
// link reporter hears of it. The decision and the use are one step on one link: a name is opened without following
// it, and only when it turns out to be a link is that very link opened, judged, read once and the text read opened
// in turn, relative targets from the link's own folder. Below the owned folder the folders on the way go so too.
class FileLocation
{
public:
    enum class Use
    {
        Existing,        //!< the folders on the way must be there
        CreatingFolders, //!< missing folders on the way are made; a link not followed is replaced by one
    };

    //! The folder of path (as ResolvePath gives it), opened for use.
    FileLocation(const std::string& path, Use use);
    ~FileLocation();
    FileLocation(const FileLocation&) = delete;
    FileLocation& operator=(const FileLocation&) = delete;

    //! The folder's descriptor (opened for its path only); -1 when it cannot be reached (errno, right after
    //! construction, says why).
    int Folder() const { return m_folder; }
    //! The file's name in the folder.
    const std::string& Name() const { return m_name; }
    //! The path the location was made for (once Open followed links, the last target's, for messages).
    const std::string& Path() const { return m_path; }

    //! Opens what the name stands for, as openat with flags and mode, following the links that may be followed (each
    //! one read once and judged on the link that was read); the location then names the last target (Folder, Name,
    //! Path). A link that may not be followed counts as missing (-1, ENOENT), but with O_PATH the link itself is
    //! opened (for a writer to replace it), and with O_CREAT a new file takes the link's place (never its
    //! target's). -1 with errno otherwise.
    int Open(int flags, unsigned mode = 0);

    //! A new file beside the file, made exclusively (never through a link) with flags and mode under a hidden name
    //! marked as the game's own ("." + name + ".oak-" + six random letters), which goes to temp; -1 with errno.
    int CreateTemporaryFile(int flags, unsigned mode, std::string& temp) const;
    //! The name of the file whose temporary file name is; empty when name is no such temporary name.
    static std::string TargetOfTemporaryName(const std::string& name);

    //! Puts the new entry under temp (in the same folder) in the place of what Open found under the name (old, as
    //! fstat gave it, a link not followed included; null for nothing) and removes that: never whatever else took
    //! the name meanwhile (that stays, the new entry goes, and the result is false with EAGAIN).
    bool Replace(const std::string& temp, const struct stat* old) const;

    //! The folder at path opened for its path only (closed on exec); -1 with errno when it cannot be reached.
    //! The caller closes it.
    static int OpenFolder(const std::string& path, Use use);

    //! path with each component below the owned folder that does not exist looked up ignoring letter case, inside
    //! the owned folder; false (resolved untouched) when path does not lie below the owned folder.
    static bool ResolveBelowOwnedFolder(const std::string& path, std::string& resolved);

    //! The names in the folder open as folderFd, without "." and ".."; none when it cannot be listed.
    static std::vector<std::string> ListNames(int folderFd);

    //! The entry of the folder open as folderFd whose name equals name ignoring ASCII letter case (the smallest
    //! such name); false when there is none or the folder cannot be listed.
    static bool FindIgnoringCase(int folderFd, const std::string& name, std::string& found);

    //! From now on the files below folder are reached through folderFd, an open descriptor of it, until
    //! ReleaseFolder. Takes over folderFd and lockFd (the descriptor that holds the folder's lock, folderFd or
    //! another). A process forked from this one closes its copies of both at once and owns no folder.
    static void OwnFolder(const std::string& folder, int folderFd, int lockFd);
    //! Closes the descriptors handed over with folderFd, letting go of the lock; files are reached by their paths
    //! again, unless another folder has been owned since. Nothing happens in a forked child.
    static void ReleaseFolder(int folderFd);
    //! Whether folderFd was handed over by OwnFolder and not released (false in a forked child).
    static bool Holds(int folderFd);

    //! Called with the text of a warning for every link that is not followed (the empty function: no one).
    static void SetLinkReporter(std::function<void(const std::string&)> reporter);

private:
    int m_folder = -1;
    std::string m_name;
    std::string m_path;
    int m_linksLeft; //!< how many more links Open may follow
};

} // namespace platform
