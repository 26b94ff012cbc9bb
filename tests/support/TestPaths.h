#pragma once

#include <filesystem>
#include <string>

// The build hands the tests their source folder, so fixtures are found wherever the build runs and however the
// compiler spells source paths (a compiler cache may make them relative).
inline std::filesystem::path TestsFolder()
{
    return std::filesystem::path(OAK_TESTS_DIR);
}

//! A fixture file: tests/<folder>/fixtures/<name>.
inline std::string TestFixture(const std::string& folder, const std::string& name)
{
    return (TestsFolder() / folder / "fixtures" / name).string();
}
