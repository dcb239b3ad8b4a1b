#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace QuorAssets2009::Testing
{

/// A new folder below the system's temporary folder, removed with all it holds when the tree goes.
/// Names below it are written with '/'.
class FileTree
{
public:
    FileTree()
    {
        std::random_device random;
        do
            mRoot = std::filesystem::temp_directory_path() / ("quor-assets-" + std::to_string(random()));
        while (!std::filesystem::create_directory(mRoot));
    }
    FileTree(const FileTree&) = delete;
    FileTree& operator=(const FileTree&) = delete;
    ~FileTree()
    {
        std::error_code error;
        std::filesystem::remove_all(mRoot, error);
    }

    /// The root itself for an empty `relative`.
    std::string Path(std::string_view relative = {}) const
    {
        return relative.empty() ? mRoot.string() : mRoot.string() + "/" + std::string(relative);
    }

    /// Writes the file at `relative`, with its folders, and returns its name.
    std::string Write(std::string_view relative, std::string_view text = {}) const
    {
        const std::string path = Path(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string MakeFolder(std::string_view relative) const
    {
        const std::string path = Path(relative);
        std::filesystem::create_directories(path);
        return path;
    }

private:
    std::filesystem::path mRoot;
};

/// The bytes of the file at `path`; empty when it cannot be read.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

/// Makes `folder` the current folder until the end of the scope.
class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const std::string& folder) : mSaved(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;
    ~ScopedCurrentFolder() { std::filesystem::current_path(mSaved); }

private:
    std::filesystem::path mSaved;
};

} // namespace QuorAssets2009::Testing
