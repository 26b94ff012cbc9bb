/*
 * Checks how PathMoveParser reads a path description file and how PathMoveEffector uses what it
 * reads. Each test writes XML text into the fixture's temporary folder and hands the file's path
 * to the parser or the effector. The expected values show the rules: a later PathMove replaces
 * only the settings it names, points are taken by the order of their attributes, element names
 * must match exactly, and values that cannot be read keep their defaults and are named in the log.
 * Effector tests run the fixture's manager one empty step, then one step of a second.
 */
#include "game/entities/PathMoveParser.h"

#include "game/entities/PathMoveEffector.h"

#include "tests/framework/tarn/EntityTestFixture.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class PathMoveParserTest : public entity_test::EntityTest
{
protected:
    //! Parses the text as a description file.
    bool Parse(PathMoveParser& parser, const std::string& text)
    {
        // Write stores the text as path.xml and returns its path, which Read takes; Read's success
        // is passed back unchanged.
        return parser.Read(m_folder.Write("path.xml", text));
    }

    test_support::TempFolder m_folder;
};

TEST_F(PathMoveParserTest, SettingsAreReadByNameAndPointsByPlace)
{
    PathMoveParser parser;
    // Points are taken from any Point element, inside a PathMove or not, and by attribute order
    // rather than name: y="1" x="2" gives {1, 2}, and first="5" second="7" gives {5, 7}.
    ASSERT_TRUE(Parse(parser, "<Paths>\n"
                              "  <Point first=\"5\" second=\"7\"/>\n"
                              "  <PathMove Velocity=\"90d\" IsCyclic=\"true\" Colour=\"red\" PathSmoothType=\"1\"\n"
                              "            ConcatenateFirstAndLast=\"1\" Resolution=\"12\" Acceleration=\"-2.5\"\n"
                              "            PolynomialDegree=\"4\">\n"
                              "    <Point y=\"1\" x=\"2\"/>\n"
                              "    <point x=\"9\" y=\"9\"/>\n"
                              "  </PathMove>\n"
                              "  <PathMove IsCyclic=\"false\"/>\n"
                              "</Paths>\n"));
    const SPathMoveSettings& settings = parser.GetSettings();
    EXPECT_EQ(settings.smoothType, 1);
    EXPECT_FALSE(settings.isCyclic) << "a later PathMove overrides what it names";
    EXPECT_TRUE(settings.concatenateFirstAndLast);
    EXPECT_EQ(settings.resolution, 12);
    // A value with a d suffix is read in degrees: 90d becomes the float nearest π/2.
    EXPECT_EQ(settings.velocity, 1.5707963705062866f);
    EXPECT_EQ(settings.acceleration, -2.5f);
    EXPECT_EQ(settings.polynomialDegree, 4);
    EXPECT_EQ(parser.GetPoints(), (std::vector<oakVector>{{5, 7}, {1, 2}})) << "names matched exactly";
}

TEST_F(PathMoveParserTest, UnreadableValuesAndShortPointsAreSkippedWithALogLine)
{
    PathMoveParser parser;
    // 99999999999 does not fit an int, so PolynomialDegree is skipped like the words that are not
    // numbers.
    ASSERT_TRUE(Parse(parser, "<PathMove Resolution=\"many\" IsCyclic=\"yes\" Velocity=\"fast\" "
                              "PolynomialDegree=\"99999999999\">"
                              "<Point x=\"1\"/><Point x=\"a\" y=\"2\"/><Point/><Point x=\"3\" y=\"4\"/></PathMove>"));
    // A default-built settings value is the reference for every setting the parser had to skip.
    const SPathMoveSettings defaults;
    EXPECT_EQ(parser.GetSettings().resolution, defaults.resolution);
    EXPECT_EQ(parser.GetSettings().isCyclic, defaults.isCyclic);
    EXPECT_EQ(parser.GetSettings().velocity, defaults.velocity);
    EXPECT_EQ(parser.GetSettings().polynomialDegree, defaults.polynomialDegree);
    // Of the four points, one has a single attribute, one has an unreadable x, and one has none;
    // only {3, 4} is kept.
    EXPECT_EQ(parser.GetPoints(), (std::vector<oakVector>{{3, 4}}));
    const std::string log = Log();
    // Each skipped value must show up in the log, quoted as it was written.
    for (const char* line : {"Resolution=\"many\"", "IsCyclic=\"yes\"", "Velocity=\"fast\"", "99999999999", "x=\"a\"",
                             "it needs two attributes"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(PathMoveParserTest, AnEffectorMovesAlongItsDescription)
{
    // The description is a straight line up from (0, 0) to (0, 100), with velocity 10 and no
    // acceleration.
    const std::string file = m_folder.Write("move.xml", "<PathMove PathSmoothType=\"0\" IsCyclic=\"false\" "
                                                        "ConcatenateFirstAndLast=\"false\" Resolution=\"10\" "
                                                        "Velocity=\"10\" Acceleration=\"0\" PolynomialDegree=\"3\">"
                                                        "<Point x=\"0\" y=\"0\"/><Point x=\"0\" y=\"100\"/>"
                                                        "</PathMove>");
    auto* moved = new TarnFramework::CEntity();
    auto* effector = new PathMoveEffector(file);
    effector->AttachTo(moved);
    manager->Add(moved);
    manager->Add(effector);
    manager->Update(0.0f);
    manager->Update(1.0f);
    // The step of zero time moves nothing; one second at velocity 10 brings the entity 10 units
    // along the line.
    EXPECT_EQ(moved->GetY(), 10.0f);
    EXPECT_EQ(effector->GetControlPoints().size(), 2u);
}

TEST_F(PathMoveParserTest, AMissingOrBrokenDescriptionLeavesAnEffectorThatDoesNothing)
{
    // The elements are never closed, so the XML cannot be parsed.
    const std::string broken = m_folder.Write("broken.xml", "<PathMove Velocity=\"10\"><Point x=\"1\" y=\"1\">");
    // One path was never written, so the file is missing; the other file holds broken XML.
    for (const std::string& file : {m_folder.Path() + "/missing.xml", broken})
    {
        auto* moved = new TarnFramework::CEntity();
        auto* effector = new PathMoveEffector(file);
        effector->AttachTo(moved);
        manager->Add(moved);
        manager->Add(effector);
        manager->Update(0.0f);
        manager->Update(1.0f);
        EXPECT_TRUE(effector->GetControlPoints().empty()) << file;
        EXPECT_EQ(moved->GetX(), 0.0f) << file;
    }
}

} // namespace
