#pragma once

#include "model/types/ModelChange.h"

#include <cstddef>

namespace QuorAssets2009
{

class Enumeration;
class Type;

/// The alignment and the size of an alias or a fixed array, worked out from those of the type below it (an
/// alias's base, an array's content). Kept until the model changes, so that each link of a chain of aliases
/// and arrays is worked out once.
struct ChainAnswers
{
    ModelCached<int> mAlignment;
    ModelCached<std::size_t> mSize;
};

/// Where a chain of the library's own enumerations, each based on the next, ends: the last of them and its
/// base, which is of another kind (or a client's class), or null.
struct EnumerationChainEnd
{
    Enumeration* mLast = nullptr;
    Type* mBase = nullptr;
};

/// The end of the chain that starts at `type`, itself an enumeration of the library's own class. Kept by
/// each enumeration of the chain until the model changes, so that asking each link of a long chain, as a
/// reader of each enumeration's items does, costs one step each.
EnumerationChainEnd EndOfEnumerationChain(Enumeration& type);

/// The alignment (`GetAlignment`) and the size (`GetValueSize`) of `link`, an alias or a fixed array whose
/// answers are kept in `answers`, worked out down the chain below it without recursion.
int ChainAlignment(const Type& link, ChainAnswers& answers);
std::size_t ChainValueSize(const Type& link, ChainAnswers& answers);

/// The first step of an `IsA` down a chain, chosen by the class whose `IsA` runs: a client's subclass of
/// one of these kinds that calls its base's `IsA` takes that kind's step first.
enum class IsAStep
{
    Alias,
    Array,
    Reference
};

/// `type->IsA(other)`, where `type` takes the step `first`: down a chain of the library's own aliases,
/// enumerations, arrays and references in any mix, a pair of types at a time, in a loop. A type of any
/// other kind (or of a client's class) at the end is asked. References may lead round in a loop; a pair
/// met again while its answer is open answers false.
bool ChainIsA(const Type& type, IsAStep first, const Type* other);

} // namespace QuorAssets2009
