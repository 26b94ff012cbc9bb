/*
 * Tests the checksum that guards saved player XML: a running byte sum, the checksum of a
 * serialized element, and VerifyChecksum, which matches a stored Checksum Value against a named
 * payload element. The verification cases go through a real file in a temporary folder, so the
 * document's parser decides what is compared, and AppendChecksum output is fed back in to show
 * that writer and reader agree.
 */
#include "src/Base/GameManager/PlayerChecksum.h"

#include "tests/src/Base/GameManager/PlayerFilesTest.h"

#include <gtest/gtest.h>

namespace
{

using Element = XMLDocument::XMLElement;
using player_files_test::TempFolderTest;
using player_files_test::WriteFile;

std::shared_ptr<Element> Make(const std::string& name)
{
    return std::make_shared<Element>(name);
}

TEST(PlayerChecksum, WorkedValues)
{
    // 97 + 98 + 99 = 294 is above 256, so 256 comes off and 38 remains.
    EXPECT_EQ(ComputeTextChecksum("abc"), 38);
    // A byte above 0x7F counts negative: 0xE9 is 233, and 233 - 256 = -23.
    EXPECT_EQ(ComputeTextChecksum("\xE9"), -23);
    // The sum of the eleven serialized bytes crosses 256 three times (365 to 109, 316 to 60, 269
    // to 13) and ends at 237.
    EXPECT_EQ(ComputeChecksum(Make("Profiles")), 237); // "<Profiles/>"
    EXPECT_EQ(ComputeChecksum(nullptr), -1);
    EXPECT_EQ(ComputeTextChecksum(""), 0);
}

TEST(PlayerChecksum, TheSumDropsBy256OnlyAbove256)
{
    // 'a' is 97: the sum runs 97, 194, 291 - 256 = 35.
    EXPECT_EQ(ComputeTextChecksum("aaa"), 35);
    // 128 + 128 = 256 stays.
    EXPECT_EQ(ComputeTextChecksum("\x7F\x7F\x02"), 256);
    // High bytes count negative and are never corrected upwards.
    EXPECT_EQ(ComputeTextChecksum(std::string(10, '\x80')), -1280);
}

class VerifyChecksumTest : public TempFolderTest
{
protected:
    // The Load result is not checked, so truncated or empty text is verified on whatever the
    // loader kept.
    bool Verify(const std::string& text, const std::string& payload = "Profiles")
    {
        WriteFile(folder / "f.xml", text);
        XMLDocument document("");
        document.Load(Path("f.xml"));
        return VerifyChecksum(document, payload);
    }
};

TEST_F(VerifyChecksumTest, TheStoredValueMustMatchTheLastPayload)
{
    XMLDocument written("Players");
    auto profiles = Make("Profiles");
    profiles->AddAttribute("CurrentPlayer", "Alpha");
    auto player = Make("Player");
    player->AddAttribute("Name", "Alpha");
    profiles->AddElement(player);
    written.GetRoot()->AddElement(profiles);
    AppendChecksum(written, "Profiles");
    const std::string good = written.GetRoot()->GetString("");

    struct Case
    {
        const char* what;
        std::string text;
        bool passes;
    };
    // The checksum covers the payload element, not the file bytes, so CR LF and tab layout and a
    // changed element order still pass. Only the last payload and the first Checksum with a Value
    // count. Blanks before the number and text after it are tolerated, while a non-numeric start
    // or an overflow fails. A file with neither element passes, but one with only one of them
    // fails.
    const Case cases[] = {
        {"as written", good, true},
        {"re-indented with CR LF",
         "<Players>\r\n<Profiles CurrentPlayer=\"Alpha\">\r\n\t<Player Name=\"Alpha\"/>"
         "\r\n</Profiles>\r\n<Checksum Value=\"" +
             std::to_string(ComputeChecksum(profiles)) + "\"/></Players>",
         true},
        {"checksum first", "<Players><Checksum Value=\"237\"/><Profiles/></Players>", true},
        {"leading blanks, trailing text", "<Players><Profiles/><Checksum Value=\"  237x\"/></Players>", true},
        {"last payload counts",
         "<Players><Profiles><Player Name=\"x\"/></Profiles><Profiles/>"
         "<Checksum Value=\"237\"/></Players>",
         true},
        {"first checksum with a value counts",
         "<Players><Profiles/><Checksum/><Checksum Value=\"237\"/>"
         "<Checksum Value=\"1\"/></Players>",
         true},
        {"name edited", std::string(good).replace(good.find("Name=\"Alpha"), 11, "Name=\"Alphb"), false},
        {"value edited", std::string(good).replace(good.find("Value=\"") + 7, 1, "9"), false},
        {"checksum removed", "<Players><Profiles/></Players>", false},
        {"payload removed", "<Players><Checksum Value=\"237\"/></Players>", false},
        {"neither", "<Players/>", true},
        {"value not a number", "<Players><Profiles/><Checksum Value=\"x237\"/></Players>", false},
        {"value out of range", "<Players><Profiles/><Checksum Value=\"99999999999999999999\"/></Players>", false},
        {"truncated", good.substr(0, good.size() / 2), false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Verify(c.text), c.passes) << c.what;
}

// A missing file passes. Forty 0xE9 bytes add 40 × -23 = -920, so the Data checksum is negative
// and its written Value must parse back with the sign.
TEST_F(VerifyChecksumTest, AMissingFilePassesAndNegativeValuesReadBack)
{
    XMLDocument missing("");
    missing.Load(Path("none.xml"));
    EXPECT_TRUE(VerifyChecksum(missing, "Data"));

    XMLDocument state("GameState");
    auto data = Make("Data");
    auto entry = Make("State");
    entry->AddAttribute("Name", std::string(40, '\xE9'));
    data->AddElement(entry);
    state.GetRoot()->AddElement(data);
    AppendChecksum(state, "Data");
    const std::string value = state.GetRoot()->GetChildren().back()->FindAttribute("Value")->GetValue();
    EXPECT_EQ(value.front(), '-');
    EXPECT_TRUE(Verify(state.GetRoot()->GetString(""), "Data"));
}

} // namespace
