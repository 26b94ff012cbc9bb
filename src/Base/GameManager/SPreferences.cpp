#include "src/Base/GameManager/SPreferences.h"

#include "framework/services/CGameLog.h"
#include "framework/services/TextUtils.h"
#include "framework/services/XMLDocument.h"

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
    return value ? "1" : "0";
}

std::shared_ptr<Element> FirstPreferences(const Element& data)
{
    for (const auto& child : data.GetChildren())
    {
        if (child->GetName() == kPreferencesName)
            return child;
    }
    return nullptr;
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
                m_musicVolume = StringToFloat(key->GetText());
            else if (name == kSoundVolumeName)
                m_soundVolume = StringToFloat(key->GetText());
            else if (name == kFullscreenName)
                m_fullscreen = StringToBool(key->GetText());
            else if (name == kCustomCursorName)
                m_customCursor = StringToBool(key->GetText());
        }
    }
}

void SPreferences::Save(XMLDocument& document) const
{
    const std::pair<const char*, std::string> values[] = {{kMusicVolumeName, ToString(m_musicVolume)},
                                                          {kSoundVolumeName, ToString(m_soundVolume)},
                                                          {kFullscreenName, FlagText(m_fullscreen)},
                                                          {kCustomCursorName, FlagText(m_customCursor)}};
    bool found = false;
    for (const auto& data : document.GetRoot()->GetChildren())
    {
        const auto preferences = data->GetName() == kDataName ? FirstPreferences(*data) : nullptr;
        if (!preferences)
            continue;
        found = true;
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
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    bool value = false;
    stream >> value;
    return value;
}
