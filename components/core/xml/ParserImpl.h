#pragma once

#include "foundation/Messages.h"
#include "foundation/Text.h"
#include "platform/Platform.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/xml/Parser.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace QuorAssets2009
{

/// Which bytes `IsNameCharacter` accepts.
inline constexpr std::array<bool, 256> kNameBytes = [] {
    std::array<bool, 256> bytes{};
    for (int c = 0; c < 256; ++c)
        bytes[static_cast<std::size_t>(c)] =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= '_' && c <= 'z');
    return bytes;
}();

/// The name characters of the text readers: ASCII digits, 'A' to 'Z' and the bytes from '_' to 'z'.
constexpr bool IsNameCharacter(char c)
{
    // Asked for every byte of every name read: one look in a table rather than three comparisons.
    return kNameBytes[static_cast<unsigned char>(c)];
}

struct Parser::Impl
{
    explicit Impl(IErrorListener* listener) { SetListener(listener); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    virtual ~Impl() = default;

    /// Null gives the parser its own listener, made on first need and kept until the parser goes, so that
    /// a listener handed out by `GetErrorListener` stays valid whatever is set after it.
    void SetListener(IErrorListener* listener)
    {
        if (!listener)
        {
            if (!mOwnedListener)
                mOwnedListener = std::make_unique<ErrorManager>();
            listener = mOwnedListener.get();
        }
        mListener = listener;
    }

    /// Starts a document: names it, makes `text` (or, when it is null, the named file) the input and
    /// rewinds the line counter and the buffer. False when the file cannot be read.
    bool StartDocument(const char* fileName, const char* text)
    {
        mSourceName = ViewOf(fileName);
        bool loaded = true;
        mFileRead = false;
        if (text)
            mInput.Assign(text);
        else
            loaded = LoadFile();
        mPosition = 0;
        mLinesCountedTo = 0;
        mLineCount = 1;
        mBufferLength = 0;
        return loaded;
    }

    /// Makes the whole file named by the source name the input, to be read from its start at line 1. False,
    /// with an empty input, when the file cannot be read.
    bool LoadFile();

    /// The line of the character before `mPosition`. Lines are counted only when asked for, and each
    /// character only once.
    int LineCount() const
    {
        if (mLinesCountedTo < mPosition)
        {
            // Line by line: a search for the next line break is far faster than a look at every byte.
            const char* at = mInput.Data() + mLinesCountedTo;
            const char* const end = mInput.Data() + mPosition;
            while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at)))
            {
                ++mLineCount;
                at = static_cast<const char*>(found) + 1;
            }
            mLinesCountedTo = mPosition;
        }
        return mLineCount;
    }

    /// Appends `c` to the buffer, doubling it when it becomes full, so that a NUL always fits after the
    /// collected text.
    void Collect(char c)
    {
        mBuffer[mBufferLength++] = c;
        if (mBufferLength == mBufferCapacity)
        {
            auto larger = std::make_unique<char[]>(2 * mBufferCapacity);
            std::copy_n(mBuffer.get(), mBufferLength, larger.get());
            mBuffer = std::move(larger);
            mBufferCapacity *= 2;
        }
    }

    std::string_view Collected() const { return {mBuffer.get(), mBufferLength}; }

    std::string mSourceName;
    /// The whole document. Readers may change it in place: it is theirs until the next document.
    Platform::TextBuffer mInput;
    std::size_t mPosition = 0; ///< Of the next character to read.
    bool mFileRead = false;    ///< The input is the file of the current document.

    std::unique_ptr<IErrorListener> mOwnedListener;
    IErrorListener* mListener = nullptr;

    std::size_t mBufferCapacity = 1024;
    std::size_t mBufferLength = 0;
    std::unique_ptr<char[]> mBuffer = std::make_unique<char[]>(mBufferCapacity);

    mutable int mLineCount = 1;
    mutable std::size_t mLinesCountedTo = 0; ///< The characters before it are counted in `mLineCount`.
};

/// Translates, formats and reports `message` through `parser`, with its document name and current line.
void Report(const Parser& parser, const Message& message, MessageArguments arguments = {});

} // namespace QuorAssets2009
