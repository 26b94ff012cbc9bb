/*
 * Wraps platform::FolderLock and adds one info line to the game log when the lock was taken but
 * had to be carried by a file instead of the folder.
 */
#include "framework/bellwright/SaveFolderLock.h"

#include "framework/services/CGameLog.h"
#include "platform/Paths.h"

SaveFolderLock::Result SaveFolderLock::Acquire(const std::string& folder)
{
    const Result result = m_lock.Acquire(folder);
    if (result == Result::Taken && !m_lock.FileLockReason().empty())
        CGameLog::Instance()->Info("The save folder itself cannot be locked (" + m_lock.FileLockReason() + "): " +
                                   platform::ResolvePath(folder) + kFileName + " carries its lock");
    return result;
}
