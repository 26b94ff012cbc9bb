#pragma once

#include <filesystem>
#include <string>

// Files and folders the tests make and read back.

namespace test_support
{

//! The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
//! Writes bytes to path, creating its folders first.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

//! A folder of the running test's own under the system's temporary folder: prefix, the process id, the test's
//! suite and its name, one level deep (a parameterised test's name holds "/"), so removing it leaves nothing behind
//! and two runs of one test program at once never share it.
std::filesystem::path CurrentTestFolder(const std::string& prefix);

//! A fresh folder under the system's temporary folder, removed with everything in it when the object goes.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; } //!< without a final "/"
    //! The path of relative inside the folder.
    std::string File(const std::string& relative) const { return m_path + "/" + relative; }
    //! Creates the folder relative (and the folders above it); returns its path.
    std::string MakeFolder(const std::string& relative) const;
    //! Writes text to relative, creating its folders; returns the file's path.
    std::string Write(const std::string& relative, const std::string& text) const;
    std::string Read(const std::string& relative) const { return ReadFile(File(relative)); }

private:
    std::string m_path;
};

} // namespace test_support
