#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace QuorAssets2009::Fuzzing
{

/// A folder of the process's own for the files that a target writes, removed when the process ends.
inline const std::filesystem::path& Scratch()
{
    struct Folder
    {
        Folder()
        {
            std::string name = (std::filesystem::temp_directory_path() / "quorassets-fuzz-XXXXXX").string();
            if (!mkdtemp(name.data()))
            {
                std::perror("mkdtemp");
                std::abort();
            }
            mPath = name;
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(mPath, ignored);
        }
        std::filesystem::path mPath;
    };
    static const Folder folder;
    return folder.mPath;
}

/// Writes `size` bytes to `path`, making its folders.
inline void WriteFile(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    WriteFile(path, text.data(), text.size());
}

/// Stops the run with `what` when `condition` is false: a broken promise of the library.
inline void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

} // namespace QuorAssets2009::Fuzzing
