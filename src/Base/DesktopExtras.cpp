/*
 * Carries out the desktop requests that scripts make, using paths built as the executable's folder
 * plus a given name and resolved through platform::ResolvePath. The wallpaper and screen-saver
 * requests first check that the resolved file opens as a regular file, then store its resolved
 * path through KeepDesktopValue. The document copy checks the name and the folder, then goes
 * through CopyReplacing. Every outcome is written to the game log.
 */
#include "src/Base/DesktopExtras.h"

#include "framework/services/CGameLog.h"
#include "framework/services/CRegistryKey.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{

const char* const kDesktopKey = "Control Panel\\Desktop";

bool IsReadableFile(const std::string& path)
{
    // The file is opened only to prove it is there and readable; the handle is closed at once.
    std::FILE* file = platform::OpenRegularFile(path, "rb");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

bool IsPlainFileName(const std::string& name)
{
    // "notes.txt" passes, while "a/notes.txt" and "a\notes.txt" fail, so the copy cannot land
    // outside the documents folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// Keeps path under the desktop key's value; what the log says names what on this platform stays unchanged.
void KeepDesktopValue(const std::string& value, const std::string& path, const std::string& what)
{
    CRegistryKey desktop(kDesktopKey);
    if (!desktop.SetString(value, path))
    {
        CGameLog::Instance()->Error("Failed to keep the " + what + ": the registry value " + value +
                                    " cannot be written (" + path + ")");
        return;
    }
    CGameLog::Instance()->Info("The " + what + " is kept as " + path + "; this platform leaves the desktop's own " +
                               what + " unchanged");
}

// Copies through a file beside the target that then replaces it, so a failed copy leaves the old file whole; the
// empty text when it worked, else why not.
std::string CopyReplacing(const std::string& source, const std::string& target)
{
    std::string data;
    // The message comes from errno as the failed read left it.
    if (platform::ReadRegularFile(source, data) != platform::FileState::Read)
        return std::string("the resource cannot be read: ") + std::strerror(errno);
    // The whole resource is held in memory before the write starts.
    if (!platform::WriteFileAtomically(target, data))
        return std::strerror(errno);
    return std::string();
}

} // namespace

std::string GetModuleFolder()
{
    return platform::ExecutableFolder();
}

std::string ChooseWallpaperSuffix(int width, int height)
{
    // The products are computed in long long so that large sizes cannot overflow int. For
    // 1024x768, 3072 equals 3072 (4:3, as wide as 1024), which gives "-1024x768.bmp". For
    // 1920x1080, 5760 differs from 4320, which gives "-1280x800.bmp". For 1600x1200 (4:3, wider),
    // the result is "-1280x960.bmp".
    if (static_cast<long long>(width) * 3 != static_cast<long long>(height) * 4)
        return "-1280x800.bmp";
    if (width == 1024)
        return "-1024x768.bmp";
    return width < 1024 ? "-800x600.bmp" : "-1280x960.bmp";
}

void SetSystemWallpaper(const std::string& name)
{
    // The size is the desktop's, not the game's 1024x768 window.
    const platform::DisplayMode screen = platform::GetPlatform().DesktopMode();
    const std::string path = GetModuleFolder() + name + ChooseWallpaperSuffix(screen.width, screen.height);
    const std::string file = platform::ResolvePath(path);
    if (!IsReadableFile(file))
    {
        CGameLog::Instance()->Error("Failed to set the desktop wallpaper: there is no bitmap " + path);
        return;
    }
    // The resolved path is stored, while the log above shows the unresolved one.
    KeepDesktopValue("Wallpaper", file, "desktop wallpaper");
}

void SetSystemScreenSaver(const std::string& name)
{
    const std::string path = GetModuleFolder() + name;
    const std::string file = platform::ResolvePath(path);
    if (!IsReadableFile(file))
    {
        CGameLog::Instance()->Error("Failed to set the screen saver: there is no file " + path);
        return;
    }
    KeepDesktopValue("SCRNSAVE.EXE", file, "screen saver");
}

void SaveResourceIntoMyDocumetsFolder(const std::string& resource, const std::string& fileName)
{
    const std::string failure = "Failed to copy " + resource + " into the documents folder: ";
    // The name is checked before any folder is looked up.
    if (!IsPlainFileName(fileName))
    {
        CGameLog::Instance()->Error(failure + "\"" + fileName + "\" is not a plain file name");
        return;
    }
    const std::string documents = platform::DocumentsFolder();
    // An empty result counts as no documents folder; it is never created here.
    if (documents.empty() || !platform::IsFolder(documents))
    {
        CGameLog::Instance()->Error(failure + "there is no documents folder (" + documents + ")");
        return;
    }
    const std::string source = platform::ResolvePath(GetModuleFolder() + resource);
    // The documents folder is joined to the file name with "/".
    const std::string target = platform::ResolvePath(documents + "/" + fileName);
    const std::string fault = CopyReplacing(source, target);
    if (!fault.empty())
    {
        CGameLog::Instance()->Error(failure + fault + " (" + source + " to " + target + ")");
        return;
    }
    CGameLog::Instance()->Info("Copied " + source + " to " + target);
}
