#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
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

/// The bytes of a document held whole, with a NUL after them, so that a scan that stops at a byte it looks
/// for stops at the end too. Room that it grows by has no value until it is written: a file read into it
/// is written once, by the read, where a `std::string` would first fill the room with zeros.
class TextBuffer
{
public:
    char* Data() { return mBytes ? mBytes.get() : &mNone; }
    const char* Data() const { return mBytes ? mBytes.get() : &mNone; }
    std::size_t Size() const { return mSize; }
    /// How many bytes fit before the place of the NUL.
    std::size_t Capacity() const { return mCapacity; }
    std::string_view View() const { return {Data(), mSize}; }
    char& operator[](std::size_t index) { return Data()[index]; }
    const char& operator[](std::size_t index) const { return Data()[index]; }

    /// Makes `text` the content.
    void Assign(std::string_view text)
    {
        if (text.size() > mCapacity)
            Grow(text.size(), 0);
        std::memcpy(Data(), text.data(), text.size());
        Resize(text.size());
    }
    /// Makes room for at least `capacity` bytes, keeping the first `keep` bytes of the room there was. The
    /// room at least doubles, so that growing by blocks copies each byte a few times at most.
    void Grow(std::size_t capacity, std::size_t keep)
    {
        if (capacity <= mCapacity)
            return;
        capacity = std::max(capacity, 2 * mCapacity);
        auto larger = std::unique_ptr<char[]>(new char[capacity + 1]);
        std::memcpy(larger.get(), Data(), keep);
        mBytes = std::move(larger);
        mCapacity = capacity;
    }
    /// Ends the content after its first `size` bytes, which must fit in the room.
    void Resize(std::size_t size)
    {
        mSize = size;
        Data()[size] = '\0';
    }
    void Clear() { Resize(0); }

private:
    std::unique_ptr<char[]> mBytes;
    std::size_t mSize = 0;
    std::size_t mCapacity = 0;
    /// The NUL of an empty buffer that has no room yet.
    char mNone = '\0';
};

/// Reads the whole file in text mode (CR LF becomes LF) into `text`, in large blocks, and closes it.
/// False when it cannot be opened or read; `text` is then empty.
bool ReadTextFile(const char* path, TextBuffer& text);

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
