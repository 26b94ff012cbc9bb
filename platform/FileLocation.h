#pragma once

#include <string>

namespace platform
{

// Where a file is opened, created, renamed or removed: its folder, opened, and its name in that folder.
//
// Below the owned folder (the save folder whose lock this process holds) the folder is reached from the owned
// folder's own descriptor, never by its path: the owned folder moved away goes on getting the game's files, one
// that was removed gets none (the system refuses to create files in it), and a folder that another copy of the
// game has put under the old path is never touched. A writer there follows no link, neither for the folders on
// the way nor (the writers see to that) for the file itself: a link that someone else put there never leads the
// game's data into another file. Elsewhere the folder is opened by its path, as it stands.
class FileLocation
{
public:
    enum class Use
    {
        Read,                 //!< links are followed
        Write,                //!< below the owned folder no link is followed
        WriteCreatingFolders, //!< as Write; missing folders on the way are made
    };

    //! The folder of path (as ResolvePath gives it), opened for use.
    FileLocation(const std::string& path, Use use);
    ~FileLocation();
    FileLocation(const FileLocation&) = delete;
    FileLocation& operator=(const FileLocation&) = delete;

    //! The folder's descriptor; -1 when it cannot be reached (errno, right after construction, says why).
    int Folder() const { return m_folder; }
    //! The file's name in the folder.
    const std::string& Name() const { return m_name; }

    //! The folder at path opened for use (read-only, closed on exec); -1 with errno when it cannot be reached.
    //! The caller closes it.
    static int OpenFolder(const std::string& path, Use use);

    //! From now on the files below folder are reached through folderFd, an open descriptor of it that the caller
    //! keeps open until ForgetOwnedFolder. A process forked from this one owns no folder.
    static void OwnFolder(const std::string& folder, int folderFd);
    //! Files are reached by their paths again, unless another folder has been owned since folderFd was.
    static void ForgetOwnedFolder(int folderFd);

private:
    int m_folder = -1;
    std::string m_name;
};

} // namespace platform
