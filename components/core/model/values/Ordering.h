#pragma once

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/model/values/IValue.h>

#include <string_view>

namespace QuorAssets2009
{

/// -1, 0 or 1 by the less-than of T.
template <class T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

/// Texts in byte order, the bytes taken as unsigned.
inline int OrderTexts(std::string_view a, std::string_view b)
{
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

/// `a` compared with `b` when both are there; what is missing orders before what is there.
template <class Value, class Other>
int OrderPresent(const Value* a, const Other* b)
{
    if (!a || !b)
        return Order(a != nullptr, b != nullptr);
    return a->Compare(b);
}

/// `other` as the kind `Kind`, or a `BadTypeException`.
template <class Kind>
const Kind& KindOf(const IValue* other)
{
    const auto* kind = dynamic_cast<const Kind*>(other);
    if (!kind)
        throw BadTypeException();
    return *kind;
}

} // namespace QuorAssets2009
