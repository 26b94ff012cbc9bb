/*
 * Checks XMLElement output, escaping and attribute lookup, and XMLDocument loading and saving.
 * Saves are compared byte-for-byte against fixtures. Other tests cover file-order reading,
 * escaping round trips, failed loads keeping the old root, the nesting limit, case-blind paths,
 * folder creation, failed saves leaving the old file, refusing FIFOs and devices, replacement, and
 * node lifetime. The fixture gives each test a fresh folder and a separate log folder beside it,
 * and detaches the log before deleting both.
 */
#include "framework/services/XMLDocument.h"

#include "framework/services/CGameLog.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Element = XMLDocument::XMLElement;

const fs::path kFixtures = TestsFolder() / "framework/services/fixtures";

using test_support::ReadFile;

using test_support::WriteFile;

class XMLDocumentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = test_support::CurrentTestFolder("XMLDocument_");
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // The log lives beside the test folder rather than inside it, so counting the folder's
        // entries sees only the files a test made.
        m_logFolder = m_folder.string() + "-log";
        fs::create_directories(m_logFolder);
        CGameLog::Instance()->SetFileName((m_logFolder / "Log.html").string());
        CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
        CGameLog::Instance()->Start();
    }
    void TearDown() override
    {
        CGameLog::Instance()->SetFileName(std::string());
        fs::remove_all(m_folder);
        fs::remove_all(m_logFolder);
    }
    std::string GameLog() const { return ReadFile(m_logFolder / "Log.html"); }

    fs::path m_folder;
    fs::path m_logFolder;
};

std::shared_ptr<Element> MakeElement(const std::string& name, const std::string& text = std::string())
{
    // Elements are shared_ptr-owned; tests fill the text through the reference GetText returns.
    auto element = std::make_shared<Element>(name);
    element->GetText() = text;
    return element;
}

TEST(XMLElement, SerializesInTheFixedLayout)
{
    // An empty element closes itself and text stays inline. Children go on their own lines,
    // indented four spaces, and the argument prefixes every line, so with "  " the child sits at
    // six spaces.
    EXPECT_EQ(Element("a").GetString(""), "<a/>");
    EXPECT_EQ(MakeElement("n", "5")->GetString(""), "<n>5</n>");

    Element r("r");
    auto c = MakeElement("c");
    c->AddAttribute("v", "1");
    r.AddElement(c);
    EXPECT_EQ(r.GetString(""), "<r>\n    <c v=\"1\"/>\n</r>");
    EXPECT_EQ(r.GetString("  "), "  <r>\n      <c v=\"1\"/>\n  </r>");

    // Text and children: the children follow the text, the closing tag follows the last line break.
    Element mixed("m");
    mixed.GetText() = "t";
    mixed.AddElement(MakeElement("x"));
    mixed.AddElement(MakeElement("y", "2"));
    // Text is followed directly by the first child's indentation, with no line break between them.
    EXPECT_EQ(mixed.GetString(""), "<m>t    <x/>\n    <y>2</y>\n</m>");
}

TEST(XMLElement, EscapesTextsAndAttributeValues)
{
    Element e("e");
    e.AddAttribute("q", "a \"b\" <c> & d");
    e.GetText() = "1 < 2 && 3 > 2";
    // &, <, > and " are escaped in attribute values; &, < and > in text.
    EXPECT_EQ(e.GetString(""), "<e q=\"a &quot;b&quot; &lt;c&gt; &amp; d\">1 &lt; 2 &amp;&amp; 3 &gt; 2</e>");
}

TEST(XMLElement, FindsAttributesByExactName)
{
    // A duplicate attribute is kept beside the first, and lookup returns the first. Names match
    // exactly, ignoring neither case nor length.
    Element e("e");
    e.AddAttribute("Name", "first");
    e.AddAttribute("Name", "second");
    ASSERT_NE(e.FindAttribute("Name"), nullptr);
    EXPECT_EQ(e.FindAttribute("Name")->GetValue(), "first");
    EXPECT_EQ(e.GetAttributes().size(), 2u);
    EXPECT_EQ(e.FindAttribute("name"), nullptr);
    EXPECT_FALSE(e.HasAttribute("NAME"));
    EXPECT_FALSE(e.HasAttribute("Nam"));
    EXPECT_TRUE(e.HasAttribute("Name"));
}

TEST_F(XMLDocumentTest, LoadsAndSavesBackByteForByte)
{
    for (const char* name : {"players.xml", "escaped.xml"})
    {
        // The name passed to the constructor is only the root until a load replaces it, and an
        // error id of 0 marks success.
        XMLDocument document("unused");
        ASSERT_TRUE(document.Load((kFixtures / name).string())) << name;
        EXPECT_EQ(document.GetErrorId(), 0);
        const fs::path saved = m_folder / name;
        ASSERT_TRUE(document.Save(saved.string()));
        EXPECT_EQ(ReadFile(saved), ReadFile(kFixtures / name)) << name;
    }
}

TEST_F(XMLDocumentTest, ReadsTheTreeInFileOrder)
{
    XMLDocument document("unused");
    ASSERT_TRUE(document.Load((kFixtures / "players.xml").string()));
    // Attributes and children keep the order they have in the file.
    const auto root = document.GetRoot();
    EXPECT_EQ(root->GetName(), "Players");
    ASSERT_EQ(root->GetAttributes().size(), 2u);
    EXPECT_EQ(root->GetAttributes()[0]->GetName(), "Current");
    EXPECT_EQ(root->GetAttributes()[1]->GetValue(), "2");
    ASSERT_EQ(root->GetChildren().size(), 4u);
    const auto& anna = root->GetChildren()[0];
    EXPECT_EQ(anna->FindAttribute("Name")->GetValue(), "Anna");
    EXPECT_EQ(anna->GetText(), "");
    EXPECT_EQ(anna->GetChildren()[0]->GetText(), "0.8");
    EXPECT_EQ(root->GetChildren()[3]->GetText(), "1234567");
}

TEST_F(XMLDocumentTest, SpecialCharactersRoundTrip)
{
    // Markup and an already-escaped "&amp;" must come back literally, not decoded once.
    const std::string awkward = "<tag attr=\"x\"> & &amp; 'q' \"dq\" >";
    XMLDocument document("Root");
    document.GetRoot()->AddAttribute("Value", awkward);
    // A raw carriage return would come back as a line feed.
    document.GetRoot()->AddAttribute("Lines", "a\r\nb\rc");
    document.GetRoot()->AddElement(MakeElement("Text", awkward));
    const std::string path = (m_folder / "escaped.xml").string();
    ASSERT_TRUE(document.Save(path));

    XMLDocument loaded("unused");
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.GetRoot()->FindAttribute("Value")->GetValue(), awkward);
    EXPECT_EQ(loaded.GetRoot()->FindAttribute("Lines")->GetValue(), "a\r\nb\rc");
    EXPECT_EQ(loaded.GetRoot()->GetChildren().at(0)->GetText(), awkward);
}

TEST_F(XMLDocumentTest, DropsCommentsAndDeclarationsAndReadsCrLf)
{
    XMLDocument document("unused");
    // The saved copy is compared with a separate expected file, since comments, declarations and
    // CRLF endings are not reproduced.
    ASSERT_TRUE(document.Load((kFixtures / "handwritten.xml").string()));
    const fs::path saved = m_folder / "handwritten.xml";
    ASSERT_TRUE(document.Save(saved.string()));
    EXPECT_EQ(ReadFile(saved), ReadFile(kFixtures / "handwritten_saved.xml"));
}

TEST_F(XMLDocumentTest, AFailedLoadKeepsTheOldRoot)
{
    WriteFile(m_folder / "empty.xml", "");
    // Malformed, missing and empty files each fail with a nonzero error id and leave the root
    // unchanged.
    for (const fs::path& path : {kFixtures / "malformed.xml", m_folder / "missing.xml", m_folder / "empty.xml"})
    {
        XMLDocument document("Original");
        EXPECT_FALSE(document.Load(path.string())) << path;
        EXPECT_NE(document.GetErrorId(), 0) << path;
        EXPECT_EQ(document.GetRoot()->GetName(), "Original");
    }
}

TEST_F(XMLDocumentTest, ZeroBytesInValuesAndTextsComeBackWhole)
{
    // A four-byte string with embedded zeros. The saved file holds no zero byte, yet the value
    // loads back intact.
    const std::string zeros("a\0b\0", 4);
    XMLDocument document("Root");
    document.GetRoot()->AddAttribute("Value", zeros);
    document.GetRoot()->AddElement(MakeElement("Text", zeros));
    const std::string path = (m_folder / "zeros.xml").string();
    ASSERT_TRUE(document.Save(path));
    EXPECT_EQ(ReadFile(path).find('\0'), std::string::npos) << "a zero byte in the file ends the reader's text";

    XMLDocument loaded("unused");
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.GetRoot()->FindAttribute("Value")->GetValue(), zeros);
    EXPECT_EQ(loaded.GetRoot()->GetChildren().at(0)->GetText(), zeros);
}

TEST_F(XMLDocumentTest, AFileNestedDeeperThanTheLimitIsRefusedBeforeItIsRead)
{
    // Builds depth opening tags around the inner text and then closes them. With "<b/>" inside,
    // the nesting is one level past kMaxDepth. The unclosed file is refused with error id 1, just
    // as the over-deep one is.
    const auto nested = [](int depth, const std::string& inner)
    {
        std::string text;
        for (int level = 0; level < depth; ++level)
            text += "<a>";
        text += inner;
        for (int level = 0; level < depth; ++level)
            text += "</a>";
        return text;
    };
    WriteFile(m_folder / "deepest.xml", nested(XMLDocument::kMaxDepth, "text"));
    WriteFile(m_folder / "deeper.xml", nested(XMLDocument::kMaxDepth, "<b/>"));
    std::string unclosed;
    for (int level = 0; level < 50000; ++level)
        unclosed += "<a>";
    WriteFile(m_folder / "unclosed.xml", unclosed);

    XMLDocument deepest("Original");
    EXPECT_TRUE(deepest.Load((m_folder / "deepest.xml").string()));
    for (const char* name : {"deeper.xml", "unclosed.xml"})
    {
        XMLDocument document("Original");
        EXPECT_FALSE(document.Load((m_folder / name).string())) << name;
        EXPECT_EQ(document.GetErrorId(), 1) << name;
        EXPECT_EQ(document.GetRoot()->GetName(), "Original") << name;
    }
    EXPECT_NE(GameLog().find("Failed to load XML document: its elements nest deeper than 100 levels"),
              std::string::npos);
}

TEST_F(XMLDocumentTest, FindsFilesIgnoringCaseAndBackslashes)
{
    fs::create_directories(m_folder / "Data");
    fs::copy_file(kFixtures / "escaped.xml", m_folder / "Data" / "Users.xml");
    XMLDocument document("unused");
    // Data/Users.xml is found through backslashes and different letter case.
    EXPECT_TRUE(document.Load(m_folder.string() + "\\data\\users.XML"));
    EXPECT_EQ(document.GetRoot()->GetName(), "Note");
}

TEST_F(XMLDocumentTest, SaveCreatesMissingFoldersAndUsesExistingOnesIgnoringCase)
{
    fs::create_directories(m_folder / "Data");
    XMLDocument document("Root");
    // The existing "Data" folder is reused despite the case difference, "new" and "deeper" are
    // created, and no lower-case "data" folder appears. A root without content saves as "<Root/>".
    ASSERT_TRUE(document.Save(m_folder.string() + "\\data\\new\\deeper\\file.xml"));
    EXPECT_EQ(ReadFile(m_folder / "Data" / "new" / "deeper" / "file.xml"), "<Root/>");
    EXPECT_FALSE(fs::exists(m_folder / "data"));
}

TEST_F(XMLDocumentTest, AFailedSaveLeavesTheOldFileWhole)
{
    XMLDocument document("New");
    document.GetRoot()->AddElement(MakeElement("Child", "text"));

    // A name this long leaves no room for the temporary file beside it.
    const fs::path longName = m_folder / (std::string(250, 'n') + ".xml");
    // The target name is 254 characters, so the old file can exist while the save still fails. The
    // log carries the system error text and the path.
    WriteFile(longName, "<Old/>");
    EXPECT_FALSE(document.Save(longName.string()));
    EXPECT_EQ(ReadFile(longName), "<Old/>");
    EXPECT_NE(GameLog().find("Failed to save XML document: the file cannot be written: File name too long (" +
                             longName.string() + ")"),
              std::string::npos);

    // The folder part names a file, so the folder cannot be made.
    WriteFile(m_folder / "plain", "not a folder");
    EXPECT_FALSE(document.Save((m_folder / "plain" / "doc.xml").string()));
    EXPECT_EQ(ReadFile(m_folder / "plain"), "not a folder");
    EXPECT_NE(GameLog().find("Failed to save XML document: its folder cannot be created"), std::string::npos);

    // Nothing but the old file is left behind.
    std::size_t entries = 0;
    // Only the long-named file and "plain" remain, so no temporary file was left behind.
    for (const auto& entry : fs::directory_iterator(m_folder))
    {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
}

// What the game saves must be there to read back: a FIFO (whose reader could also hold the game) or a device under
// the file's name takes nothing, stays as it is, and the Error row names the file.
TEST_F(XMLDocumentTest, ASaveIntoAFifoOrADeviceIsRefusedAndSaysSo)
{
    const fs::path fifo = m_folder / "users.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened non-blocking so the open returns at once without a writer. The empty read below then
    // shows that the save wrote nothing into the FIFO.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::vector<fs::path> refused = {fifo};
    // A null device of the test's own needs root; the machine's own is no place a test may try to save into.
    if (::geteuid() == 0)
    {
        refused.push_back(m_folder / "Ann_state.xml");
        ASSERT_EQ(::mknod(refused.back().c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    }
    XMLDocument document("Players");
    for (const fs::path& path : refused)
    {
        SCOPED_TRACE(path.string());
        // Both the FIFO and the device are refused, with a log line naming the path.
        EXPECT_FALSE(document.Save(path.string()));
        EXPECT_NE(GameLog().find("Failed to save XML document: the file cannot be written: Operation not supported (" +
                                 path.string() + ")"),
                  std::string::npos)
            << GameLog();
    }
    char buffer[16];
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 0) << "the FIFO's reader got nothing";
    ::close(reader);
    // symlink_status inspects the node itself, which must still be a FIFO and not a replaced
    // regular file.
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    if (refused.size() > 1)
    {
        EXPECT_EQ(fs::symlink_status(refused.back()).type(), fs::file_type::character);
    }
}

TEST_F(XMLDocumentTest, SaveReplacesTheOldFile)
{
    const fs::path path = m_folder / "doc.xml";
    // The old text is longer than the new, so any leftover tail would show if the file were not
    // fully replaced.
    WriteFile(path, "<Old>with a much longer text than the new document has</Old>");
    XMLDocument document("New");
    ASSERT_TRUE(document.Save(path.string()));
    EXPECT_EQ(ReadFile(path), "<New/>");
}

TEST(XMLDocument, NodesOutliveTheirDocument)
{
    // Holding the root's shared_ptr keeps the whole tree alive after the document is destroyed.
    std::shared_ptr<Element> root;
    {
        XMLDocument document("Root");
        document.GetRoot()->AddElement(MakeElement("Child", "kept"));
        root = document.GetRoot();
    }
    EXPECT_EQ(root->GetChildren().at(0)->GetText(), "kept");
}

} // namespace
