#include "src/Base/GameMain.h"

#include "src/Base/GameApp.h"
#include "src/Base/GameManager/PlayerFiles.h"
#include "framework/bellwright/DisplayCheck.h"
#include "framework/bellwright/SaveFolderLock.h"
#include "framework/services/CGameLog.h"
#include "platform/ExitWatchdog.h"
#include "platform/LogWriter.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/TextHelpers.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

namespace
{

constexpr int kExitFailure = 1;
const char* const kDataFolder = "data/";

//! The game's files are named relative to its folder.
bool EnterGameFolder(const std::string& gameFolder)
{
    std::error_code error;
    std::filesystem::current_path(gameFolder, error);
    if (!error)
        return true;
    platform::GetPlatform().ShowMessageBox(
        "Initialization fail.", "Failed to enter the game folder: " + error.message() + " (" + gameFolder + ")",
        platform::MessageBoxIcon::Error, platform::MessageBoxOwner::None);
    return false;
}

//! A second copy of the game on the same save folder would write over what the first one saves: it ends before
//! touching any file there. So does a copy that cannot lock its folder, as it could not tell that it is alone.
bool LockSaveFolder(SaveFolderLock& lock, const std::string& saveFolder)
{
    const SaveFolderLock::Result result = lock.Acquire(saveFolder);
    if (result == SaveFolderLock::Result::Taken)
        return true;
    platform::GetPlatform().ShowMessageBox(
        "Initialization fail.",
        result == SaveFolderLock::Result::HeldElsewhere
            ? "Another copy of the game is running and saving to " + saveFolder + ": close it first."
            : "Failed to lock the save folder " + saveFolder + " (" + lock.Failure() +
                  "): the game cannot make sure that no other copy of it writes over what it saves.",
        platform::MessageBoxIcon::Error, platform::MessageBoxOwner::None);
    return false;
}

//! The files the game saves in the save folder itself (found in any letter case, as the game finds them).
bool IsSavedInSaveFolder(const std::string& name)
{
    const char* const saved[] = {"Log.html", "app.log", "app.ini", "ConsoleHistory.txt"};
    return std::any_of(std::begin(saved), std::end(saved),
                       [&name](const char* file) { return platform::EqualIgnoringCase(name, file); });
}

//! The files the game saves in the data folder: the players list and the players' state files.
bool IsSavedInDataFolder(const std::string& name)
{
    return platform::EqualIgnoringCase(name, "users.xml") || IsStateFileName(name);
}

//! Writes cut short by a kill leave their temporary files behind; only the lock's owner may take them away, as
//! another copy's writes would still be running. Only those of the files the game saves there are its own.
void RemoveLeftoverTemporaryFiles(const std::string& saveFolder)
{
    const int removed = platform::RemoveTemporaryFiles(saveFolder, &IsSavedInSaveFolder) +
                        platform::RemoveTemporaryFiles(saveFolder + kDataFolder, &IsSavedInDataFolder);
    if (removed > 0)
        CGameLog::Instance()->Info("Removed " + std::to_string(removed) +
                                   " temporary files that interrupted saves left in " + saveFolder);
}

} // namespace

int GameMain()
{
    // A log's reader that goes away must cost rows, never the game and its unsaved players.
    platform::IgnoreBrokenPipes();
    // The game accepts every close request, so from now on each one ends the process if the exit hangs.
    std::string whyNot;
    if (!platform::ExitWatchdog::WatchCloseRequests(whyNot))
        CGameLog::Instance()->Warning("Failed to start the exit watchdog: " + whyNot +
                                      " (the game goes on; an exit that hangs after a close request is not ended)");
    if (!EnterGameFolder(platform::ExecutableFolder()))
        return kExitFailure;
    if (!CheckScreenResolution(static_cast<int>(GameApp::kScreenWidth), static_cast<int>(GameApp::kScreenHeight)))
        return kExitFailure;
    SaveFolderLock lock; // outlives the application, which saves while it ends
    GameApp app;
    if (!LockSaveFolder(lock, app.GetSaveDataPath()))
        return kExitFailure;
    RemoveLeftoverTemporaryFiles(app.GetSaveDataPath());
    if (!app.Initialize())
        return kExitFailure;
    app.Run();
    return 0;
}
