/*
 * Exercises CGameState, a store of named records, each an ordered list of string values. The store
 * loads from and saves to an XML file with a GameState root and a Data element of State entries,
 * one per value. Tests write and read real files in TempFolderTest's temporary folder through
 * Path, ReadFile and WriteFile, and they compare the exact text saved, so the order of records and
 * the formatting are part of what is checked. The script tests drive the same class through its
 * Lua binding. A record handle kept by a script must fail with a reported error once its store has
 * dropped the record.
 */
#include "src/Screens/Level/CGameState.h"

#include "framework/services/ScriptBinding.h"
#include "tests/src/Base/GameManager/PlayerFilesTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using player_files_test::ReadFile;
using player_files_test::TempFolderTest;
using player_files_test::WriteFile;
using Values = std::vector<std::string>;

class GameStateTest : public TempFolderTest
{
protected:
    // Returns a copy of the record's values, so the check keeps them even after the store changes.
    Values ValuesOf(CGameState& state, const std::string& name) { return state.GetState(name).m_values; }
};

// The record names of a store, in the order they are written.
std::string WrittenNames(const std::string& text)
{
    std::string names;
    // Each match of Name=" puts the name at at + 6, the marker's length, and ends it at the next
    // quote; for <State Name="a" Value="1"/> it appends "a ". Each name gets a trailing space, so
    // an empty store gives an empty string.
    for (std::size_t at = text.find("Name=\""); at != std::string::npos; at = text.find("Name=\"", at + 1))
        names += text.substr(at + 6, text.find('"', at + 6) - at - 6) + " ";
    return names;
}

TEST_F(GameStateTest, RecordsKeepEveryValueInOrderThroughAFile)
{
    CGameState state(Path("a_state.xml"));
    state.AddState("a", "1");
    state.AddState("a", "2");
    EXPECT_EQ(state.GetState("a").GetSize(), 2u);
    // Save returns false when it could not write.
    ASSERT_TRUE(state.Save(state.GetPath()));
    EXPECT_EQ(ReadFile(state.GetPath()), "<GameState>\n"
                                         "    <Data>\n"
                                         "        <State Name=\"a\" Value=\"1\"/>\n"
                                         "        <State Name=\"a\" Value=\"2\"/>\n"
                                         "    </Data>\n"
                                         "</GameState>");

    // A store built with a path loads that file, so reloaded holds what was just written.
    CGameState reloaded(state.GetPath());
    EXPECT_EQ(ValuesOf(reloaded, "a"), (Values{"1", "2"}));
}

TEST_F(GameStateTest, RecordsAreOrderedByTheirNamesAsBytes)
{
    CGameState state(Path("order.xml"));
    // The names mix capital and small letters and a name starting with a byte above 127.
    for (const char* name : {"b", "a", "B", "\xE9t\xE9", "level1", "Level1"})
        state.AddState(name, "v");
    ASSERT_TRUE(state.Save(state.GetPath()));
    // As unsigned bytes, capitals sort before small letters, and the name starting with byte 0xE9
    // comes last, after every ASCII letter.
    EXPECT_EQ(WrittenNames(ReadFile(state.GetPath())), "B Level1 a b level1 \xE9t\xE9 ");

    // Elements of one name scattered over the file still make one record, in file order.
    WriteFile(Path("scattered.xml"), "<GameState><Data><State Name=\"b\" Value=\"1\"/><State Name=\"a\" Value=\"x\"/>"
                                     "<State Name=\"b\" Value=\"2\"/></Data></GameState>");
    CGameState scattered(Path("scattered.xml"));
    EXPECT_EQ(ValuesOf(scattered, "b"), (Values{"1", "2"}));
    ASSERT_TRUE(scattered.Save(Path("rewritten.xml")));
    // Saving writes the records in name order, so the scattered file comes back as a, then both
    // values of b.
    EXPECT_EQ(WrittenNames(ReadFile(Path("rewritten.xml"))), "a b b ");
}

TEST_F(GameStateTest, SetStateReplacesOnlyASingleValue)
{
    CGameState state(Path("s.xml"));
    // On a new name SetState creates a record with one value; on a one-value record it replaces
    // that value.
    state.SetState("new", "1");
    EXPECT_EQ(ValuesOf(state, "new"), Values{"1"});
    state.SetState("new", "2");
    EXPECT_EQ(ValuesOf(state, "new"), Values{"2"});

    state.AddState("pair", "1");
    state.AddState("pair", "2");
    // On a record with two values SetState changes nothing and fails an assertion whose text goes
    // to the game log, so the test looks for that text.
    state.SetState("pair", "3");
    EXPECT_EQ(ValuesOf(state, "pair"), (Values{"1", "2"}));
    EXPECT_NE(GameLog().find("Assertion failed: (rec.GetSize() == 1)<br>.\\src\\Screens\\Level\\GameState("),
              std::string::npos)
        << GameLog();
}

TEST_F(GameStateTest, SetStateWithAnOldValueChangesTheLastEqualValue)
{
    CGameState state(Path("s.xml"));
    for (const char* value : {"x", "y", "x"})
        state.AddState("r", value);
    // With an old value given, SetState replaces only the last equal value: of x, y, x the third
    // becomes z. An old value that is not there changes nothing, and a missing record is not
    // created.
    state.SetState("r", "z", "x");
    EXPECT_EQ(ValuesOf(state, "r"), (Values{"x", "y", "z"}));
    state.SetState("r", "z", "missing");
    EXPECT_EQ(ValuesOf(state, "r"), (Values{"x", "y", "z"}));
    state.SetState("none", "z", "x");
    EXPECT_FALSE(state.HasState("none"));
}

TEST_F(GameStateTest, RemovingTheLastValueRemovesTheRecord)
{
    CGameState state(Path("s.xml"));
    state.AddState("r", "x");
    state.AddState("r", "x");
    // Removing a value drops one matching entry, not all of them: x, x becomes x.
    state.RemoveState("r", "x");
    EXPECT_EQ(ValuesOf(state, "r"), Values{"x"});
    state.RemoveState("r", "other");
    state.RemoveState("r", "x");
    EXPECT_FALSE(state.HasState("r"));

    state.AddState("a", "1");
    // Names are case-sensitive, so removing A leaves a.
    state.RemoveState("A");
    EXPECT_TRUE(state.HasState("a"));
    state.RemoveState("a");
    EXPECT_FALSE(state.HasState("a"));
    state.RemoveState("gone", "1");
    EXPECT_FALSE(state.HasState("gone"));
}

TEST_F(GameStateTest, PrefixesSelectRecordsByTheStartOfTheirNames)
{
    struct Case
    {
        const char* prefix;
        bool with;
        const char* left;
    };
    // Each case starts from the same three names. With prefix Level only MyLevel stays, since the
    // prefix must match at the start. The empty prefix matches every name, so with it all go and
    // without it none go. A prefix longer than every name matches none, so removing all names
    // without it clears the store.
    const Case cases[] = {{"Level", true, "MyLevel "},
                          {"Level", false, "Level1 LevelDone "},
                          {"", true, ""},
                          {"", false, "Level1 LevelDone MyLevel "},
                          {"LevelDoneAndMore", false, ""}};
    for (const Case& c : cases)
    {
        CGameState state(Path("p.xml"));
        for (const char* name : {"Level1", "LevelDone", "MyLevel"})
            state.AddState(name, "v");
        if (c.with)
            state.RemoveAllWithPrefix(c.prefix);
        else
            state.RemoveAllWithoutPrefix(c.prefix);
        ASSERT_TRUE(state.Save(state.GetPath()));
        EXPECT_EQ(WrittenNames(ReadFile(state.GetPath())), c.left) << c.prefix << " " << c.with;
    }
}

TEST_F(GameStateTest, LoadingTakesOnlyTheStatesOfTheFirstData)
{
    // Only State elements directly inside the first Data are read. The one under Other, the one in
    // the second Data and the Preferences and Checksum elements are ignored, and the State without
    // a Value is skipped with a log line.
    WriteFile(Path("full.xml"), "<GameState>\n"
                                "    <Other><State Name=\"no\" Value=\"1\"/></Other>\n"
                                "    <Data>\n"
                                "        <State Name=\"k\" Value=\"v\"/>\n"
                                "        <State Name=\"noValue\"/>\n"
                                "        <Preferences><MusicVolume>0.5</MusicVolume></Preferences>\n"
                                "    </Data>\n"
                                "    <Data><State Name=\"later\" Value=\"1\"/></Data>\n"
                                "    <Checksum Value=\"12\"/>\n"
                                "</GameState>");
    CGameState state(Path("full.xml"));
    ASSERT_TRUE(state.Save(Path("out.xml")));
    EXPECT_EQ(WrittenNames(ReadFile(Path("out.xml"))), "k ");
    EXPECT_NE(GameLog().find("Skipped a game state entry without a name or a value"), std::string::npos);
}

TEST_F(GameStateTest, MissingOrUnreadableFilesKeepTheRecords)
{
    CGameState state(Path("missing.xml"));
    EXPECT_FALSE(state.HasState("a"));
    state.AddState("a", "1");
    // Loading a missing or malformed file returns false and leaves the records already held
    // untouched.
    EXPECT_FALSE(state.Load(Path("missing.xml")));
    WriteFile(Path("broken.xml"), "<GameState><Data>");
    EXPECT_FALSE(state.Load(Path("broken.xml")));
    EXPECT_TRUE(state.HasState("a"));
}

TEST_F(GameStateTest, SavingElsewhereKeepsThePathAndWritesNoExtras)
{
    CGameState state(Path("own.xml"));
    // Saving into sub/other.xml succeeds without the test making sub first; an empty store is
    // written as a self-closed Data element, and the store's own path is neither changed nor
    // written.
    ASSERT_TRUE(state.Save(Path("sub/other.xml")));
    EXPECT_EQ(state.GetPath(), Path("own.xml"));
    EXPECT_FALSE(std::filesystem::exists(Path("own.xml")));
    EXPECT_EQ(ReadFile(Path("sub/other.xml")), "<GameState>\n    <Data/>\n</GameState>");
}

TEST_F(GameStateTest, ValuesAreEscapedAndComeBackWhole)
{
    CGameState state(Path("e.xml"));
    std::string everyByte;
    // Bytes 1 to 255 in one value, control characters and bytes above 127 included, must come back
    // unchanged through escaping and parsing.
    for (int byte = 1; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    // Used as both name and value: quotes, angle brackets, an ampersand, an apostrophe and double
    // spaces all need escaping or must keep their spacing.
    const std::string odd = "a \"quoted\" <b> & 'c'  two  spaces \xE9";
    state.AddState(odd, odd);
    // Carriage returns, line feeds and outer spaces must not be normalised on reload.
    state.AddState("lines", " \r\n\r ");
    state.AddState("bytes", everyByte);
    ASSERT_TRUE(state.Save(state.GetPath()));
    CGameState reloaded(state.GetPath());
    EXPECT_EQ(ValuesOf(reloaded, odd), Values{odd});
    EXPECT_EQ(ValuesOf(reloaded, "lines"), Values{" \r\n\r "});
    EXPECT_EQ(ValuesOf(reloaded, "bytes"), Values{everyByte});
}

TEST_F(GameStateTest, CopyingRecordsKeepsTheOwnPath)
{
    CGameState own(Path("own.xml"));
    own.AddState("old", "1");
    CGameState other(Path("other.xml"));
    other.AddState("new", "2");
    // CopyRecordsFrom replaces every record, so old is gone, but the path stays the store's own.
    own.CopyRecordsFrom(other);
    EXPECT_EQ(own.GetPath(), Path("own.xml"));
    EXPECT_FALSE(own.HasState("old"));
    EXPECT_EQ(ValuesOf(own, "new"), Values{"2"});
}

TEST_F(GameStateTest, ARecordIndexOutOfRangeGivesNothing)
{
    CGameState::CGameStateRecord record;
    record.AddValue("only");
    EXPECT_EQ(record.Get(0), "only");
    // An index past the end returns an empty string and logs the index and then the size, as in
    // "(1 of 1)".
    EXPECT_EQ(record.Get(1), "");
    EXPECT_NE(GameLog().find("index out of range (1 of 1)"), std::string::npos);
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The search restarts one byte after each match, so overlapping matches are counted too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ScriptGameStateTest : public GameStateTest
{
protected:
    std::string Run(const std::string& code)
    {
        Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
        scripts->RunString("result = nil\n" + code);
        const luabind::object result = luabind::globals(scripts->GetState())["result"];
        return luabind::type(result) == LUA_TNIL ? "nil" : luabind::object_cast<std::string>(result);
    }
};

TEST_F(ScriptGameStateTest, ScriptsUseStoresAndRecords)
{
    Bellwright::CScriptManager::Instance()->SetGlobal("folder", folder.string());
    // a gets 1, 2, 1; SetState('a', '3', '1') changes the last 1, giving 1, 2, 3; removing 2
    // leaves 1, 3. AddValue through the record handle changes the store, giving 1, 3, 4. After the
    // reload the result is 3, then 1, 3, 4, then y, false, true.
    EXPECT_EQ(Run("local s = CGameState(folder .. '/script.xml')\n"
                  "s:AddState('a', '1') s:AddState('a', '2') s:AddState('a', '1')\n"
                  "s:SetState('a', '3', '1')\n"
                  "s:SetState('one', 'x') s:SetState('one', 'y')\n"
                  "s:RemoveState('a', '2')\n"
                  "local r = s:GetState('a')\n"
                  "r:AddValue('4')\n"
                  "s:AddState('gone', 'v') s:RemoveState('gone')\n"
                  "s:Save(s:GetPath())\n"
                  "local t = CGameState(folder .. '/script.xml')\n"
                  "local a = t:GetState('a')\n"
                  "result = a:GetSize() .. a:Get(0) .. a:Get(1) .. a:Get(2) .. t:GetState('one'):Get(0) ..\n"
                  "    tostring(t:HasState('gone')) .. tostring(a:HasValue('4'))"),
              "3134yfalsetrue");

    // Removing names without prefix Level drops MyLevel, and removing those with prefix LevelD
    // drops LevelDone, so only Level1 stays. Loading the never-written file returns false and
    // keeps it.
    EXPECT_EQ(Run("local r = CGameState.CGameStateRecord()\n"
                  "r:AddValue('x')\n"
                  "local s = CGameState(folder .. '/none.xml')\n"
                  "s:AddState('Level1', '1') s:AddState('MyLevel', '1') s:AddState('LevelDone', '1')\n"
                  "s:RemoveAllWithoutPrefix('Level') s:RemoveAllWithPrefix('LevelD')\n"
                  "local loaded = s:Load(folder .. '/none.xml')\n"
                  "result = r:GetSize() .. r:Get(0) .. tostring(loaded) .. tostring(s:HasState('Level1')) ..\n"
                  "    tostring(s:HasState('LevelDone')) .. tostring(s:HasState('MyLevel'))"),
              "1xfalsetruefalsefalse");
    // Clear drops every record.
    EXPECT_EQ(Run("local s = CGameState(folder .. '/c.xml') s:AddState('a', '1') s:Clear()\n"
                  "result = tostring(s:HasState('a'))"),
              "false");
}

TEST_F(ScriptGameStateTest, ARecordKeptAfterItIsRemovedOrItsStoreIsReleasedIsAScriptError)
{
    // Each case ends the record r one way and then uses it; the error row must appear exactly once
    // more.
    struct SCase
    {
        const char* drop;    //!< ends the record "r" one way or another
        const char* use;     //!< then uses it
        const char* message; //!< in the error row
    };
    const SCase cases[] = {
        {"s:RemoveState('a')", "r:AddValue('x')", "AddValue: argument 1 is an object that has been deleted"},
        {"s:RemoveState('a', '1')", "result = r:GetSize()", "GetSize: argument 1 is an object that has been deleted"},
        {"s:Clear()", "result = r:Get(0)", "Get: argument 1 is an object that has been deleted"},
        {"s:RemoveAllWithPrefix('a')", "result = tostring(r:HasValue('1'))",
         "HasValue: argument 1 is an object that has been deleted"},
        {"s:Load(folder .. '/other.xml')", "r:AddValue('y')",
         "AddValue: argument 1 is an object that has been deleted"},
        {"s = nil collectgarbage()", "result = tostring(r:GetSize())",
         "GetSize: argument 1 is an object that has been deleted"},
    };
    Bellwright::CScriptManager::Instance()->SetGlobal("folder", folder.string());
    // other.xml is written first, so the Load case replaces the records with b alone and drops a.
    ASSERT_EQ(
        Run("local o = CGameState(folder .. '/other.xml') o:AddState('b', '2') result = tostring(o:Save(o:GetPath()))"),
        "true");
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.drop);
        // s and r are globals so they carry over from this Run call to the next ones.
        Run("s = CGameState(folder .. '/none.xml') s:AddState('a', '1') r = s:GetState('a')");
        Run(test.drop);
        // Run puts one line before the code.
        const std::string row = std::string("Lua error: [string \"result = nil...\"]:2: ") + test.message;
        // Rows are counted before and after, so the check needs exactly one new row whatever
        // earlier cases logged.
        const std::size_t before = Occurrences(GameLog(), row);
        // The error stops the chunk before any assignment, so result stays nil.
        EXPECT_EQ(Run(test.use), "nil");
        EXPECT_EQ(Occurrences(GameLog(), row), before + 1) << row;
        // A fresh store still works after the script error.
        EXPECT_EQ(Run("s = CGameState(folder .. '/none.xml') s:AddState('c', '3') result = s:GetState('c'):Get(0)"),
                  "3");
        // Both globals are cleared and collected so no handle of this case reaches the next.
        Run("s = nil r = nil collectgarbage()");
    }
}

} // namespace
