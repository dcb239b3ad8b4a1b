#pragma once

#include <QuorAssets/model/values/IValueVisitor.h>

#include <memory>

namespace QuorAssets2009
{

class IBinaryOffsetResolver;

/// Fills existing values from an image that `ValueBinaryWriter` wrote, walking each value as the writer
/// did, and optionally reversing the bytes of every scalar, count and offset (for an image written on a
/// machine of the other byte order).
///
/// The reader is given no length and checks nothing against one: it is only for images that the caller
/// trusts to hold the value it reads. Function and relation values are not stored, so nothing is read
/// into them.
///
/// Padding is worked out on the addresses of the bytes, as code compiled against the layout headers sees
/// them: the image must lie at an address that is a multiple of every alignment in it, as the writer's own
/// image does. Offsets stored in the block given to `Read`, and in the elements of its dynamic arrays, go
/// through the resolver; those in the block of a reference target are measured from that block, as the
/// writer measures them.
///
/// Values are read in place, the elements of arrays included. A reference is followed when its offset is
/// not 0 and it names a value: that value is read in place too. An array slot that is empty, or whose
/// element does not fit the layout of the content type, gets a new value of that type; a dynamic array has
/// as many of its first slots read as were written, and keeps those beyond them. A member without a value
/// is given one of its declared type.
///
/// A copy has a resolver of its own where this one owns one.
class QUOR_ASSETS_API ValueBinaryReader : public IValueIterator
{
public:
    /// With `swapBytes`, the bytes of every scalar, count and offset are reversed.
    explicit ValueBinaryReader(bool swapBytes = false);
    ValueBinaryReader(const ValueBinaryReader& other);
    ValueBinaryReader& operator=(const ValueBinaryReader& other);
    ~ValueBinaryReader() override;

    bool VisitAttributeInstance(IAttributeInstance* attribute) override;
    bool VisitInstance(IInstance* value) override;
    bool VisitReferenceValue(IReferenceValue* value) override;
    bool VisitStringValue(IStringValue* value) override;
    bool VisitBoolValue(IBoolValue* value) override;
    bool VisitArrayValue(IArrayValue* value) override;
#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T) bool VisitNumericValue(INumericValue<T>* value) override;
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

    /// Reads `value` from the block that starts at `data`. Offsets go through `resolver`, which stays the
    /// caller's and must outlive the call: the reader asks it to resolve offsets and changes nothing else
    /// in it. Without one, they are resolved against `data`.
    ///
    /// The resolver places only what the offsets of that first block lead to, as a whole: the reader takes
    /// the image to lie in one piece from `data` on, follows the offsets in the elements of dynamic arrays
    /// by their distance from `data`, and reads a reference target's block, and what its offsets lead
    /// to, where it lies. A resolver cannot move nested blocks elsewhere; copy the whole image instead.
    ///
    /// False when something in the value does not fit the layout it is read with, or when references lead
    /// back to a value that is being read or nest more than 1000 deep; what was read before stays.
    bool Read(IValue* value, const char* data, const IBinaryOffsetResolver* resolver);

    /// Forgets the resolver of the last `Read`.
    void Reset();

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
