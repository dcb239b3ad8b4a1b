#pragma once

namespace QuorAssets2009
{

class Type;

/// Whether a value of `type` holds a value of `part` inside it: `type` is `part`, or its alias base, array
/// content, parent, attribute property type or function end holds one. References hold nothing. A link
/// that would make a type hold itself this way would give it no size and its values no end.
bool HoldsByValue(const Type* type, const Type* part);

/// Answers, inside the open walk of `UsesTypeQuestion`, whether each type that `type` leads to uses
/// `used` (with `file` and without, as members of other files ask), the farthest first and without
/// recursion: parents (when `used` is a template), the types of attribute properties, array contents,
/// function ends. Asking `type` itself then goes one step deep however long the chain below it.
void AnswerUsesOfPartsFirst(const Type& type, Type* used, const char* file);

} // namespace QuorAssets2009
