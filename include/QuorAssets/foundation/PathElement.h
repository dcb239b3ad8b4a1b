#pragma once

#include <QuorAssets/foundation/String.h>

namespace QuorAssets2009
{

/// One step of a `PropertyPath`: a name with the index -1, or an array index with the empty name.
class QUOR_ASSETS_API PathElement
{
public:
    /// A null name is the empty name.
    PathElement(const char* element = "", int index = -1) : mElement(element), mIndex(index) {}

    const char* GetElement() const { return mElement; }
    int GetIndex() const { return mIndex; }

    /// Makes this a named step.
    void SetElement(const char* name) { *this = PathElement(name); }
    /// Makes this an array step.
    void SetIndex(int index) { *this = PathElement("", index); }

    bool operator==(const PathElement& other) const
    {
        return mIndex == other.mIndex && mElement == other.mElement;
    }
    /// Orders steps with the same name by index, and steps with the same index by name. Steps that differ
    /// in both are unordered: neither is less than the other.
    bool operator<(const PathElement& other) const
    {
        return mElement == other.mElement ? mIndex < other.mIndex
                                          : mIndex == other.mIndex && mElement < other.mElement;
    }

private:
    String mElement;
    int mIndex;
};

extern template class QUOR_ASSETS_VECTOR_API Vector<PathElement>;

} // namespace QuorAssets2009
