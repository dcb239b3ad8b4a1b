#pragma once

namespace QuorAssets2009
{

class IValue;
class Type;

/// The type of the value that a reader makes for a value element of `type`: an enumeration reads as its
/// base, and an alias makes a value whose type is the last alias (or enumeration) of its chain, as
/// `Alias::NewValue` gives it. Any other type, a client's alias included, is its own answer. A writer
/// leaves out, or replaces, the type it would name where this gives the value's own type.
const Type* TypeReadAs(const Type& type);

/// Whether a property of type `type` is written with a value element for `value` that names the value's
/// type: a value that fits in an attribute is written in one, without a type, and an element names none
/// for a value of the type that `type` reads as.
bool WritesTypeOfValue(const IValue& value, const Type& type);

} // namespace QuorAssets2009
