#include "src/Base/GameMain.h"

#include "src/Base/GameApp.h"
#include "framework/bellwright/DisplayCheck.h"
#include "framework/bellwright/SaveFolderLock.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <filesystem>
#include <system_error>

namespace
{

constexpr int kExitFailure = 1;

//! The game's files are named relative to its folder.
bool EnterGameFolder(const std::string& gameFolder)
{
    std::error_code error;
    std::filesystem::current_path(gameFolder, error);
    if (!error)
        return true;
    platform::GetPlatform().ShowMessageBox(
        "Initialization fail.", "Failed to enter the game folder: " + error.message() + " (" + gameFolder + ")");
    return false;
}

//! A second copy of the game on the same save folder would write over what the first one saves: it ends before
//! touching any file there.
bool LockSaveFolder(SaveFolderLock& lock, const std::string& saveFolder)
{
    if (lock.Acquire(saveFolder))
        return true;
    platform::GetPlatform().ShowMessageBox("Initialization fail.",
                                           "Another copy of the game is running and saving to " + saveFolder +
                                               ": close it first.");
    return false;
}

} // namespace

int GameMain()
{
    if (!EnterGameFolder(platform::ExecutableFolder()))
        return kExitFailure;
    if (!CheckScreenResolution(static_cast<int>(GameApp::kScreenWidth), static_cast<int>(GameApp::kScreenHeight)))
        return kExitFailure;
    SaveFolderLock lock; // outlives the application, which saves while it ends
    GameApp app;
    if (!LockSaveFolder(lock, app.GetSaveDataPath()))
        return kExitFailure;
    if (!app.Initialize())
        return kExitFailure;
    app.Run();
    return 0;
}
