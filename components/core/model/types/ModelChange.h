#pragma once

#include <cstdint>

namespace QuorAssets2009
{

/// A count of the changes to the model that can change what is worked out from a type: its templates'
/// parents and properties, the types of properties, alignments, the bases of aliases, the contents and
/// dimensions of arrays, what references lead to, and types that go. What is worked out once (a template's
/// inherited properties, alignment and size, the layouts of images) is known to be valid while it stays.
class ModelChange
{
public:
    static std::uint64_t Current() { return sCount; }
    static void Note() { ++sCount; }

private:
    static inline std::uint64_t sCount = 1;
};

/// An answer about a type that is worked out again only once the model has changed. A copy starts empty.
template <class T>
class ModelCached
{
public:
    ModelCached() = default;
    ModelCached(const ModelCached&) {}
    ModelCached& operator=(const ModelCached&)
    {
        mChange = 0;
        return *this;
    }

    template <class Compute>
    const T& Get(Compute&& compute) const
    {
        if (mChange != ModelChange::Current())
        {
            mValue = compute();
            mChange = ModelChange::Current();
        }
        return mValue;
    }

private:
    mutable T mValue{};
    mutable std::uint64_t mChange = 0;
};

} // namespace QuorAssets2009
