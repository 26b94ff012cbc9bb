/*
 * Tests the attribute store, which keeps case-sensitive names with values of int, bool, float or
 * string. Setting a name again replaces both the value and its type. A read of a missing name, or
 * of a type other than the stored one, leaves the output unchanged. Removing a name that is not
 * there leaves the other entries in place.
 */
#include "framework/bellwright/CAttributeStore.h"

#include <gtest/gtest.h>

namespace
{

TEST(CAttributeStore, SettingANameAgainKeepsOneEntryWithTheLastValue)
{
    CAttributeStore store;
    // The value comes first and the name second, so both calls store under "Font name".
    store.SetAttribute(std::string("SystemFont"), "Font name");
    store.SetAttribute(std::string("Title"), "Font name");
    std::string font;
    store.GetAttribute("Font name", font);
    EXPECT_EQ(font, "Title");
    store.RemoveAttribute("Font name");
    EXPECT_FALSE(store.HasAttribute("Font name"));
}

TEST(CAttributeStore, AValueTakesTheTypeItWasLastSetWith)
{
    CAttributeStore store;
    store.SetAttribute(2.5f, "size");
    store.SetAttribute("large", "size");
    std::string text = "unset";
    float number = -1.0f;
    store.GetAttribute("size", text);
    store.GetAttribute("size", number);
    EXPECT_EQ(text, "large");
    EXPECT_EQ(number, -1.0f) << "a read of another type leaves the output as it was";
}

TEST(CAttributeStore, EachTypeReadsBackWhatWasStored)
{
    CAttributeStore store;
    store.SetAttribute(7, "int");
    store.SetAttribute(true, "bool");
    store.SetAttribute(0.25f, "float");
    int i = 0;
    bool b = false;
    float f = 0.0f;
    store.GetAttribute("int", i);
    store.GetAttribute("bool", b);
    store.GetAttribute("float", f);
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(b);
    EXPECT_EQ(f, 0.25f);
}

TEST(CAttributeStore, MissingNamesLeaveTheOutputAndNamesAreCaseSensitive)
{
    CAttributeStore store;
    store.SetAttribute(1, "Name");
    int value = 42;
    // The lookup is case-sensitive, so "name" misses "Name" and the 42 survives.
    store.GetAttribute("name", value);
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(store.HasAttribute("name"));
    EXPECT_TRUE(store.HasAttribute("Name"));
    store.RemoveAttribute("missing");
    EXPECT_TRUE(store.HasAttribute("Name"));
}

} // namespace
