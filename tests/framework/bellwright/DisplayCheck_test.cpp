/*
 * Checks the screen-resolution and portrait checks against a fake platform whose desktop mode each
 * case sets. Each refusal must show exactly one message box, with the "error alone" look.
 */
#include "framework/bellwright/DisplayCheck.h"

#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

namespace
{

class DisplayCheckTest : public testing::Test
{
protected:
    // The fake is installed for every test and removed afterwards, so no other test sees it.
    void SetUp() override { platform::SetPlatform(&m_fake); }
    void TearDown() override { platform::SetPlatform(nullptr); }

    testing_support::FakePlatform m_fake;
};

TEST_F(DisplayCheckTest, AcceptsTrueColourDesktopsOfAtLeastTheGameSize)
{
    const struct
    {
        platform::DisplayMode desktop;
        bool accepted;
    } cases[] = {
        {{1024, 768, 32}, true},  {{1920, 1080, 24}, true}, {{1280, 1024, 32}, true},
        {{1024, 768, 16}, false}, {{800, 600, 32}, false},  {{1280, 720, 32}, false},
    };
    for (const auto& c : cases)
    {
        m_fake.desktop = c.desktop;
        // Both lists are cleared per case so that each case sees only its own message boxes.
        m_fake.messageBoxes.clear();
        m_fake.messageBoxLooks.clear();
        EXPECT_EQ(CheckScreenResolution(1024, 768), c.accepted)
            << c.desktop.width << " x " << c.desktop.height << " x " << c.desktop.bitsPerPixel;
        if (c.accepted)
            EXPECT_TRUE(m_fake.messageBoxes.empty());
        else
        {
            EXPECT_EQ(m_fake.messageBoxes,
                      std::vector<std::string>{
                          "Initialization fail.: The application requires screen resolution 1024 x 768."});
            EXPECT_EQ(m_fake.messageBoxLooks, std::vector<std::string>{"error alone"});
        }
    }
}

TEST_F(DisplayCheckTest, RefusesAPortraitDesktopWithItsOwnMessage)
{
    m_fake.desktop = {768, 1024, 32};
    EXPECT_TRUE(IsPortraitDesktop());
    EXPECT_FALSE(CheckScreenResolution(1024, 768));
    EXPECT_EQ(m_fake.messageBoxes, std::vector<std::string>{"Portrait Mode: The game cannot be run in Portrait mode."});
    EXPECT_EQ(m_fake.messageBoxLooks, std::vector<std::string>{"error alone"});

    // A square desktop is not counted as portrait.
    m_fake.desktop = {1024, 1024, 32};
    EXPECT_FALSE(IsPortraitDesktop());
}

} // namespace
