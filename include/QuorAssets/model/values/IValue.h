#pragma once

#include <QuorAssets/Export.h>

#include <cstddef>

/// \file
/// A value owns the values inside it: array elements, the value of each attribute instance, a function's
/// input and output, a relation's source and target. An operation that hands a value in passes it to the
/// receiver; getters lend pointers that the receiver keeps; `Clone` and `Type::NewValue` give the caller
/// a new object. A value links to its type without owning it; its type reads as null once deleted.
///
/// Values nest as deep as their types do, with no bound. The library's values and its walkers of values
/// (sizes, copies, assignment, comparison, resolution, destruction, the XML and binary writers and the
/// binary reader) reach any depth: every 256 levels down, a walk goes on on a fresh stack that the library
/// allocates on the calling thread, so no depth exhausts the caller's stack.

namespace QuorAssets2009
{

class PropertyPath;
class Type;
class IValueVisitor;
class IValueConstVisitor;

/// Something that can make an independent copy of itself.
class QUOR_ASSETS_API IClonable
{
public:
    IClonable() = default;
    IClonable(const IClonable&) = default;
    IClonable& operator=(const IClonable&) { return *this; }
    virtual ~IClonable();

    /// A new copy that the caller owns.
    virtual IClonable* Clone() const = 0;
};

/// Something a `PropertyPath` can be resolved against.
class QUOR_ASSETS_API IPathElement : public IClonable
{
public:
    IPathElement() = default;
    IPathElement(const IPathElement&) = default;
    IPathElement& operator=(const IPathElement&) { return *this; }
    ~IPathElement() override;

    IPathElement* Clone() const override = 0;
    /// What `path` designates from here: this for the empty path, null for nothing.
    virtual const IPathElement* Resolve(const PropertyPath& path) const = 0;
    virtual IPathElement* Resolve(const PropertyPath& path) = 0;
};

/// A value of a `Type`.
class QUOR_ASSETS_API IValue : public IPathElement
{
public:
    IValue() = default;
    IValue(const IValue&) = default;
    IValue& operator=(const IValue&) { return *this; }
    ~IValue() override;

    IValue* Clone() const override = 0;
    const IValue* Resolve(const PropertyPath& path) const override = 0;
    IValue* Resolve(const PropertyPath& path) override = 0;
    /// The type the value was made for; not owned.
    virtual const Type* GetType() const = 0;
    /// The bytes the value takes in a binary layout.
    virtual std::size_t GetSize() const = 0;
    /// -1, 0 or 1. Throws `BadTypeException` when `other` is not of this value's kind.
    virtual int Compare(const IValue* other) const = 0;
    virtual bool Visit(IValueConstVisitor* visitor) const = 0;
    virtual bool Visit(IValueVisitor* visitor) = 0;
};

} // namespace QuorAssets2009
