#pragma once

#include "foundation/ExactClass.h"
#include "model/types/TypeImpl.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/types/UnknownType.h>

#include <cstdint>

/// \file
/// What kind of type or property an object is, asked where the model is walked or built. The constructors
/// of each kind of type below set a bit in the type's data and its destructor takes it away again, so that
/// the bits say what `dynamic_cast` would say of the object at every moment of its life, a class derived
/// from one of these kinds outside the library included, without a search of the class hierarchy.

namespace QuorAssets2009
{

template <class T>
constexpr std::uint8_t kKindBit = 0;
template <>
inline constexpr std::uint8_t kKindBit<Alias> = 1;
template <>
inline constexpr std::uint8_t kKindBit<ArrayType> = 2;
template <>
inline constexpr std::uint8_t kKindBit<ReferenceType> = 4;
template <>
inline constexpr std::uint8_t kKindBit<CustomType> = 8;
template <>
inline constexpr std::uint8_t kKindBit<Template> = 16;
template <>
inline constexpr std::uint8_t kKindBit<Function> = 32;
template <>
inline constexpr std::uint8_t kKindBit<UnknownType> = 64;

/// Called by the constructors of `Kind` (`is` true) and by its destructor (false).
template <class Kind>
void MarkKind(const Kind& type, bool is)
{
    static_assert(kKindBit<Kind> != 0);
    std::uint8_t& bits = ImplOf<Type>(type).mKinds.mBits;
    bits = is ? bits | kKindBit<Kind> : bits & ~kKindBit<Kind>;
}

/// `type` as a `Kind`, or null.
template <class Kind>
Kind* As(Type* type)
{
    static_assert(kKindBit<Kind> != 0);
    return type && (ImplOf<Type>(*type).mKinds.mBits & kKindBit<Kind>) ? static_cast<Kind*>(type) : nullptr;
}

template <class Kind>
const Kind* As(const Type* type)
{
    return As<Kind>(const_cast<Type*>(type));
}

/// `property` as an attribute property, or null. The library's own two kinds of attribute property are
/// recognised by their exact class, which costs far less than the search of the class hierarchy that
/// `dynamic_cast` makes for other classes.
inline AttributeProperty* AsAttribute(Property* property)
{
    if (!property)
        return nullptr;
    if (IsExactly<AttributeProperty>(*property) || IsExactly<PropertyOverride>(*property))
        return static_cast<AttributeProperty*>(property);
    return dynamic_cast<AttributeProperty*>(property);
}

inline const AttributeProperty* AsAttribute(const Property* property)
{
    return AsAttribute(const_cast<Property*>(property));
}

/// `type` with the library's own aliases and enumerations above it taken away: the first type of its
/// chain of bases that is of another kind, or an alias of the chain that has no base; null for null.
const Type* BelowAliases(const Type* type);

} // namespace QuorAssets2009
