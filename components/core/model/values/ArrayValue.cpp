/*
 * Keeps the elements of an array value, owning each one, and sizes, compares, copies and resolves
 * paths through them. Whether the array is fixed or dynamic is not stored: the operations ask
 * GetArrayType for it each time, so a later change to the type's dimension shows at once. A fixed
 * array gets its elements on construction, while a dynamic one starts empty and grows in
 * SetContentValue.
 */
#include "foundation/Containers.h"
#include "foundation/FreshStack.h"
#include "model/values/Ordering.h"
#include "model/values/ValueSize.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/IValueVisitor.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// The number of slots of a fixed array; 0 for a dynamic one.
std::size_t FixedDimensionOf(const ArrayType* array)
{
    return array ? array->GetDimension() : 0;
}

} // namespace

struct ArrayValue::Impl
{
    /// A copy holds clones of the elements.
    Impl(const Impl& other) : mType(other.mType)
    {
        mElements.reserve(other.mElements.size());
        OneLevelDown([&] {
            for (const auto& element : other.mElements)
                mElements.push_back(CloneOf(element.get()));
        });
    }
    explicit Impl(const Type* type) : mType(type) {}
    Impl& operator=(const Impl&) = delete;
    ~Impl() { Clear(); }

    /// Drops every element, and what each holds in turn.
    void Clear()
    {
        OneLevelDown([this] {
            mElements.clear();
            // Clearing alone would keep the vector's capacity; this asks for that memory to be
            // given back too.
            mElements.shrink_to_fit();
        });
    }

    /// The slots in use. A fixed array whose type has been given fewer slots since keeps the elements
    /// past them, but they are no longer its own: no operation reaches them.
    std::size_t SlotCount(const ArrayType* array) const
    {
        // With 5 elements, a dimension of 3 gives 3 slots and a dimension of 0 gives all 5. With 2
        // elements and a dimension of 4 it gives 2, so indexes below the result can be read from
        // mElements without a further check.
        const std::size_t dimension = FixedDimensionOf(array);
        return dimension != 0 ? std::min(dimension, mElements.size()) : mElements.size();
    }

    Link<const Type> mType;
    // A null entry is a slot without a value.
    std::vector<std::unique_ptr<IValue>> mElements;
};

ArrayValue::ArrayValue(const Type* type) : mImpl(new Impl(type))
{
    const ArrayType* array = GetArrayType();
    // A value holds no more than `kMaxValueElements`, which `ArrayType::NewValue` sees to; one made
    // directly of a larger type stays empty rather than fail.
    if (const std::size_t dimension = FixedDimensionOf(array);
        dimension != 0 && dimension <= kMaxValueElements)
    {
        const Type* content = array->GetContentType();
        mImpl->mElements.reserve(dimension);
        OneLevelDown([&] {
            // The content type makes one value, which is cloned into each slot and then dropped.
            const std::unique_ptr<IValue> prototype(content ? content->NewValue() : nullptr);
            for (std::size_t index = 0; index < dimension; ++index)
                mImpl->mElements.push_back(CloneOf(prototype.get()));
        });
    }
}

ArrayValue::ArrayValue(const ArrayValue& other) : mImpl(new Impl(*other.mImpl)) {}

ArrayValue& ArrayValue::operator=(const ArrayValue& other)
{
    // The copy is complete before the old data is released, so a copy that throws leaves this
    // value as it was, and the other array may even lie inside one of this array's elements.
    if (this != &other)
        mImpl = std::make_unique<Impl>(*other.mImpl);
    return *this;
}

ArrayValue::~ArrayValue()
{
    ClearValues();
}

ArrayValue* ArrayValue::Clone() const
{
    return new ArrayValue(*this);
}

const IValue* ArrayValue::Resolve(const PropertyPath& path) const
{
    return const_cast<ArrayValue*>(this)->Resolve(path);
}

IValue* ArrayValue::Resolve(const PropertyPath& path)
{
    if (path.GetElementCount() == 0)
        return this;
    // The first path element picks the slot and the rest of the path goes to the value there. An
    // index out of range gives null here, where GetContentValue throws for a fixed array.
    const int index = path.GetElement(0).GetIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= mImpl->SlotCount(GetArrayType()))
        return nullptr;
    IValue* element = mImpl->mElements[static_cast<std::size_t>(index)].get();
    return element ? OneLevelDown([&] { return element->Resolve(path.GetSecond()); }) : nullptr;
}

const Type* ArrayValue::GetType() const
{
    return mImpl->mType;
}

std::size_t ArrayValue::GetSize() const
{
    const ArrayType* array = GetArrayType();
    const auto padded = [array](std::size_t offset) {
        return offset +
               (array ? static_cast<std::size_t>(array->GetBinaryAlignmentSize(std::int64_t(offset))) : 0);
    };
    // A dynamic array counts as 8 bytes plus padding, whatever it holds; so does a value whose
    // type is no array.
    if (FixedDimensionOf(array) == 0)
        return padded(8);
    return OneLevelDown([&] {
        std::size_t offset = 0;
        for (std::size_t index = 0; index < mImpl->SlotCount(array); ++index)
        {
            const IValue* element = mImpl->mElements[index].get();
            // Padding is added before and after each element. Where it fills up to multiples of 4,
            // three elements of 6 bytes end at 8, 16 and 24. An empty slot adds no bytes of its
            // own.
            offset = padded(padded(offset) + (element ? element->GetSize() : 0));
        }
        return padded(offset);
    });
}

int ArrayValue::Compare(const IValue* other) const
{
    const auto& that = KindOf<IArrayValue>(other);
    const auto& elements = mImpl->mElements;
    const std::size_t count = mImpl->SlotCount(GetArrayType());
    // Differing counts settle the order before an element is looked at; past this point both
    // arrays have the same number of slots.
    if (const int order = Order(count, that.GetDimension()); order != 0)
        return order;
    return OneLevelDown([&] {
        for (std::size_t index = 0; index < count; ++index)
            if (const int order = OrderPresent(elements[index].get(), that.GetContentValue(index));
                order != 0)
                return order;
        return 0;
    });
}

bool ArrayValue::Visit(IValueConstVisitor* visitor) const
{
    return visitor->VisitArrayValue(this);
}

bool ArrayValue::Visit(IValueVisitor* visitor)
{
    return visitor->VisitArrayValue(this);
}

IValue* ArrayValue::GetContentValue(std::size_t index) const
{
    if (const std::size_t dimension = FixedDimensionOf(GetArrayType()); dimension != 0 && index >= dimension)
        throw IndexOutOfRangeException();
    // Null stands for an empty slot as well as for an index past the elements of a dynamic array.
    return index < mImpl->mElements.size() ? mImpl->mElements[index].get() : nullptr;
}

void ArrayValue::SetContentValue(std::size_t index, IValue* value)
{
    if (const std::size_t dimension = FixedDimensionOf(GetArrayType()); dimension != 0 && index >= dimension)
        throw IndexOutOfRangeException();
    auto& elements = mImpl->mElements;
    // Checked before the resize, so that a huge index into a dynamic array throws instead of
    // allocating.
    if (index >= kMaxValueElements)
        throw IndexOutOfRangeException();
    // An array that held itself would be its own owner.
    if (value == this)
        return;
    // Slots skipped over stay null: setting index 5 in an array of 2 leaves 2, 3 and 4 empty.
    if (index >= elements.size())
        elements.resize(index + 1);
    Adopt(elements[index], value);
}

std::size_t ArrayValue::GetDimension() const
{
    return mImpl->SlotCount(GetArrayType());
}

const ArrayType* ArrayValue::GetArrayType() const
{
    // Goes by the root type, not the type itself. Null when there is no type or its root is not an
    // array, which FixedDimensionOf treats like a dynamic array.
    const Type* type = mImpl->mType;
    return type ? dynamic_cast<const ArrayType*>(type->GetRootType()) : nullptr;
}

void ArrayValue::ClearValues()
{
    mImpl->Clear();
}

} // namespace QuorAssets2009
