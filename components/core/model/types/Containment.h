#pragma once

namespace QuorAssets2009
{

class Type;

/// Whether a value of `type` holds a value of `part` inside it: `type` is `part`, or its alias base, array
/// content, parent, attribute property type or function end holds one. References hold nothing. A link
/// that would make a type hold itself this way would give it no size and its values no end.
bool HoldsByValue(const Type* type, const Type* part);

} // namespace QuorAssets2009
