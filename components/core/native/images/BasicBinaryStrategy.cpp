/*
 * Keeps one growing byte buffer and hands out windows of it, so that nested pieces of an image can
 * be written in turn. Alloc reserves a window at the end of the used bytes, Push puts that window
 * on the stack, and Pad and Write act on the top window until Pop uncovers the one below. Popping
 * gives no bytes back. Windows hold offsets and are handed the buffer on each call, so they stay
 * valid when it moves.
 */
#include "native/images/Layout.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/native/images/BasicBinaryStrategy.h>
#include <QuorAssets/native/images/BigEndianBinaryStream.h>

#include <cstring>
#include <deque>
#include <memory>

namespace QuorAssets2009
{
namespace
{

// Bytes that were reserved but not written keep this value, while padding is written as zeros.
constexpr unsigned char kUnused = 0xFF;
constexpr std::size_t kBufferAlignment = 16;

} // namespace

IBinaryStrategy::~IBinaryStrategy() = default;

struct BasicBinaryStrategy::Impl
{
    explicit Impl(bool bigEndian) : mBigEndian(bigEndian) { Grow(512); }

    Impl(const Impl& other) : Impl(other.mBigEndian)
    {
        Grow(other.mCapacity);
        std::memcpy(mBuffer, other.mBuffer, other.mUsed);
        mUsed = other.mUsed;
        for (const auto& window : other.mStack)
            mStack.push_back(Copy(*window));
        if (other.mCurrent)
            mCurrent = Copy(*other.mCurrent);
    }

    // The flag tells the window's real class, since Alloc picks the class by it. Copying through
    // the base alone would slice a big-endian window and lose its byte reversal.
    std::unique_ptr<BinaryStream> Copy(const BinaryStream& window) const
    {
        if (mBigEndian)
            return std::make_unique<BigEndianBinaryStream>(static_cast<const BigEndianBinaryStream&>(window));
        return std::make_unique<BinaryStream>(window);
    }

    /// Moves the used bytes into a buffer of `capacity` bytes whose other bytes are unused.
    void Grow(std::size_t capacity)
    {
        // The spare bytes let the start move up to a 16-byte boundary: an allocation 8 past a
        // boundary gives up 8 of them and still holds `capacity` bytes.
        std::unique_ptr<char[]> allocation(new char[capacity + kBufferAlignment]);
        std::memset(allocation.get(), kUnused, capacity + kBufferAlignment);
        char* buffer = allocation.get() +
                       PaddingFor(reinterpret_cast<std::uintptr_t>(allocation.get()), kBufferAlignment);
        if (mUsed != 0)
            std::memcpy(buffer, mBuffer, mUsed);
        mAllocation = std::move(allocation);
        mBuffer = buffer;
        mCapacity = capacity;
    }

    BinaryStream& Top() const
    {
        if (mStack.empty())
            throw BinaryWriterException();
        return *mStack.back();
    }

    bool mBigEndian;
    std::deque<std::unique_ptr<BinaryStream>> mStack;
    /// The window of the last `Alloc`, until it is pushed.
    std::unique_ptr<BinaryStream> mCurrent;
    char* mBuffer = nullptr;
    std::unique_ptr<char[]> mAllocation;
    std::size_t mCapacity = 0;
    std::size_t mUsed = 0;
};

BasicBinaryStrategy::BasicBinaryStrategy(bool bigEndian)
    : mImpl(std::make_unique<Impl>(bigEndian)), mBigEndian(bigEndian)
{
}

BasicBinaryStrategy::BasicBinaryStrategy(const BasicBinaryStrategy& other)
    : IBinaryStrategy(other), mImpl(std::make_unique<Impl>(*other.mImpl)), mBigEndian(other.mBigEndian)
{
}

BasicBinaryStrategy& BasicBinaryStrategy::operator=(const BasicBinaryStrategy& other)
{
    if (this != &other)
    {
        mImpl = std::make_unique<Impl>(*other.mImpl);
        mBigEndian = other.mBigEndian;
    }
    return *this;
}

BasicBinaryStrategy::~BasicBinaryStrategy() = default;

unsigned long long BasicBinaryStrategy::Alloc(unsigned long long size)
{
    Impl& impl = *mImpl;
    // The quarter of the range leaves room for the doubling below, so neither the sum nor the
    // capacity can wrap.
    if (size > std::numeric_limits<std::size_t>::max() / 4 - impl.mUsed)
        throw BinaryWriterException();
    std::size_t capacity = impl.mCapacity;
    // With 500 of 512 bytes used, a request for 600 needs 1100, so the capacity goes to 1024 and
    // then 2048.
    while (impl.mUsed + size > capacity)
        capacity *= 2;
    if (capacity != impl.mCapacity)
        impl.Grow(capacity);

    const std::size_t start = impl.mUsed;
    impl.mUsed += static_cast<std::size_t>(size);
    // Replaces a window that was allocated but not pushed; the bytes of that one stay reserved.
    if (mBigEndian)
        impl.mCurrent = std::make_unique<BigEndianBinaryStream>(size, start);
    else
        impl.mCurrent = std::make_unique<BinaryStream>(size, start);
    return start;
}

void BasicBinaryStrategy::Pad(unsigned long long alignment)
{
    BinaryStream& window = mImpl->Top();
    const unsigned long long position = window.GetPos();
    // The window's own Pad silently does nothing when the zeros don't fit, so the lack of room has
    // to be caught here.
    if (PaddingFor(position, static_cast<std::size_t>(alignment)) > window.GetSize() - position)
        throw BinaryWriterException();
    window.Pad(mImpl->mBuffer, alignment);
}

void BasicBinaryStrategy::Write(const void* data, unsigned long long size)
{
    if (!mImpl->Top().Write(mImpl->mBuffer, data, size))
        throw BinaryWriterException();
}

unsigned long long BasicBinaryStrategy::GetPos() const
{
    return mImpl->mStack.empty() ? 0 : mImpl->mStack.back()->GetPos();
}

void BasicBinaryStrategy::Push()
{
    if (!mImpl->mCurrent)
        throw BinaryWriterException();
    mImpl->mStack.push_back(std::move(mImpl->mCurrent));
}

void BasicBinaryStrategy::Pop()
{
    if (!mImpl->mStack.empty())
        mImpl->mStack.pop_back();
}

// The pointer holds until an Alloc has to grow the buffer or the strategy is assigned to.
const char* BasicBinaryStrategy::GetStream() const
{
    return mImpl->mBuffer;
}

unsigned long long BasicBinaryStrategy::GetStreamLength() const
{
    return mImpl->mUsed;
}

} // namespace QuorAssets2009
