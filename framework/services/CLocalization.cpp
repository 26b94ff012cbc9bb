/*
 * Keeps one localized text table, created on first use and deleted at exit, which owns a string
 * table read from a file. Load builds that table and then adds a few built-in system messages to
 * it. GetString and HasString only read it, and give a marker text or false when there is no table
 * or no entry for the key.
 */
#include "framework/services/CLocalization.h"

#include "framework/services/CGameLog.h"
#include "framework/services/ResourceFile.h"

#include "engine/oakStringTable.h"

#include <cstdlib>

namespace
{

CLocalization* s_instance = nullptr;

const char* const kMissingText = "$ NO STRING $";

const char* const kNoSoundCardKey = "NO_SOUND_CARD";
const char* const kNoSoundCardText = "Sound card not detected. The game will continue without audio.";
const char* const kWarningKey = "WARNING";
const char* const kWarningText = "Warning!";
const char* const kForcingFullscreenKey = "FORCING_FULLSCREEN";
const char* const kForcingFullscreenText =
    "Your screen resolution is not supported for windowed game mode.\nGame will be automatically switched to full "
    "screen.";
const char* const kCannotSwitchWindowedKey = "CANNOT_SWITCH_WINDOWED";
const char* const kCannotSwitchWindowedText =
    "The game cannot be switched to windowed mode\nbecause your screen resolution is not supported.";

} // namespace

CLocalization* CLocalization::Instance()
{
    if (s_instance == nullptr)
    {
        s_instance = new CLocalization();
        // The atexit registration happens only on the call that creates the instance.
        // DeleteInstance resets the pointer, so a call to Instance made after it would build a
        // fresh, empty instance.
        std::atexit(&CLocalization::DeleteInstance);
    }
    return s_instance;
}

void CLocalization::DeleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void CLocalization::Load(const std::string& file)
{
    // Without its table every text reads "$ NO STRING $"; the log says why.
    if (!ResourceFileExists(file))
        CGameLog::Instance()->Error("Failed to load the string table \"" + file + "\": the file is missing");
    // Load may run again. reset drops the earlier table, and the built-in messages are then added
    // to the new one.
    m_table.reset(new oakStringTable(file.c_str()));
    // Added entries hide the file's own ones of the same key, so these always read as built in.
    m_table->AddString(kNoSoundCardKey, kNoSoundCardText);
    if (m_table->GetString(kWarningKey) == nullptr)
        m_table->AddString(kWarningKey, kWarningText);
    m_table->AddString(kForcingFullscreenKey, kForcingFullscreenText);
    m_table->AddString(kCannotSwitchWindowedKey, kCannotSwitchWindowedText);
}

std::string CLocalization::GetString(const std::string& key) const
{
    // Before loading, the key is not appended, unlike the missing-key case below.
    if (!m_table)
        return kMissingText;
    const char* text = m_table->GetString(key.c_str());
    // For a missing key "TITLE" the result is "$ NO STRING $TITLE", with no space, because the
    // marker and the key are simply joined.
    return text != nullptr ? std::string(text) : kMissingText + key;
}

bool CLocalization::HasString(const std::string& key) const
{
    return m_table && m_table->GetString(key.c_str()) != nullptr;
}
