#pragma once

#include <QuorAssets/model/values/IValueVisitor.h>

#include <memory>

namespace QuorAssets2009
{

class IBinaryStrategy;

/// Writes values through an `IBinaryStrategy`: each value, string, reference target and run of
/// dynamic-array elements gets a window of its own at the end of the store, and every stored offset is the
/// start of a window, counted from the start of the store.
///
/// Inside a window a scalar is padded to its alignment before it, a record and a fixed array before and
/// after; strings, references and the count and offset of a dynamic array are put where the previous value
/// ended. An array is padded to the alignment of its value's type, which may be an alias's. A window is as
/// large as what is put inline in it. Text is never reversed, also in big-endian mode. Function and
/// relation values are not stored, and a member of a custom type takes no room.
///
/// A copy has a strategy of its own where this one owns one.
class QUOR_ASSETS_API IValueBinaryWriter : public IValueIterator
{
public:
    /// Writes into a `BasicBinaryStrategy` of its own.
    explicit IValueBinaryWriter(bool bigEndian = false);
    /// Writes into `strategy`, which stays the caller's and must outlive the writer. The flag serves
    /// `Clone` only.
    IValueBinaryWriter(IBinaryStrategy* strategy, bool bigEndian);
    IValueBinaryWriter(const IValueBinaryWriter& other);
    IValueBinaryWriter& operator=(const IValueBinaryWriter& other);
    ~IValueBinaryWriter() override;

    bool VisitAttributeInstance(IAttributeInstance* attribute) override;
    bool VisitInstance(IInstance* value) override;
    bool VisitReferenceValue(IReferenceValue* value) override;
    bool VisitStringValue(IStringValue* value) override;
    bool VisitBoolValue(IBoolValue* value) override;
    bool VisitArrayValue(IArrayValue* value) override;
#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T) bool VisitNumericValue(INumericValue<T>* value) override;
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

    /// A new writer with a `BasicBinaryStrategy` of its own and the same flag; the caller owns it.
    virtual IValueBinaryWriter* Clone() const;
    /// Hooks around each number and each array; they do nothing here.
    virtual void Begin();
    virtual void End();
    /// Writes element `index` of `array`, the current array.
    virtual bool DoVisitArrayElement(IArrayValue* array, unsigned long long index);

    /// Writes `value` into a new window and returns where the window starts.
    ///
    /// Throws `BinaryWriterException` when a value inside does not fit the layout of its declared type, when
    /// references lead back to a value being written or nest more than 1000 deep, when an offset or count
    /// needs more than 32 bits or a window more than 4 GiB (nothing is reserved for it), or when `value` is
    /// null. What was written stays; the writer can be used
    /// again.
    unsigned long long Write(const IValue* value);

    /// The store when the strategy is a `BasicBinaryStrategy`, else null.
    const char* GetBinaryStream() const;
    /// Its length, else 0.
    unsigned long long GetBytesWritten() const;
    /// Does nothing: the store only grows.
    void Reset();

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
