/*
 * Turns a value and what it refers to into a binary image by visiting the value and sending the
 * bytes to a strategy. Write reserves a window for the root; references, strings and arrays that
 * are not fixed put a 32-bit start into the current window and their content into a window of its
 * own. Before a value is visited, the expected value and its layout are set, and the visit method
 * takes them, failing if they don't match. Errors are thrown from any depth, and Write puts the
 * stack of windows and the reference chain back.
 */
#include "foundation/Containers.h"
#include "native/images/ValueImage.h"

#include <QuorAssets/native/images/BasicBinaryStrategy.h>
#include <QuorAssets/native/images/IValueBinaryWriter.h>

#include <cstring>

namespace QuorAssets2009
{

struct IValueBinaryWriter::Impl
{
    Impl(IBinaryStrategy* strategy, bool bigEndian) : mStrategy(strategy), mBigEndian(bigEndian) {}
    explicit Impl(bool bigEndian)
        : mStrategy(nullptr), mOwned(std::make_unique<BasicBinaryStrategy>(bigEndian)), mBigEndian(bigEndian)
    {
        // Later calls go through mStrategy whether the strategy is owned or passed in; mOwned just
        // keeps the owned one alive.
        mStrategy = mOwned.get();
    }
    /// The strategy and the flag; nothing of a walk.
    Impl(const Impl& other) : Impl(other.mStrategy, other.mBigEndian)
    {
        if (other.mOwned)
        {
            // An owned strategy is copied with its bytes, and the pointer must move to the copy or
            // both writers would fill the same buffer. A strategy that was passed in stays shared.
            mOwned = std::make_unique<BasicBinaryStrategy>(*other.mOwned);
            mStrategy = mOwned.get();
        }
    }

    IBinaryStrategy* mStrategy;
    std::unique_ptr<BasicBinaryStrategy> mOwned;
    bool mBigEndian;

    LayoutCache mLayouts{ImageFormat::Windows};
    ExpectedLayout mExpected;
    const LayoutMember* mMember = nullptr;
    const Layout* mArray = nullptr;
    ReferenceChain mChain;
    /// The windows this writer has pushed and not popped yet.
    std::size_t mPushed = 0;

    /// A scalar is padded before it only; a substitute on both sides.
    static constexpr bool kPadsAfterScalars = false;
    static constexpr bool kPadsAroundSubstitutes = true;

    /// Reserves a window of `size` bytes and returns its start. 32-bit offsets reach no further into a
    /// window than 4 GiB, so a larger one is refused before anything is reserved for it.
    std::uint64_t Reserve(std::uint64_t size) { return mStrategy->Alloc(ToStored(size)); }

    void PadTo(std::size_t alignment) { mStrategy->Pad(alignment); }
    void Put(const void* data, std::size_t size) { mStrategy->Write(data, size); }

    /// Reserves a window of `size` bytes, puts its start into the current window and makes it current.
    void OpenWindow(std::uint64_t size)
    {
        // The order matters: the start is known only after reserving, and it has to be put before
        // Push, while the window that refers to the new one is still on top.
        const std::uint32_t start = ToStored(Reserve(size));
        Put(&start, sizeof start);
        Push();
    }

    void Push()
    {
        mStrategy->Push();
        ++mPushed;
    }

    void Pop()
    {
        mStrategy->Pop();
        --mPushed;
    }

    /// Fills the place of a value of `layout` with zero bytes.
    void SkipValue(const Layout& layout)
    {
        PadTo(layout.mAlignment);
        static constexpr char zeros[64] = {};
        // Goes in pieces of at most 64 bytes, so 100 bytes are put as 64 and 36, and a layout of
        // size 0 puts nothing.
        for (std::size_t left = layout.mSize; left != 0;)
        {
            const std::size_t part = std::min(left, sizeof zeros);
            Put(zeros, part);
            left -= part;
        }
    }
};

IValueBinaryWriter::IValueBinaryWriter(bool bigEndian) : mImpl(std::make_unique<Impl>(bigEndian)) {}

IValueBinaryWriter::IValueBinaryWriter(IBinaryStrategy* strategy, bool bigEndian)
    : mImpl(std::make_unique<Impl>(strategy, bigEndian))
{
}

IValueBinaryWriter::IValueBinaryWriter(const IValueBinaryWriter& other)
    : IValueIterator(other), mImpl(std::make_unique<Impl>(*other.mImpl))
{
}

IValueBinaryWriter& IValueBinaryWriter::operator=(const IValueBinaryWriter& other)
{
    if (this != &other)
        mImpl = std::make_unique<Impl>(*other.mImpl);
    return *this;
}

IValueBinaryWriter::~IValueBinaryWriter() = default;

// Returns the start of the root's window in the strategy. With a BasicBinaryStrategy a further
// call appends after the bytes already reserved, so the start is 0 only for the first window.
unsigned long long IValueBinaryWriter::Write(const IValue* value)
{
    Impl& impl = *mImpl;
    if (!value || !impl.mStrategy)
        throw BinaryWriterException();
    // A hook may write while a value is being written; the layouts in use must stay.
    const std::size_t depth = impl.mChain.GetDepth();
    if (depth == 0)
        impl.mLayouts.Refresh(value->GetType());
    // Remembered so that a failure pops just the windows of this call; those of an outer Write, or
    // pushed on the strategy by others, stay.
    const std::size_t pushed = impl.mPushed;
    try
    {
        if (!impl.mChain.Enter(value))
            throw BinaryWriterException();
        const Layout& layout = impl.mLayouts.Of(value->GetType());
        const unsigned long long start = impl.Reserve(layout.mSize);
        impl.Push();
        impl.mExpected.Set(value, layout);
        // The visitor interface walks values that it may change; this one only reads them.
        const_cast<IValue*>(value)->Visit(this);
        impl.Pop();
        impl.mChain.LeaveTo(depth);
        return start;
    }
    catch (...)
    {
        // Nested visits don't clean up when they throw, so their windows are popped here along
        // with the root's. The bytes they reserved remain in the strategy.
        while (impl.mPushed > pushed)
            impl.Pop();
        impl.mChain.LeaveTo(depth);
        throw;
    }
}

bool IValueBinaryWriter::VisitAttributeInstance(IAttributeInstance* attribute)
{
    return WriteMember(*mImpl, *this, attribute);
}

bool IValueBinaryWriter::VisitInstance(IInstance* value)
{
    return WriteRecord(*mImpl, *this, *value);
}

// The place of the reference gets the start of the target's window, or 0 when there is no target.
bool IValueBinaryWriter::VisitReferenceValue(IReferenceValue* value)
{
    Impl& impl = *mImpl;
    if (!impl.mExpected.Take(value, impl.mLayouts, LayoutKind::Reference))
        throw BinaryWriterException();
    IValue* target = value->GetValue();
    if (!target)
    {
        const std::uint32_t none = 0;
        impl.Put(&none, sizeof none);
        return true;
    }
    // The target stays on the chain while it is being visited and is taken off afterwards, so a
    // target that the chain refuses ends the write before a window is reserved for it.
    if (!impl.mChain.Enter(target))
        throw BinaryWriterException();
    const Layout& layout = impl.mLayouts.Of(target->GetType());
    impl.OpenWindow(layout.mSize);
    // Has to follow the Take above, which uses the expectation for the reference itself; the
    // target's visit then takes this one.
    impl.mExpected.Set(target, layout);
    target->Visit(this);
    impl.Pop();
    impl.mChain.Leave();
    return true;
}

bool IValueBinaryWriter::VisitStringValue(IStringValue* value)
{
    Impl& impl = *mImpl;
    if (!impl.mExpected.Take(value, impl.mLayouts, LayoutKind::String))
        throw BinaryWriterException();
    const char* text = value->GetValue();
    // The terminating zero is stored too, so "abc" opens a window of 4 bytes.
    const std::size_t length = std::strlen(text) + 1;
    impl.OpenWindow(length);
    // One byte at a time, so that a store that reverses each item leaves text in reading order.
    for (std::size_t index = 0; index < length; ++index)
        impl.Put(text + index, 1);
    impl.Pop();
    return true;
}

bool IValueBinaryWriter::VisitBoolValue(IBoolValue* value)
{
    return WriteBool(*mImpl, *value);
}

bool IValueBinaryWriter::VisitArrayValue(IArrayValue* value)
{
    Impl& impl = *mImpl;
    const Layout* layout = impl.mExpected.TakeArray(value, impl.mLayouts);
    if (!layout)
        throw BinaryWriterException();
    // Elements may hold arrays that come back to this method, so the layout is set for this scope
    // only.
    const ScopedValue<const Layout*> array(impl.mArray, layout);
    // A fixed array leaves here before a count or start is put and before a window is reserved.
    if (layout->mKind == LayoutKind::FixedArray)
        return WriteFixedArray(impl, *this, *value, *layout);

    const std::size_t count = value->GetDimension();
    // Converted before reserving, so that a count too large for 32 bits is refused while the
    // strategy is still untouched.
    const std::uint32_t storedCount = ToStored(count);
    const std::uint32_t start = ToStored(impl.Reserve(layout->DataSize(count)));
    // Count and start both belong to the array's place in the current window, count first, so they
    // must be put before Push.
    impl.Put(&storedCount, sizeof storedCount);
    impl.Put(&start, sizeof start);
    impl.Push();
    impl.PadTo(layout->mDataAlignment);
    Begin();
    const bool more = WriteElements(*this, *value, count);
    End();
    // The end is padded as well, so the size reserved through DataSize has to cover it;
    // BasicBinaryStrategy throws when padding doesn't fit.
    impl.PadTo(layout->mDataAlignment);
    // Popped before returning even if the elements asked to stop, or later members would land in
    // this array's window.
    impl.Pop();
    return more;
}

// Defines one overload for each type in the list of numbers, all passing the typed value on to
// WriteNumber.
#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T)                                                                   \
    bool IValueBinaryWriter::VisitNumericValue(INumericValue<T>* value)                                      \
    {                                                                                                        \
        return WriteNumber(*mImpl, *this, *value);                                                           \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

IValueBinaryWriter* IValueBinaryWriter::Clone() const
{
    return new IValueBinaryWriter(mImpl->mBigEndian);
}

void IValueBinaryWriter::Begin() {}

void IValueBinaryWriter::End() {}

bool IValueBinaryWriter::DoVisitArrayElement(IArrayValue* array, unsigned long long index)
{
    return WriteArrayElement(*mImpl, *this, *array, index);
}

// Works for an owned strategy and for a BasicBinaryStrategy that was passed in; another kind, or
// none, gives null here and 0 from GetBytesWritten.
const char* IValueBinaryWriter::GetBinaryStream() const
{
    const auto* basic = dynamic_cast<const BasicBinaryStrategy*>(mImpl->mStrategy);
    return basic ? basic->GetStream() : nullptr;
}

// Counts the bytes reserved in the strategy, including those of other writers that share it and
// those left unwritten after a failure.
unsigned long long IValueBinaryWriter::GetBytesWritten() const
{
    const auto* basic = dynamic_cast<const BasicBinaryStrategy*>(mImpl->mStrategy);
    return basic ? basic->GetStreamLength() : 0;
}

void IValueBinaryWriter::Reset() {}

} // namespace QuorAssets2009
