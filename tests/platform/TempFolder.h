/*
 * Gives a test its own folder under /tmp, made with mkdtemp and removed with all its contents when
 * the object is destroyed. Paths are given relative to it, and files are read and written as raw
 * bytes.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// A fresh folder under /tmp, removed with everything in it when the test ends.
class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/oak_platform_XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // The error_code overload reports a failure instead of throwing, so the destructor cannot
        // throw.
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& Path() const { return m_path; } //!< without a final "/"

    std::string MakeFolder(const std::string& relative) const
    {
        const std::string path = m_path + "/" + relative;
        ::mkdir(path.c_str(), 0755);
        return path;
    }

    std::string Write(const std::string& relative, const std::string& text) const
    {
        const std::string path = m_path + "/" + relative;
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete when Write returns.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string Read(const std::string& relative) const
    {
        std::ifstream in(m_path + "/" + relative, std::ios::binary);
        // Gives an empty string when the file cannot be opened.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};
