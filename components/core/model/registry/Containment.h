#pragma once

namespace QuorAssets2009
{

class Type;

/// True when `inner` is `outer` or lies inside it: reached through the bases of aliases and enumerations,
/// the contents of arrays, the parents of templates, the types of their attribute properties, and the
/// input and output of functions. These are the links along which sizes, alignments and uses are worked
/// out, so a type that contains itself would make them recurse without end. References are not followed:
/// a type may refer to itself. Each type is examined once.
bool Contains(const Type* outer, const Type* inner);

} // namespace QuorAssets2009
