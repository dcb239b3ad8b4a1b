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

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace QuorAssets2009
{

/// The line feeds in [begin, end).
inline std::size_t CountLineFeeds(const char* begin, const char* end)
{
    std::size_t count = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Sixteen bytes at a time: a line feed takes one from its lane of `lanes`, which is summed up after
    // at most 255 blocks, before a lane can wrap.
    const __m128i feed = _mm_set1_epi8('\n');
    while (end - begin >= 16)
    {
        const std::ptrdiff_t blocks = std::min<std::ptrdiff_t>((end - begin) / 16, 255);
        const char* const stop = begin + 16 * blocks;
        __m128i lanes = _mm_setzero_si128();
        for (; begin != stop; begin += 16)
            lanes = _mm_sub_epi8(
                lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(begin)), feed));
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; begin != end; ++begin)
        count += *begin == '\n' ? 1 : 0;
    return count;
}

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
            mLineCount +=
                static_cast<int>(CountLineFeeds(mInput.Data() + mLinesCountedTo, mInput.Data() + mPosition));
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
