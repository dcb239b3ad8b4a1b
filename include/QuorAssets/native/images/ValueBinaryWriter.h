#pragma once

#include <QuorAssets/model/values/IValueVisitor.h>

#include <memory>

namespace QuorAssets2009
{

/// Lays values out in one growing image, the way the layout headers declare their types, in the host's
/// byte order.
///
/// Each `Write` appends one value as a block: the value starts at the first multiple of its alignment
/// after the image's end, and every value inside it is padded to its alignment before and after.
/// Strings, the targets of references and the elements of dynamic arrays are stored out of line, after
/// the block, and reached through 32-bit offsets. An offset is measured from the start of the block that
/// holds it, plus a base: the caller's for the block of a `Write`, 0 for the block of a reference target,
/// and that of the enclosing block for the elements of a dynamic array. Out-of-line blocks start at a
/// multiple of their content's alignment, and their offset leads straight to the value. Bytes that no
/// value fills hold 0xCC, so equal values give equal images.
///
/// Function and relation values are not stored: they take no room. A member of a custom type takes none
/// either. An empty array slot is written as a new value of the content type, and a member without a
/// value as a clone of its property's default or a new value of its type.
///
/// A copy has an image of its own.
class QUOR_ASSETS_API ValueBinaryWriter : public IValueIterator
{
public:
    /// An empty image. The flag is kept and handed on by `Clone`; it changes nothing in the output.
    explicit ValueBinaryWriter(bool flag = false);
    ValueBinaryWriter(const ValueBinaryWriter& other);
    ValueBinaryWriter& operator=(const ValueBinaryWriter& other);
    ~ValueBinaryWriter() override;

    bool VisitAttributeInstance(IAttributeInstance* attribute) override;
    bool VisitInstance(IInstance* value) override;
    bool VisitReferenceValue(IReferenceValue* value) override;
    bool VisitStringValue(IStringValue* value) override;
    bool VisitBoolValue(IBoolValue* value) override;
    bool VisitArrayValue(IArrayValue* value) override;
#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T) bool VisitNumericValue(INumericValue<T>* value) override;
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

    /// A new writer with the same flag and an empty image; the caller owns it.
    virtual ValueBinaryWriter* Clone() const;
    /// Hooks around each number and each array; they do nothing here.
    virtual void Begin();
    virtual void End();
    /// Writes element `index` of `array`, the current array.
    virtual bool DoVisitArrayElement(IArrayValue* array, unsigned long long index);

    /// Appends `value` as a new block whose offsets carry `base`, and returns the image's new length.
    ///
    /// Throws `BinaryWriterException`, and leaves the image as it was, when a value inside does not fit the
    /// layout of its declared type (a `DOUBLE` where an `INT32` is declared), when references lead back to a
    /// value that is being written or nest more than 1000 deep, when an offset or a count needs more than
    /// 32 bits, or when `value` is null.
    unsigned long long Write(const IValue* value, unsigned long long base);

    /// The image; valid until the next `Write` or `Reset`. It starts at an address that is a multiple of
    /// every alignment met so far that is a power of two, and of 64.
    const char* GetBinaryStream();
    unsigned long long GetBytesWritten();
    /// Where the value being written stands; 0 between calls.
    unsigned long long GetCurrentPosition();
    /// Starts again with an empty image; the flag stays.
    void Reset();

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
