#pragma once

#include <unordered_map>

namespace QuorAssets2009
{

class IValue;
class Type;

/// Which type stands for which, as in a copy of a model: a type that is not listed stands for itself.
using TypeMap = std::unordered_map<const Type*, Type*>;

/// A new value with the content of `value`, in which each value, down to the elements of arrays, the
/// members of records and the ends of functions and relations, is made anew by the type that `types`
/// gives for its own. A value that cannot be made so (its new type makes no value, or one of another
/// kind, or refuses the content) is a clone of the old one instead. Null for null; the caller owns the
/// result.
IValue* RetypedValue(const IValue* value, const TypeMap& types);

} // namespace QuorAssets2009
