#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// What differs between operating systems. Everything above this layer is portable.
namespace QuorAssets2009::Platform
{

/// The separator of joined paths on this system.
#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

/// The path with each existing element in its on-disk spelling: an exact match wins, otherwise a
/// match without regard to ASCII case; the part that does not exist stays as written.
std::string LongPathName(std::string_view path);

/// Answers the questions of `LongPathName` from folder listings that it reads and keeps, for runs of
/// questions over which the disk is taken not to change. When a new run starts (`Recheck`), each kept
/// listing serves again only once its folder's status shows no change since it was read; a listing read
/// within two seconds of its folder's last change serves its own run alone, since a change in the same
/// tick of the file system's clock would not show. Where a folder cannot be listed, it asks the system
/// each time, as `LongPathName` does. Not copied: the listings are its own.
class FolderListings
{
public:
    FolderListings();
    FolderListings(const FolderListings&) = delete;
    FolderListings& operator=(const FolderListings&) = delete;
    ~FolderListings();

    /// `path` as `LongPathName` spells it, when each of its elements exists (itself or, when it is a
    /// link, the link); nothing when one does not.
    std::optional<std::string> FindEntry(std::string_view path);
    /// `LongPathName(path)`, with the folders' listings in place of their searches.
    std::string LongPathName(std::string_view path);
    /// Starts a new run of questions.
    void Recheck();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

/// Reads the whole file in text mode (CR LF becomes LF) into `text`, in large blocks, and closes it.
/// False when it cannot be opened or read; `text` is then empty.
bool ReadTextFile(const char* path, std::string& text);

/// The name of a new file in the folder of `target`, to be written and then put in its place; one of
/// `attempt`s for the process `process`. It keeps only the start of the target's own name, so that it
/// stays within the system's limit on the length of a name, however long the target's is.
inline std::string TemporaryNameBeside(std::string_view target, unsigned long process, unsigned attempt)
{
#if defined(_WIN32)
    const std::size_t separator = target.find_last_of("\\/:");
#else
    const std::size_t separator = target.rfind('/');
#endif
    const std::size_t nameBegin = separator == std::string_view::npos ? 0 : separator + 1;
    std::string temporary(target.substr(0, nameBegin));
    temporary += '.';
    temporary += target.substr(nameBegin, 64);
    temporary += '.';
    temporary += std::to_string(process);
    temporary += '-';
    temporary += std::to_string(attempt);
    temporary += ".tmp";
    return temporary;
}

/// Replaces the content of the file at `path` by `text`, written in text mode (LF becomes CR LF where that
/// is the system's line end), so that the file holds the old content or the new, never a part: the text
/// goes to a new file beside it, which then takes its place. A file that exists keeps its permissions; a
/// symbolic link stays a link, and the file that it leads to is replaced. False when the text could not be
/// written whole; the file is then as it was.
bool ReplaceTextFile(const char* path, std::string_view text);

} // namespace QuorAssets2009::Platform
