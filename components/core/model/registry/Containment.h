#pragma once

#include <unordered_set>

namespace QuorAssets2009
{

class Type;

/// `outer` and every type that lies inside it: reached through the bases of aliases and enumerations,
/// the contents of arrays, the parents of templates, the types of their attribute properties, and the
/// input and output of functions. These are the links along which sizes, alignments and uses are worked
/// out, so a type that contains itself would make them recurse without end. References are not followed:
/// a type may refer to itself. Each type is examined once.
std::unordered_set<const Type*> TypesInside(const Type* outer);

} // namespace QuorAssets2009
