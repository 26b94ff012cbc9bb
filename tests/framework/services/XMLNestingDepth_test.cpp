#include "framework/services/XMLNestingDepth.h"

#include <gtest/gtest.h>

namespace
{

TEST(XMLNestingDepth, CountsTheElementsTheReaderWouldRecurseInto)
{
    const struct
    {
        const char* text;
        int depth;
    } cases[] = {
        {"", 0},
        {"plain text", 0},
        {"<a/>", 1},
        {"<a></a>", 1},
        {"<a><b/><c><d/></c></a>", 3},
        {"<?xml version=\"1.0\"?><!DOCTYPE a><a><b></b></a>", 2},
        {"<a x=\"/>\" y='\"'><b/></a>", 2},               // quoted values hide their markup
        {"<a><!-- <b><c><d> --></a>", 1},                 // so do comments
        {"<a><![CDATA[<b><c>]]></a>", 1},                 // and character data
        {"<a><_b><\xC3\xA9><c/></\xC3\xA9></_b></a>", 4}, // names may start with '_' or any byte above ASCII
        {"<a>< b><1><!x></a>", 1},                        // not element names: the reader skips them
        {"</a></a><a><b/></a>", 2},                       // stray end tags never count below zero
        {"<a><b><c>", 3},                                 // never closed
        {"<a><b x=\"unterminated><c><d>", 2},             // the rest is one value
    };
    for (const auto& c : cases)
        EXPECT_EQ(XMLNestingDepth(c.text, 100), c.depth) << c.text;
}

TEST(XMLNestingDepth, StopsCountingOncePastTheLimit)
{
    std::string deep;
    for (int level = 0; level < 100000; ++level)
        deep += "<a>";
    EXPECT_EQ(XMLNestingDepth(deep, 100), 101);
    EXPECT_EQ(XMLNestingDepth(deep, 5), 6);
}

} // namespace
