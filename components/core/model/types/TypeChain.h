#pragma once

#include "model/types/ModelChange.h"

#include <cstddef>

namespace QuorAssets2009
{

/// The alignment and the size of an alias or a fixed array, worked out from those of the type below it (an
/// alias's base, an array's content). Kept until the model changes, so that each link of a chain of aliases
/// and arrays is worked out once.
struct ChainAnswers
{
    ModelCached<int> mAlignment;
    ModelCached<std::size_t> mSize;
};

/// The alignment (`GetAlignment`) and the size (`GetValueSize`) of `link`, an alias or a fixed array whose
/// answers are kept in `answers`, worked out down the chain below it without recursion.
int ChainAlignment(const Type& link, ChainAnswers& answers);
std::size_t ChainValueSize(const Type& link, ChainAnswers& answers);

} // namespace QuorAssets2009
