/*
 * Small file helpers for tests. ReadFile and WriteFile move whole files as bytes.
 * CurrentTestFolder builds a per-test folder path from gtest's running test. TempFolder makes a
 * unique folder with mkdtemp, builds paths inside it through File, and deletes the whole tree in
 * its destructor.
 */
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stdlib.h>
#include <unistd.h>

namespace test_support
{

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields no characters, so an unreadable file reads back as "".
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::error_code ignored;
    // Errors are dropped: if the folder cannot be made, the stream below fails to open and nothing
    // is written.
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::binary) << bytes;
}

std::filesystem::path CurrentTestFolder(const std::string& prefix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Example: prefix "t_", pid 42, suite "P/Suite", name "Case/0" gives "t_42_P/Suite_Case/0",
    // which the replace turns into "t_42_P_Suite_Case_0".
    std::string leaf = prefix + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name();
    std::replace(leaf.begin(), leaf.end(), '/', '_');
    return std::filesystem::temp_directory_path() / leaf;
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "oak_test_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so on success pattern holds the created
    // folder's path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("Failed to create a temporary folder: " + pattern);
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error code form keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::MakeFolder(const std::string& relative) const
{
    const std::string path = File(relative);
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

std::string TempFolder::Write(const std::string& relative, const std::string& text) const
{
    const std::string path = File(relative);
    WriteFile(path, text);
    return path;
}

} // namespace test_support
