#pragma once

#include <QuorAssets/model/values/ValueInterfaces.h>

#include <memory>

namespace QuorAssets2009
{

class ArrayType;

/// The value of an array type: a fixed number of slots, or for a dynamic array as many as have been set.
/// Each slot owns its value or is empty.
class QUOR_ASSETS_API ArrayValue : public IArrayValue
{
public:
    /// The root of `type` must be an `ArrayType`. A fixed array starts with a new value of the content
    /// type in each slot, or empty slots when the content makes no value.
    explicit ArrayValue(const Type* type);
    ArrayValue(const ArrayValue& other);
    ArrayValue& operator=(const ArrayValue& other);
    ~ArrayValue() override;

    ArrayValue* Clone() const override;
    /// A first step that is an index, then the rest inside that element.
    const IValue* Resolve(const PropertyPath& path) const override;
    IValue* Resolve(const PropertyPath& path) override;
    const Type* GetType() const override;
    /// Fixed: the elements, each padded to the array's stored alignment; dynamic: 8, padded.
    std::size_t GetSize() const override;
    /// By the number of slots, then element by element; an empty slot orders before a value.
    int Compare(const IValue* other) const override;
    bool Visit(IValueConstVisitor* visitor) const override;
    bool Visit(IValueVisitor* visitor) override;
    /// Throws `IndexOutOfRangeException` past the end of a fixed array; null past the end of a dynamic one.
    IValue* GetContentValue(std::size_t index) const override;
    /// Takes `value` and deletes what the slot held; a dynamic array grows to hold `index`. Past the end of
    /// a fixed array, or at 2^24 or more in a dynamic one (as many elements as any value holds), it throws
    /// `IndexOutOfRangeException`, and `value` stays the caller's. The array itself is refused: nothing
    /// changes, since no value can hold itself.
    void SetContentValue(std::size_t index, IValue* value) override;
    std::size_t GetDimension() const override;

    /// The root of the type, as an array type.
    const ArrayType* GetArrayType() const;

protected:
    /// Deletes every element and the slots.
    void ClearValues();

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
