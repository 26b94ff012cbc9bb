/*
 * Prepares the headless process, then parses gtest flags and runs every test.
 */
#include "tests/support/HeadlessProcess.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing_support::PrepareHeadlessProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
