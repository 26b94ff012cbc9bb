/*
 * Reads and writes the four preference values in the "Preferences" element inside the "Data"
 * elements of a state document, and parses flag text. Load applies the known keys of each Data's
 * first Preferences in order and ignores other keys. Save first rewrites the keys already present
 * and creates a Preferences only when no Data holds one. Volumes are checked both ways, so a value
 * that is not finite neither enters from the file nor is written to it.
 */
#include "src/Base/GameManager/SPreferences.h"

#include "framework/services/CGameLog.h"
#include "framework/services/ScriptNumberCheck.h"
#include "framework/services/TextUtils.h"
#include "framework/services/XMLDocument.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

namespace
{

using Element = XMLDocument::XMLElement;

const char* const kDataName = "Data";
const char* const kPreferencesName = "Preferences";
const char* const kMusicVolumeName = "MusicVolume";
const char* const kSoundVolumeName = "SoundVolume";
const char* const kFullscreenName = "Fullscreen";
const char* const kCustomCursorName = "CustomCursor";

std::string FlagText(bool value)
{
    // StringToBool reads "1" and "0" back through its stream branch.
    return value ? "1" : "0";
}

std::shared_ptr<Element> FirstPreferences(const Element& data)
{
    // Only the first Preferences of a Data counts; Load and Save both ignore any later one.
    for (const auto& child : data.GetChildren())
    {
        if (child->GetName() == kPreferencesName)
            return child;
    }
    return nullptr;
}

//! A volume of the file. A text that spells no finite number ("nan", "-nan", "inf", "1e999") leaves the volume as
//! it was: a stream reads such a text as 0, which would silence the player.
void LoadVolume(const Element& key, float& volume)
{
    const std::string& text = key.GetText();
    // strtod serves only as a range check against float's range: "0.7" passes to StringToFloat,
    // "1e999" gives HUGE_VAL and is refused, and "nan" fails the comparison because every
    // comparison with NaN is false.
    const double read = std::strtod(text.c_str(), nullptr);
    if (std::fabs(read) <= std::numeric_limits<float>::max())
        volume = StringToFloat(text);
    else
        Bellwright::RefuseSetting(read, "load a volume preference");
}

//! A volume as the file holds it; one that is not finite is written as the initial volume instead.
std::string VolumeText(float volume, float initial)
{
    // A NaN music volume is written as "0.5", the initial value.
    return ToString(std::isfinite(volume) ? volume : initial);
}

std::shared_ptr<Element> MakeTextElement(const std::string& name, const std::string& text)
{
    auto element = std::make_shared<Element>(name);
    element->GetText() = text;
    return element;
}

} // namespace

void SPreferences::Load(const XMLDocument& document)
{
    // Each Data is applied in turn, so a key in a later Data overrides the same key in an earlier
    // one.
    for (const auto& data : document.GetRoot()->GetChildren())
    {
        if (data->GetName() != kDataName)
            continue;
        const auto preferences = FirstPreferences(*data);
        if (!preferences)
            continue;
        for (const auto& key : preferences->GetChildren())
        {
            const std::string& name = key->GetName();
            if (name == kMusicVolumeName)
                LoadVolume(*key, m_musicVolume);
            else if (name == kSoundVolumeName)
                LoadVolume(*key, m_soundVolume);
            else if (name == kFullscreenName)
                m_fullscreen = StringToBool(key->GetText());
            else if (name == kCustomCursorName)
                m_customCursor = StringToBool(key->GetText());
        }
    }
}

void SPreferences::Save(XMLDocument& document) const
{
    // A default-constructed value supplies the initial volumes used in place of values that are
    // not finite.
    const SPreferences initial;
    const std::pair<const char*, std::string> values[] = {
        {kMusicVolumeName, VolumeText(m_musicVolume, initial.m_musicVolume)},
        {kSoundVolumeName, VolumeText(m_soundVolume, initial.m_soundVolume)},
        {kFullscreenName, FlagText(m_fullscreen)},
        {kCustomCursorName, FlagText(m_customCursor)}};
    bool found = false;
    for (const auto& data : document.GetRoot()->GetChildren())
    {
        const auto preferences = data->GetName() == kDataName ? FirstPreferences(*data) : nullptr;
        if (!preferences)
            continue;
        found = true;
        // Keys other than the four are left untouched; a key that appears twice is rewritten both
        // times.
        for (const auto& key : preferences->GetChildren())
        {
            for (const auto& [name, text] : values)
            {
                if (key->GetName() == name)
                    key->GetText() = text;
            }
        }
    }
    if (found)
        return;

    // This pass runs only when no Preferences exists anywhere: every Data gets a full new
    // Preferences, and a document without any Data gets nothing.
    for (const auto& data : document.GetRoot()->GetChildren())
    {
        if (data->GetName() != kDataName)
            continue;
        auto preferences = std::make_shared<Element>(kPreferencesName);
        for (const auto& [name, text] : values)
            preferences->AddElement(MakeTextElement(name, text));
        data->AddElement(preferences);
    }
}

bool StringToBool(const std::string& text)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    // "1" gives true, while "yes", "TRUE" and "" give false, because an extraction that reads no
    // number stores false.
    std::istringstream stream(text);
    // The classic locale keeps the global locale from changing how the number is read.
    stream.imbue(std::locale::classic());
    bool value = false;
    stream >> value;
    return value;
}
