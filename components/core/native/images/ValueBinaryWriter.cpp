/*
 * Turns a value tree into one growing image, walking the tree as a visitor. Each Write opens a
 * block at the image's end with the size its layout gives, and the visits fill that block in
 * order. Strings, reference targets and the data of dynamic arrays go to the end of the image,
 * mEnd, and the block keeps a 32-bit offset to them, measured from its own start plus a base.
 * Targets and array data get blocks of their own, and the outer block is put back afterwards. The
 * buffer may move when it grows, so places are held as positions, not pointers.
 */
#include "foundation/Containers.h"
#include "native/images/ValueImage.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>

#include <bit>
#include <cstring>
#include <new>

namespace QuorAssets2009
{
namespace
{

constexpr unsigned char kUnwritten = 0xCC;
constexpr std::size_t kFirstCapacity = 256;
/// No block may be larger: 32-bit offsets could not reach inside it.
constexpr std::uint64_t kLargestBlock = std::numeric_limits<std::uint32_t>::max();

/// The bytes of the image, at an address that is a multiple of every power-of-two alignment asked for.
class ImageBuffer
{
public:
    ImageBuffer() { Allocate(kFirstCapacity, kMinimumAlignment); }
    ImageBuffer(const ImageBuffer& other) : ImageBuffer() { *this = other; }
    ImageBuffer& operator=(const ImageBuffer& other)
    {
        if (this != &other)
        {
            Allocate(other.mCapacity, other.mAlignment);
            std::memcpy(mData.get(), other.mData.get(), other.mCapacity);
        }
        return *this;
    }

    char* Data() const { return mData.get(); }

    /// Makes room for `length` bytes: twice that, keeping the bytes held so far.
    void Reserve(std::uint64_t length)
    {
        // The first 256 bytes last until more are needed: a request for 300 allocates 600.
        if (length > mCapacity)
            Reallocate(length * 2, mAlignment);
    }

    // Keeps the buffer's start aligned, so that an aligned position is also an aligned address,
    // which the reader pads by. It only grows: a larger power of two is a multiple of the smaller
    // ones.
    void RequireAlignment(std::size_t alignment)
    {
        if (alignment > mAlignment && std::has_single_bit(alignment))
            Reallocate(mCapacity, alignment);
    }

private:
    static constexpr std::size_t kMinimumAlignment = 64;

    struct Release
    {
        std::size_t mAlignment;
        void operator()(char* data) const { ::operator delete[](data, std::align_val_t(mAlignment)); }
    };

    void Allocate(std::size_t capacity, std::size_t alignment)
    {
        mData = std::unique_ptr<char[], Release>(
            static_cast<char*>(::operator new[](capacity, std::align_val_t(alignment))), Release{alignment});
        std::memset(mData.get(), kUnwritten, capacity);
        mCapacity = capacity;
        mAlignment = alignment;
    }

    // The old buffer is moved out and its size noted first, because Allocate replaces both. The
    // new capacity must not be below the old one, as all the old bytes are copied.
    void Reallocate(std::size_t capacity, std::size_t alignment)
    {
        std::unique_ptr<char[], Release> old = std::move(mData);
        const std::size_t kept = mCapacity;
        Allocate(capacity, alignment);
        std::memcpy(mData.get(), old.get(), kept);
    }

    std::unique_ptr<char[], Release> mData;
    std::size_t mCapacity = 0;
    std::size_t mAlignment = 0;
};

} // namespace

struct ValueBinaryWriter::Impl
{
    /// Where inline bytes go, and how offsets stored there are measured.
    struct Block
    {
        std::uint64_t mPosition = 0;
        std::uint64_t mStart = 0;
        std::uint64_t mLimit = 0;
        std::uint64_t mBase = 0;
    };

    explicit Impl(bool flag) : mFlag(flag) {}
    /// The image and the flag; nothing of a walk.
    Impl(const Impl& other)
        : mFlag(other.mFlag), mBuffer(other.mBuffer), mBlock(other.mBlock), mEnd(other.mEnd)
    {
    }

    bool mFlag;
    ImageBuffer mBuffer;
    Block mBlock;
    /// The image length: out-of-line data and new blocks go here.
    std::uint64_t mEnd = 0;

    LayoutCache mLayouts{ImageFormat::Blocks};
    ExpectedLayout mExpected;
    /// The member whose attribute instance is being visited, and the array whose elements are.
    const LayoutMember* mMember = nullptr;
    const Layout* mArray = nullptr;
    ReferenceChain mChain;

    /// Every value is padded on both sides, so a substitute needs nothing more.
    static constexpr bool kPadsAfterScalars = true;
    static constexpr bool kPadsAroundSubstitutes = false;

    /// Starts a block of `size` bytes at `start`, all unwritten, whose offsets carry `base`.
    void Open(std::uint64_t start, std::uint64_t size, std::uint64_t base)
    {
        if (size > kLargestBlock)
            throw BinaryWriterException();
        mBuffer.Reserve(start + size);
        std::memset(mBuffer.Data() + start, kUnwritten, size);
        mBlock = {start, start, start + size, base};
        // Moves the end past the block, so that out-of-line data does not land inside it.
        mEnd = std::max(mEnd, start + size);
    }

    /// Brings the image's end to a multiple of `alignment`, for a block to start there.
    /// An alignment that is no power of two cannot be padded to alike in an image and in code.
    static void CheckAlignment(std::size_t alignment)
    {
        if (alignment > 1 && !std::has_single_bit(alignment))
            throw BinaryWriterException();
    }

    // Fills the padding, since a write that failed may have left bytes past the end. With an
    // alignment of 8, an end at 28 moves to 32.
    std::uint64_t AlignEnd(std::size_t alignment)
    {
        CheckAlignment(alignment);
        mBuffer.RequireAlignment(alignment);
        const std::size_t padding = PaddingFor(mEnd, alignment);
        mBuffer.Reserve(mEnd + padding);
        std::memset(mBuffer.Data() + mEnd, kUnwritten, padding);
        return mEnd += padding;
    }

    /// Appends bytes at the image's end, outside any block.
    void Append(const void* data, std::size_t size)
    {
        mBuffer.Reserve(mEnd + size);
        std::memcpy(mBuffer.Data() + mEnd, data, size);
        mEnd += size;
    }

    /// The offset that leads from the current block to `position`.
    std::uint32_t OffsetTo(std::uint64_t position) const
    {
        const std::uint64_t distance = position - mBlock.mStart;
        // The base is tested first, or the subtraction could wrap. In a block at 32 with base 16,
        // position 80 gives 48 + 16 = 64.
        if (mBlock.mBase > kLargestBlock || distance > kLargestBlock - mBlock.mBase)
            throw BinaryWriterException();
        return static_cast<std::uint32_t>(distance + mBlock.mBase);
    }

    void Skip(std::uint64_t size)
    {
        // Compares with the room left, which cannot wrap because mPosition never passes mLimit. A
        // value that needs more than its layout gave ends in the exception.
        if (size > mBlock.mLimit - mBlock.mPosition)
            throw BinaryWriterException();
        mBlock.mPosition += size;
    }

    void PadTo(std::size_t alignment)
    {
        CheckAlignment(alignment);
        mBuffer.RequireAlignment(alignment);
        Skip(PaddingFor(mBlock.mPosition, alignment));
    }

    void Put(const void* data, std::size_t size)
    {
        const std::uint64_t at = mBlock.mPosition;
        Skip(size);
        std::memcpy(mBuffer.Data() + at, data, size);
    }

    /// Leaves the place of a value of `layout` unwritten.
    void SkipValue(const Layout& layout)
    {
        PadTo(layout.mAlignment);
        Skip(layout.mSize);
    }
};

ValueBinaryWriter::ValueBinaryWriter(bool flag) : mImpl(std::make_unique<Impl>(flag)) {}

ValueBinaryWriter::ValueBinaryWriter(const ValueBinaryWriter& other)
    : IValueIterator(other), mImpl(std::make_unique<Impl>(*other.mImpl))
{
}

ValueBinaryWriter& ValueBinaryWriter::operator=(const ValueBinaryWriter& other)
{
    if (this != &other)
        mImpl = std::make_unique<Impl>(*other.mImpl);
    return *this;
}

ValueBinaryWriter::~ValueBinaryWriter() = default;

// Appends to what the image holds already and returns the whole length, not that of this call. On
// failure the chain, the block and the length are put back before the exception goes on.
unsigned long long ValueBinaryWriter::Write(const IValue* value, unsigned long long base)
{
    Impl& impl = *mImpl;
    if (!value)
        throw BinaryWriterException();
    // A hook may write while a value is being written; the layouts in use must stay.
    const std::size_t depth = impl.mChain.GetDepth();
    if (depth == 0)
        impl.mLayouts.Refresh(value->GetType());
    const Impl::Block saved = impl.mBlock;
    const std::uint64_t savedEnd = impl.mEnd;
    try
    {
        if (!impl.mChain.Enter(value))
            throw BinaryWriterException();
        const Layout& layout = impl.mLayouts.Of(value->GetType());
        Impl::CheckAlignment(layout.mAlignment);
        impl.mBuffer.RequireAlignment(layout.mAlignment);
        const std::uint64_t start = impl.mEnd;
        // The start need not be aligned, so the block includes the padding that the value's own
        // PadTo will use: from 29, a size of 16 with an alignment of 8 takes 3 + 16 bytes and ends
        // at 48.
        impl.Open(start, PaddingFor(start, layout.mAlignment) + layout.mSize, base);
        impl.mExpected.Set(value, layout);
        // The visitor interface walks values that it may change; this one only reads them.
        const_cast<IValue*>(value)->Visit(this);
    }
    catch (...)
    {
        impl.mChain.LeaveTo(depth);
        impl.mBlock = saved;
        impl.mEnd = savedEnd;
        throw;
    }
    impl.mChain.LeaveTo(depth);
    impl.mBlock = saved;
    return impl.mEnd;
}

bool ValueBinaryWriter::VisitAttributeInstance(IAttributeInstance* attribute)
{
    return WriteMember(*mImpl, *this, attribute);
}

bool ValueBinaryWriter::VisitInstance(IInstance* value)
{
    return WriteRecord(*mImpl, *this, *value);
}

// Only nesting is tracked, so a target with two references to it is written twice.
bool ValueBinaryWriter::VisitReferenceValue(IReferenceValue* value)
{
    Impl& impl = *mImpl;
    const Layout* layout = impl.mExpected.Take(value, impl.mLayouts, LayoutKind::Reference);
    if (!layout)
        throw BinaryWriterException();
    std::uint32_t offset = 0;
    if (IValue* target = value->GetValue())
    {
        if (!impl.mChain.Enter(target))
            throw BinaryWriterException();
        const Layout& targetLayout = impl.mLayouts.Of(target->GetType());
        const std::uint64_t start = impl.AlignEnd(targetLayout.mAlignment);
        offset = impl.OffsetTo(start);
        const Impl::Block saved = impl.mBlock;
        // The start is aligned already, so the size needs no padding. The base is 0 because the
        // reader measures offsets in a target's block from its start.
        impl.Open(start, targetLayout.mSize, 0);
        impl.mExpected.Set(target, targetLayout);
        target->Visit(this);
        impl.mBlock = saved;
        impl.mChain.Leave();
    }
    impl.PadTo(layout->mAlignment);
    impl.Put(&offset, sizeof offset);
    impl.PadTo(layout->mAlignment);
    return true;
}

bool ValueBinaryWriter::VisitStringValue(IStringValue* value)
{
    Impl& impl = *mImpl;
    const Layout* layout = impl.mExpected.Take(value, impl.mLayouts, LayoutKind::String);
    if (!layout)
        throw BinaryWriterException();
    // Taken before Append moves the end. With a 24-byte block at 0 as the whole image and no base,
    // the text abc goes to 24, the offset is 24 and the new end is 28.
    const std::uint32_t offset = impl.OffsetTo(impl.mEnd);
    const char* text = value->GetValue();
    impl.Append(text, std::strlen(text) + 1);
    impl.PadTo(layout->mAlignment);
    impl.Put(&offset, sizeof offset);
    impl.PadTo(layout->mAlignment);
    return true;
}

bool ValueBinaryWriter::VisitBoolValue(IBoolValue* value)
{
    return WriteBool(*mImpl, *value);
}

bool ValueBinaryWriter::VisitArrayValue(IArrayValue* value)
{
    Impl& impl = *mImpl;
    const Layout* layout = impl.mExpected.TakeArray(value, impl.mLayouts);
    if (!layout)
        throw BinaryWriterException();
    // Put back on leaving, so that the elements after a nested array use the outer array's layout
    // again.
    const ScopedValue<const Layout*> array(impl.mArray, layout);
    if (layout->mKind == LayoutKind::FixedArray)
        return WriteFixedArray(impl, *this, *value, *layout);

    impl.PadTo(layout->mAlignment);
    // Runs before the start is taken, because a hook that writes moves the image's end.
    Begin();
    const std::size_t count = value->GetDimension();
    const std::uint32_t storedCount = ToStored(count);
    const std::uint64_t start = impl.AlignEnd(std::max(layout->mElement->mAlignment, layout->mDataAlignment));
    const std::uint32_t offset = impl.OffsetTo(start);
    impl.Put(&storedCount, sizeof storedCount);
    impl.Put(&offset, sizeof offset);
    impl.PadTo(layout->mAlignment);

    const Impl::Block saved = impl.mBlock;
    // Keeps the outer base, as the reader also measures an array's offsets like those of the block
    // around it.
    impl.Open(start, layout->DataSize(count), saved.mBase);
    const bool more = WriteElements(*this, *value, count);
    End();
    // Still inside the data block, so DataSize has to leave room for this padding or Skip throws.
    impl.PadTo(layout->mDataAlignment);
    impl.mBlock = saved;
    return more;
}

#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T)                                                                   \
    bool ValueBinaryWriter::VisitNumericValue(INumericValue<T>* value)                                       \
    {                                                                                                        \
        return WriteNumber(*mImpl, *this, *value);                                                           \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

ValueBinaryWriter* ValueBinaryWriter::Clone() const
{
    // Carries over the flag and starts with an empty image, unlike the copy constructor.
    return new ValueBinaryWriter(mImpl->mFlag);
}

// Called once the padding before a number or an array is done, so GetCurrentPosition gives the
// place of its first byte.
void ValueBinaryWriter::Begin() {}

// After a dynamic array the position is still in its data block, not behind its count and offset.
void ValueBinaryWriter::End() {}

bool ValueBinaryWriter::DoVisitArrayElement(IArrayValue* array, unsigned long long index)
{
    return WriteArrayElement(*mImpl, *this, *array, index);
}

// The pointer holds until the buffer moves, which a later Write or a Reset can cause.
const char* ValueBinaryWriter::GetBinaryStream()
{
    return mImpl->mBuffer.Data();
}

unsigned long long ValueBinaryWriter::GetBytesWritten()
{
    return mImpl->mEnd;
}

// Counts from the image's start, not the block's.
unsigned long long ValueBinaryWriter::GetCurrentPosition()
{
    return mImpl->mBlock.mPosition;
}

void ValueBinaryWriter::Reset()
{
    mImpl->mBuffer = ImageBuffer();
    mImpl->mBlock = {};
    mImpl->mEnd = 0;
}

} // namespace QuorAssets2009
