/*
 * Checks the system queries against loose bounds that any Linux machine meets: memory, kernel
 * version, host name and CPU count.
 */
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

TEST(SystemInfo, ReadsThisMachine)
{
    const platform::MemoryStatus memory = platform::GetMemoryStatus();
    EXPECT_GT(memory.totalBytes, 64ull << 20);
    EXPECT_GT(memory.availableBytes, 0u);
    EXPECT_LE(memory.availableBytes, memory.totalBytes);

    const platform::OsVersion os = platform::GetOsVersion();
    EXPECT_FALSE(os.name.empty());
    // Compares the first digits-plus-one characters with the major number and a dot; for example,
    // major 6 expects the release to start with "6.".
    EXPECT_EQ(os.release.compare(0, std::to_string(os.major).size() + 1, std::to_string(os.major) + "."), 0)
        << os.release;
    EXPECT_GE(os.major, 3);

    EXPECT_FALSE(platform::GetHostName().empty());
    EXPECT_GE(platform::GetCpuCount(), 1);
    EXPECT_GE(platform::GetCpuMhz(), 0);
}
