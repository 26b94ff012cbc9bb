/*
 * Checks XMLParser::ParseFile, which feeds a file's events to a reader's handlers, keeps up to
 * kMaxText characters of text per element, and logs open, syntax and handler failures.
 * RecordingReader records every start and end together with the collected text. PathReader hands
 * each Path subtree to a PointReader built on expatppNesting, which receives that subtree's events
 * until the Path end tag returns control to the parent. The fixture sends the engine log and the
 * game log to files in a fresh folder, so tests can check which log received an error.
 */
#include "framework/tarn/XMLParser.h"

#include "framework/services/CGameLog.h"
#include "engine/OAK.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using TarnFramework::XMLParser;

using test_support::ReadFile;

// Records every element end with the text collected for it.
class RecordingReader : public XMLParser
{
public:
    void StartElement(const XML_Char* name, const XML_Char** attributes) override
    {
        // Recorded before the throw, so the failing element still appears in events.
        events.push_back(std::string("start ") + name);
        if (throwOn == name)
            throw std::runtime_error("reader failed");
        // Forwarded to the base so that XMLParser's own handling of the element still runs.
        XMLParser::StartElement(name, attributes);
    }
    void EndElement(const XML_Char* name) override
    {
        // Reads the collected text before the base EndElement runs.
        events.push_back(std::string("end ") + name + " [" + m_textBuffer + "]");
        XMLParser::EndElement(name);
    }

    std::vector<std::string> events;
    std::string throwOn;
};

// Reads the points of a path on behalf of its parent and hands control back at the path's end tag.
class PointReader : public expatppNesting
{
public:
    PointReader(expatppNesting* parent, std::vector<std::string>& points) : expatppNesting(parent), m_points(points) {}

    void StartElement(const XML_Char* name, const XML_Char** attributes) override
    {
        if (std::string(name) == "Drop")
        {
            // Deleting itself in mid-subtree returns the remaining events, this element's end
            // included, to the parent.
            delete this; // without handing control back
            return;
        }
        // Attributes come as a null-terminated list of name and value pairs: X="1" Y="2" gives
        // "Point X=1" and "Point Y=2".
        for (const XML_Char** a = attributes; *a; a += 2)
            m_points.push_back(std::string(name) + " " + a[0] + "=" + a[1]);
    }
    void CharacterData(const XML_Char* data, int length) override { m_text.append(data, length); }
    void EndElement(const XML_Char*) override
    {
        // Written for each end inside the subtree, then cleared so each element's text stands
        // alone; the Path end tag itself goes to the parent.
        m_points.push_back("text " + m_text);
        m_text.clear();
    }

private:
    std::vector<std::string>& m_points;
    std::string m_text;
};

// Hands every "Path" element to a PointReader.
class PathReader : public XMLParser
{
public:
    void StartElement(const XML_Char* name, const XML_Char** attributes) override
    {
        // The base handles the element first, and only then is the child created, so the child
        // receives the events inside Path.
        XMLParser::StartElement(name, attributes);
        if (std::string(name) == "Path")
            new PointReader(this, points); // deletes itself
    }
    void EndElement(const XML_Char* name) override
    {
        ends.push_back(name);
        XMLParser::EndElement(name);
    }

    std::vector<std::string> points;
    std::vector<std::string> ends;
};

class XMLParserTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = test_support::CurrentTestFolder("XMLParser_");
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // The engine is created so that its log file, app.log, receives the parser's engine-log
        // errors.
        m_engine = oakCreate(OAK_VERSION);
        m_engine->System_SetState(OAK_LOGFILE, (m_folder / "app.log").string().c_str());
        CGameLog::Instance()->SetFileName((m_folder / "Log.html").string());
        CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
        CGameLog::Instance()->Start();
        // Snapshot taken after Start, so tests can tell whether parsing appended anything to the
        // game log.
        m_startedLog = GameLog();
    }
    void TearDown() override
    {
        // The engine log file is cleared before the engine is released.
        m_engine->System_SetState(OAK_LOGFILE, nullptr);
        m_engine->Release();
        CGameLog::Instance()->SetFileName(std::string());
        fs::remove_all(m_folder);
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path path = m_folder / name;
        // Written in binary so the text, including "\r\n", reaches the parser byte for byte.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::string EngineLog() const { return ReadFile(m_folder / "app.log"); }
    std::string GameLog() const { return ReadFile(m_folder / "Log.html"); }

    fs::path m_folder;
    OAK* m_engine = nullptr;
    std::string m_startedLog;
};

TEST_F(XMLParserTest, CollectsTheTextOfEachElement)
{
    RecordingReader reader;
    const std::string path = Write("text.xml", "<Root>\n"
                                               "    <A>  12.5</A>\n"
                                               "\t<B>\tdropped</B>\r\n"
                                               "    <C>x &amp; y</C>\n"
                                               "    <D/>\n"
                                               "</Root>\n");
    ASSERT_TRUE(XMLParser::ParseFile(path, reader));
    // As expected here, leading spaces and entity references are kept, text beginning with a tab
    // is dropped, and Root gets no text from the whitespace between its children.
    const std::vector<std::string> expected = {"start Root", "start A",    "end A [  12.5]", "start B",
                                               "end B []",   "start C",    "end C [x & y]",  "start D",
                                               "end D []",   "end Root []"};
    EXPECT_EQ(reader.events, expected);
}

TEST_F(XMLParserTest, KeepsAtMost511CharactersOfText)
{
    RecordingReader reader;
    const std::string path = Write("long.xml", "<Root>" + std::string(600, 'x') + "</Root>");
    ASSERT_TRUE(XMLParser::ParseFile(path, reader));
    ASSERT_EQ(reader.events.size(), 2u);
    // Of 600 characters only the first 511 are kept.
    EXPECT_EQ(reader.events[1], "end Root [" + std::string(511, 'x') + "]");
}

TEST_F(XMLParserTest, ReadsFilesAcrossBlockBoundaries)
{
    // Texts straddle the 1024-byte blocks; a file of exactly one or two blocks ends with an empty final block.
    for (const std::size_t size : {1023u, 1024u, 1025u, 1500u, 2048u})
    {
        const std::string head = "<Root><T>";
        const std::string tail = "</T></Root>";
        // head and tail take 20 bytes, so a size of 1024 gives 1004 'a's and the file fills
        // exactly one block.
        const std::string text(size - head.size() - tail.size(), 'a');
        RecordingReader reader;
        ASSERT_TRUE(XMLParser::ParseFile(Write("blocks.xml", head + text + tail), reader)) << size;
        ASSERT_EQ(reader.events.size(), 4u) << size;
        // Texts over kMaxText are expected cut to that length, as in the single-block case.
        EXPECT_EQ(reader.events[2], "end T [" + text.substr(0, XMLParser::kMaxText) + "]") << size;
    }
}

TEST_F(XMLParserTest, AChildParserReadsASubtreeAndHandsControlBack)
{
    PathReader reader;
    const std::string path = Write("path.xml", "<Moves>\n"
                                               "  <Path Name=\"a\"><Point X=\"1\" Y=\"2\">0.5</Point>"
                                               "<Group><Point X=\"3\"/></Group></Path>\n"
                                               "  <After/>\n"
                                               "  <Path Name=\"b\"></Path>\n"
                                               "</Moves>\n");
    ASSERT_TRUE(XMLParser::ParseFile(path, reader));
    // The first Path gives its attributes, the Point text, the X of the nested Point and then one
    // empty text for each of the inner Point and Group ends; the empty second Path adds nothing.
    const std::vector<std::string> points = {"Point X=1", "Point Y=2", "text 0.5", "Point X=3", "text ", "text "};
    EXPECT_EQ(reader.points, points);
    // Both Path ends and everything outside them reach the parent.
    const std::vector<std::string> ends = {"Path", "After", "Path", "Moves"};
    EXPECT_EQ(reader.ends, ends);
}

TEST_F(XMLParserTest, ADeletedChildGivesTheEventsBackToItsParent)
{
    PathReader reader;
    const std::string path = Write("drop.xml", "<Moves><Path><Point X=\"1\"/><Drop/></Path><After/></Moves>");
    ASSERT_TRUE(XMLParser::ParseFile(path, reader));
    // The parent sees the Drop end, so it takes over mid-subtree and also receives the Path end.
    const std::vector<std::string> ends = {"Drop", "Path", "After", "Moves"};
    EXPECT_EQ(reader.ends, ends);
}

TEST_F(XMLParserTest, ChildrenLeftByAMalformedFileAreDeletedWithTheParser)
{
    PathReader reader;
    const std::string path = Write("cut.xml", "<Moves><Path><Point X=\"1\"/>");
    EXPECT_FALSE(XMLParser::ParseFile(path, reader));
    // Before the cut, the child has recorded the Point attribute and the Point's empty text.
    EXPECT_EQ(reader.points.size(), 2u);
    // The leak checker reports the child if the parser's destruction misses it.
}

TEST_F(XMLParserTest, AMissingFileLogsToTheEngineLogOnly)
{
    RecordingReader reader;
    const std::string path = (m_folder / "missing.xml").string();
    EXPECT_FALSE(XMLParser::ParseFile(path, reader));
    // A file that cannot be opened is reported in the engine log with its path.
    EXPECT_NE(EngineLog().find("ERROR: Can't open XML file (" + path + ")"), std::string::npos) << EngineLog();
    // The game log must still equal the snapshot taken right after it started.
    EXPECT_EQ(GameLog(), m_startedLog);
}

TEST_F(XMLParserTest, MalformedXmlLogsTheErrorAndItsLine)
{
    RecordingReader reader;
    const std::string path = Write("bad.xml", "<Root>\n  <A>\n</Root>\n");
    EXPECT_FALSE(XMLParser::ParseFile(path, reader));
    EXPECT_NE(EngineLog().find("ERROR: XML Error (" + path + "): mismatched tag at line 3"), std::string::npos)
        << EngineLog();
    // The game log row joins the same parts without the separating spaces, as in "mismatched tagat
    // line3".
    EXPECT_NE(GameLog().find("XML Error (" + path + "):mismatched tagat line3"), std::string::npos) << GameLog();
}

TEST_F(XMLParserTest, AnExceptionFromAHandlerEndsTheParse)
{
    RecordingReader reader;
    // StartElement throws on B after recording it.
    reader.throwOn = "B";
    const std::string path = Write("throw.xml", "<Root><A/><B/><C/></Root>");
    EXPECT_FALSE(XMLParser::ParseFile(path, reader));
    const std::vector<std::string> seen = {"start Root", "start A", "end A []", "start B"};
    // Only the first four events are compared; whatever follows them is not checked.
    EXPECT_EQ(std::vector<std::string>(reader.events.begin(), reader.events.begin() + 4), seen);
    EXPECT_EQ(std::find(reader.events.begin(), reader.events.end(), "start C"), reader.events.end());
    // The exception makes ParseFile fail and is logged as an unknown error in both logs.
    EXPECT_NE(EngineLog().find("ERROR: Unknown XML error (" + path + ")"), std::string::npos) << EngineLog();
    EXPECT_NE(GameLog().find("ERROR: Unknown XML error" + path), std::string::npos) << GameLog();
}

} // namespace
