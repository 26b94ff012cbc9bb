#pragma once

#include <string>

class XMLDocument;

// A player's settings. They travel in the player's state file: the payload "Data" holds, after the "State"
// elements, one "Preferences" element with the children "MusicVolume", "SoundVolume", "Fullscreen" and
// "CustomCursor", each with its value as text (volumes as a stream writes a float, flags as "1" or "0").

struct SPreferences
{
    float m_musicVolume = 0.5f; //!< 0..1
    float m_soundVolume = 0.5f; //!< 0..1
    bool m_fullscreen = true;
    bool m_customCursor = true;

    //! Reads the values from the first "Preferences" of each "Data" under the document's root; keys that are
    //! missing leave their field as it was.
    void Load(const XMLDocument& document);
    //! Writes the values into the document: into the keys of an existing "Preferences" (missing keys are not
    //! added), or, when no "Data" holds one, as a new "Preferences" appended to every "Data".
    void Save(XMLDocument& document) const;
};

//! "true" and "false" as such (letter case counts); any other text as a stream reads a number as a bool.
bool StringToBool(const std::string& text);
