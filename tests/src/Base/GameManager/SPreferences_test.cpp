/*
 * Tests how SPreferences is read from and written into the Preferences element under GameState's
 * Data, and the StringToBool parser it relies on. Loading tests write XML to a temporary file and
 * load it through XMLDocument, so values come through the real parser. Saving tests compare the
 * serialized document text.
 */
#include "src/Base/GameManager/SPreferences.h"

#include "framework/services/XMLDocument.h"
#include "tests/src/Base/GameManager/PlayerFilesTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using player_files_test::TempFolderTest;
using player_files_test::WriteFile;

TEST(StringToBool, ReadsWordsAndNumbers)
{
    // A leading blank before 1 still reads as true, and an empty text reads as false.
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"false", false}, {"1", true},
                                                  {"0", false},   {" 1", true},     {"", false}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(StringToBool(text), value) << '"' << text << '"';
}

class PreferencesTest : public TempFolderTest
{
protected:
    // The Load result is ignored, and fields the file does not set keep the defaults of a freshly
    // made SPreferences.
    SPreferences Read(const std::string& text)
    {
        WriteFile(folder / "p.xml", text);
        XMLDocument document("");
        document.Load(Path("p.xml"));
        SPreferences preferences;
        preferences.Load(document);
        return preferences;
    }
};

// With no Preferences element, Save appends one after the existing State with all four keys.
// Volumes print in their shortest form (1.0 as 1) and booleans as 1 or 0, and the untouched
// m_customCursor shows its default of true.
TEST_F(PreferencesTest, SavedIntoAFreshStateTheyFollowTheStates)
{
    XMLDocument document("GameState");
    auto data = std::make_shared<XMLDocument::XMLElement>("Data");
    data->AddElement(std::make_shared<XMLDocument::XMLElement>("State"));
    document.GetRoot()->AddElement(data);

    SPreferences preferences;
    preferences.m_musicVolume = 1.0f;
    preferences.m_soundVolume = 0.8f;
    preferences.m_fullscreen = false;
    preferences.Save(document);
    EXPECT_EQ(document.GetRoot()->GetString(""), "<GameState>\n"
                                                 "    <Data>\n"
                                                 "        <State/>\n"
                                                 "        <Preferences>\n"
                                                 "            <MusicVolume>1</MusicVolume>\n"
                                                 "            <SoundVolume>0.8</SoundVolume>\n"
                                                 "            <Fullscreen>0</Fullscreen>\n"
                                                 "            <CustomCursor>1</CustomCursor>\n"
                                                 "        </Preferences>\n"
                                                 "    </Data>\n"
                                                 "</GameState>");
}

// An existing Preferences element keeps its keys and their order. Fullscreen and SoundVolume get
// the defaults 1 and 0.5, the word true becomes 1, and MusicVolume and CustomCursor are not added.
TEST_F(PreferencesTest, SavingIntoExistingPreferencesReplacesOnlyTheKeysThere)
{
    WriteFile(folder / "p.xml", "<GameState><Data><Preferences><Fullscreen>true</Fullscreen>"
                                "<SoundVolume>0.1</SoundVolume></Preferences></Data></GameState>");
    XMLDocument document("");
    // ASSERT rather than EXPECT, since every later check compares against the loaded tree.
    ASSERT_TRUE(document.Load(Path("p.xml")));
    SPreferences preferences;
    preferences.Save(document);
    EXPECT_EQ(document.GetRoot()->GetString(""), "<GameState>\n"
                                                 "    <Data>\n"
                                                 "        <Preferences>\n"
                                                 "            <Fullscreen>1</Fullscreen>\n"
                                                 "            <SoundVolume>0.5</SoundVolume>\n"
                                                 "        </Preferences>\n"
                                                 "    </Data>\n"
                                                 "</GameState>");
}

TEST_F(PreferencesTest, LoadingTakesWhatIsThere)
{
    // Only the first Preferences element is read, so the 0.9 in the second is ignored, and the
    // unknown Other key is skipped. Both false and 0 give false.
    const SPreferences full = Read("<GameState><Data><State Name=\"a\" Value=\"b\"/><Preferences>"
                                   "<MusicVolume>0.3</MusicVolume><SoundVolume>0.25</SoundVolume>"
                                   "<Fullscreen>false</Fullscreen><CustomCursor>0</CustomCursor><Other>1</Other>"
                                   "</Preferences><Preferences><MusicVolume>0.9</MusicVolume></Preferences>"
                                   "</Data></GameState>");
    EXPECT_FLOAT_EQ(full.m_musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(full.m_soundVolume, 0.25f);
    EXPECT_FALSE(full.m_fullscreen);
    EXPECT_FALSE(full.m_customCursor);

    // Within one element a repeated key takes its last value, so 1 then 0.7 gives 0.7. Keys not
    // present keep the defaults 0.5, true and true.
    const SPreferences partial = Read("<GameState><Data><Preferences><SoundVolume>1</SoundVolume>"
                                      "<SoundVolume>0.7</SoundVolume></Preferences></Data></GameState>");
    EXPECT_FLOAT_EQ(partial.m_musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(partial.m_soundVolume, 0.7f);
    EXPECT_TRUE(partial.m_fullscreen);
    EXPECT_TRUE(partial.m_customCursor);
}

// A volume that is NaN or infinite leaves the default 0.5 in place while the other keys still
// load. On saving, such a value is written as 0.5 instead.
TEST_F(PreferencesTest, AVolumeThatIsNoFiniteNumberIsNeitherLoadedNorSaved)
{
    for (const char* text : {"nan", "-nan", "inf", "-inf"})
    {
        const SPreferences read = Read(std::string("<GameState><Data><Preferences><MusicVolume>") + text +
                                       "</MusicVolume><SoundVolume>0.25</SoundVolume></Preferences></Data>"
                                       "</GameState>");
        EXPECT_FLOAT_EQ(read.m_musicVolume, 0.5f) << text;
        EXPECT_FLOAT_EQ(read.m_soundVolume, 0.25f) << text;
    }

    XMLDocument document("GameState");
    document.GetRoot()->AddElement(std::make_shared<XMLDocument::XMLElement>("Data"));
    SPreferences preferences;
    preferences.m_musicVolume = std::numeric_limits<float>::quiet_NaN();
    preferences.m_soundVolume = -std::numeric_limits<float>::infinity();
    preferences.Save(document);
    const std::string text = document.GetRoot()->GetString("");
    EXPECT_NE(text.find("<MusicVolume>0.5</MusicVolume>"), std::string::npos) << text;
    EXPECT_NE(text.find("<SoundVolume>0.5</SoundVolume>"), std::string::npos) << text;
}

} // namespace
