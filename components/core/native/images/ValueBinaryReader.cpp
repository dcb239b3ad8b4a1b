/*
 * Fills a value tree from a binary image by walking the tree as a visitor: the values say what to
 * read and the image supplies the bytes. Read sets up a block, a start address with a position in
 * it, and each visit pads to its layout's alignment, takes its bytes and moves the position on.
 * References and dynamic arrays switch to another block and put the old one back afterwards. A
 * container leaves the layout of the value it visits next in mExpected. A visit returns false when
 * a value does not fit its layout, and Read hands that on.
 */
#include "foundation/Containers.h"
#include "native/images/ValueImage.h"

#include <QuorAssets/native/images/BasicBinaryOffsetResolver.h>
#include <QuorAssets/native/images/ValueBinaryReader.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace QuorAssets2009
{

struct ValueBinaryReader::Impl
{
    /// The block being read, and how the offsets stored in it are measured.
    struct Block
    {
        const char* mData = nullptr;
        std::uint64_t mPosition = 0;
        /// Whether its offsets go through the resolver, as those of the block given to `Read` and of its
        /// dynamic-array elements do; those of a reference target's block are measured from its start.
        bool mResolved = true;
    };

    explicit Impl(bool swapBytes) : mSwapBytes(swapBytes) {}
    /// The flag and the resolver; nothing of a walk.
    Impl(const Impl& other)
        : mBlock(other.mBlock), mTop(other.mTop), mResolver(other.mResolver), mSwapBytes(other.mSwapBytes)
    {
        // An owned resolver lives inside its Impl, so the pointer just copied leads into the other
        // reader until it is set here. A caller's resolver stays shared.
        if (other.mOwnedResolver)
        {
            mOwnedResolver.emplace(*other.mOwnedResolver);
            mResolver = &*mOwnedResolver;
        }
    }

    Block mBlock;
    /// The data given to `Read`.
    const char* mTop = nullptr;
    // The caller's resolver, which is not owned and has to outlive the walk, or the address of
    // mOwnedResolver.
    IBinaryOffsetResolver* mResolver = nullptr;
    std::optional<BasicBinaryOffsetResolver> mOwnedResolver;
    bool mSwapBytes;

    LayoutCache mLayouts{ImageFormat::Blocks};
    ExpectedLayout mExpected;
    // Set by VisitMembers around each visit and taken by VisitAttributeInstance.
    const LayoutMember* mMember = nullptr;
    ReferenceChain mChain;

    const char* Here() const { return mBlock.mData + mBlock.mPosition; }

    // Pads by the address in memory and not by mPosition, so the data has to stand at an address
    // as aligned as the layouts ask. From an address 4 past a multiple of 8, an alignment of 8
    // moves the position on by 4.
    void AlignTo(std::size_t alignment)
    {
        // The writer refuses such an alignment: nothing it wrote is read with one.
        mMisaligned = mMisaligned || (alignment > 1 && !std::has_single_bit(alignment));
        mBlock.mPosition += PaddingFor(reinterpret_cast<std::uintptr_t>(Here()), alignment);
    }
    // Stays set for the rest of the walk; reading goes on, and Read returns false at the end.
    bool mMisaligned = false;

    // Goes through a byte array because the address need not suit T and the bytes may need
    // reversing: with swapping, 01 02 03 04 is taken as 04 03 02 01.
    template <class T>
    T Take()
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, Here(), sizeof bytes);
        if (mSwapBytes)
            std::reverse(std::begin(bytes), std::end(bytes));
        mBlock.mPosition += sizeof bytes;
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    /// The address that `offset`, stored in the current block, leads to.
    const char* Follow(std::uint32_t offset) const
    {
        if (!mBlock.mResolved)
            return mBlock.mData + offset;
        const unsigned long long stored = offset;
        // The resolver answers for the block at mTop, while the offsets of an array's block count
        // from its own start, so the answer is moved by the distance between them: in a block 64
        // bytes past mTop, a stored 16 gives the resolver's address for 16 plus 64 bytes.
        return mResolver->Resolve(stored) + (mBlock.mData - mTop);
    }

    void SkipValue(const Layout& layout)
    {
        AlignTo(layout.mAlignment);
        mBlock.mPosition += layout.mSize;
    }
};

ValueBinaryReader::ValueBinaryReader(bool swapBytes) : mImpl(std::make_unique<Impl>(swapBytes)) {}

ValueBinaryReader::ValueBinaryReader(const ValueBinaryReader& other)
    : IValueIterator(other), mImpl(std::make_unique<Impl>(*other.mImpl))
{
}

ValueBinaryReader& ValueBinaryReader::operator=(const ValueBinaryReader& other)
{
    if (this != &other)
        mImpl = std::make_unique<Impl>(*other.mImpl);
    return *this;
}

ValueBinaryReader::~ValueBinaryReader() = default;

// False for a null value or null data, a value that does not fit its layout, a reference cycle or
// too long a chain, and an alignment that is no power of two. Values read before a failure keep
// what they got.
bool ValueBinaryReader::Read(IValue* value, const char* data, const IBinaryOffsetResolver* resolver)
{
    Impl& impl = *mImpl;
    impl.mOwnedResolver.reset();
    // Resolving is the interface's one operation, which is not const.
    impl.mResolver =
        resolver ? const_cast<IBinaryOffsetResolver*>(resolver) : &impl.mOwnedResolver.emplace(data);
    impl.mBlock = {data, 0, true};
    impl.mTop = data;
    if (!value || !data)
        return false;

    impl.mLayouts.Refresh(value ? value->GetType() : nullptr);
    // A walk that ended in an exception may have left values on the chain, and Enter would refuse
    // them.
    impl.mChain.LeaveTo(0);
    impl.mChain.Enter(value);
    impl.mExpected.Set(value, impl.mLayouts.Of(value->GetType()));
    impl.mMisaligned = false;
    const bool read = value->Visit(this);
    impl.mChain.LeaveTo(0);
    return read && !impl.mMisaligned;
}

void ValueBinaryReader::Reset()
{
    mImpl->mBlock.mPosition = 0;
    mImpl->mOwnedResolver.reset();
    mImpl->mResolver = nullptr;
}

bool ValueBinaryReader::VisitAttributeInstance(IAttributeInstance* attribute)
{
    Impl& impl = *mImpl;
    // Taken out at once, so that an attribute instance visited deeper down does not see this
    // member.
    const LayoutMember* member = std::exchange(impl.mMember, nullptr);
    const Slot slot = Slot::Of(member, attribute, impl.mLayouts);
    const Type* declared = slot.mType;

    // A member is read into its attribute instance's value, which is made when there is none; a member
    // that the record lacks is read into a value of its own and dropped.
    IValue* value = attribute ? attribute->GetValue() : nullptr;
    std::unique_ptr<IValue> dropped;
    if (!value && declared)
    {
        std::unique_ptr<IValue> made(declared->NewValue());
        if (attribute && made)
        {
            attribute->SetValue(made.release());
            value = attribute->GetValue();
        }
        else
        {
            dropped = std::move(made);
            value = dropped.get();
        }
    }
    if (!value)
    {
        // There is nothing to read into, but the member still has its place, and the next one
        // starts behind it.
        impl.SkipValue(*slot.mLayout);
        return true;
    }
    const Layout* actual = slot.Fit(*value, impl.mLayouts);
    if (!actual)
        return false;
    impl.mExpected.Set(value, *actual);
    return OneLevelDown([&] { return value->Visit(this); });
}

bool ValueBinaryReader::VisitInstance(IInstance* value)
{
    Impl& impl = *mImpl;
    const Layout* layout = impl.mExpected.Take(value, impl.mLayouts, LayoutKind::Record);
    if (!layout)
        return false;
    impl.AlignTo(layout->mAlignment);
    if (!VisitMembers(impl, *this, *value, *layout))
        return false;
    impl.AlignTo(layout->mAlignment);
    return true;
}

bool ValueBinaryReader::VisitReferenceValue(IReferenceValue* value)
{
    Impl& impl = *mImpl;
    const Layout* layout = impl.mExpected.Take(value, impl.mLayouts, LayoutKind::Reference);
    if (!layout)
        return false;
    impl.AlignTo(layout->mAlignment);
    const auto offset = impl.Take<std::uint32_t>();
    impl.AlignTo(layout->mAlignment);
    // Reads into the target that the reference already has and makes none. The writer stores 0 for
    // a null reference; a target lies past the block that refers to it, so its offset is not 0.
    IValue* target = offset != 0 ? value->GetValue() : nullptr;
    if (!target)
        return true;
    if (!impl.mChain.Enter(target))
        return false;
    // Saved once the offset and its padding are passed, so the walk goes on behind the reference.
    const Impl::Block saved = impl.mBlock;
    impl.mBlock = {impl.Follow(offset), 0, false};
    impl.mExpected.Set(target, impl.mLayouts.Of(target->GetType()));
    const bool read = target->Visit(this);
    impl.mBlock = saved;
    impl.mChain.Leave();
    return read;
}

bool ValueBinaryReader::VisitStringValue(IStringValue* value)
{
    Impl& impl = *mImpl;
    const Layout* layout = impl.mExpected.Take(value, impl.mLayouts, LayoutKind::String);
    if (!layout)
        return false;
    impl.AlignTo(layout->mAlignment);
    const auto offset = impl.Take<std::uint32_t>();
    impl.AlignTo(layout->mAlignment);
    value->SetValue(impl.Follow(offset));
    return true;
}

bool ValueBinaryReader::VisitBoolValue(IBoolValue* value)
{
    Impl& impl = *mImpl;
    const Layout* layout = impl.mExpected.Take(value, impl.mLayouts, LayoutKind::Bool);
    if (!layout)
        return false;
    impl.AlignTo(layout->mAlignment);
    value->SetValue(impl.Take<unsigned char>() != 0);
    impl.AlignTo(layout->mAlignment);
    return true;
}

bool ValueBinaryReader::VisitArrayValue(IArrayValue* value)
{
    Impl& impl = *mImpl;
    const Layout* layout = impl.mExpected.TakeArray(value, impl.mLayouts);
    if (!layout)
        return false;

    // Each slot is read into the element it holds, as a member is, so that a reference there reaches its
    // target. A slot that is empty, or whose element does not fit, gets a new value of the content type.
    const Slot slot{layout->mContent, layout->mElement};
    // Serves both kinds of array: elements follow one another from the current position, in place
    // or in the block opened for them.
    const auto readElements = [&](std::size_t count) {
        return OneLevelDown([&] {
            for (std::size_t index = 0; index < count; ++index)
            {
                IValue* held = index < value->GetDimension() ? value->GetContentValue(index) : nullptr;
                if (const Layout* fit = held ? slot.Fit(*held, impl.mLayouts) : nullptr)
                {
                    impl.mExpected.Set(held, *fit);
                    if (!held->Visit(this))
                        return false;
                    continue;
                }
                std::unique_ptr<IValue> element(layout->mContent ? layout->mContent->NewValue() : nullptr);
                if (!element)
                {
                    impl.SkipValue(*layout->mElement);
                    continue;
                }
                impl.mExpected.Set(element.get(), *layout->mElement);
                if (!element->Visit(this))
                    return false;
                // The unique_ptr lets go only after the array has the element, so it is still
                // freed if SetContentValue throws.
                value->SetContentValue(index, element.get());
                element.release();
            }
            return true;
        });
    };

    impl.AlignTo(layout->mAlignment);
    if (layout->mKind == LayoutKind::FixedArray)
    {
        const bool read = readElements(layout->mDimension);
        impl.AlignTo(layout->mAlignment);
        return read;
    }
    const auto count = impl.Take<std::uint32_t>();
    const auto offset = impl.Take<std::uint32_t>();
    impl.AlignTo(layout->mAlignment);
    if (count == 0)
        return true;
    const Impl::Block saved = impl.mBlock;
    // Offsets are measured as in the block that holds the array, so an array inside a reference
    // target stays outside the resolver.
    impl.mBlock = {impl.Follow(offset), 0, saved.mResolved};
    const bool read = readElements(count);
    impl.mBlock = saved;
    return read;
}

// The size check refuses a layout of another width, since taking the wrong number of bytes would
// shift the rest of the walk.
#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T)                                                                   \
    bool ValueBinaryReader::VisitNumericValue(INumericValue<T>* value)                                       \
    {                                                                                                        \
        Impl& impl = *mImpl;                                                                                 \
        const Layout* layout = impl.mExpected.Take(value, impl.mLayouts, LayoutKind::Number);                \
        if (!layout || layout->mValueSize != sizeof(T))                                                      \
            return false;                                                                                    \
        impl.AlignTo(layout->mAlignment);                                                                    \
        value->SetValue(impl.Take<T>());                                                                     \
        impl.AlignTo(layout->mAlignment);                                                                    \
        return true;                                                                                         \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

} // namespace QuorAssets2009
