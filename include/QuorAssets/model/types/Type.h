#pragma once

#include <QuorAssets/foundation/NamedObject.h>

#include <cstdint>

/// \file
/// Lifetimes in the model follow the two rules of `QuorAssets/foundation/Link.h`. Here they mean:
/// - A registry owns the types registered with it; any other type is its maker's, except a custom type,
///   which whatever links to it shares.
/// - A template shares the properties that it accepts with the other versions of it that list them.
/// - A value owns the values inside it (see `IValue.h`) and links to its type and properties.
/// Every pointer to a type or a property that the model keeps is a link, so it reads as null once its
/// object is deleted.

namespace QuorAssets2009
{

class IValue;
class IValueFactory;
class ITypeVisitor;
class ITypeConstVisitor;
class TemplateManager;

/// The base of every type: a short name in a package, a full name that is also its key, the template
/// file it belongs to, a stored alignment, and the operations that size, compare, walk and instantiate.
///
/// A type knows the registry that holds it but does not own it, and the registry is not told when the
/// type is destroyed.
class QUOR_ASSETS_API Type : public NamedObject
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores `name` and then applies `SetName` to it: a dotted name gives the package. A name that the
    /// type-name rule refuses stays as the name, with an empty full name.
    Type(const char* name, int alignment);
    /// Copies everything but the registry: a copy belongs to none. A subclass's data is copied with it.
    Type(const Type& other);
    ~Type() override;

    /// Splits a dotted name at its last dot into package and short name; an undotted name keeps the
    /// package. Only the short name is checked; when it is refused, nothing changes.
    bool SetName(const char* name) override;
    bool IsValidName(const char* name) const override;
    /// The full name.
    const char* GetKey() const override;

    virtual Type* Clone() const = 0;
    /// What a value of this type is a value of: the type itself, or an alias's base.
    virtual Type* GetRootType();
    virtual const Type* GetRootType() const;
    /// Copies everything, the registry included.
    virtual Type& operator=(const Type& other);
    /// True when this type is the root type of `other`.
    virtual bool IsA(const Type* other) const;
    /// A new value that the caller owns, or null for a kind without values. With a factory, the factory
    /// makes it.
    virtual IValue* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const = 0;
    /// The stored alignment; aliases, arrays and templates work theirs out.
    virtual int GetAlignment() const;
    /// Moves the type's file below the search-path folder `root`, into the folders of its package.
    virtual void SetSearchPath(const char* root);
    /// The visitor's operation for this kind of type; false for a null visitor.
    virtual bool Visit(ITypeConstVisitor* visitor) const;
    virtual bool Visit(ITypeVisitor* visitor);
    /// True when `other` is this very type.
    virtual bool IsBinaryCompatible(const Type* other) const;
    /// Whether this type is or contains `type`. With a file name, uses from inside that file do not count.
    virtual bool UsesType(Type* type, const char* file) const;
    /// The bytes that a value of the type takes in a record's binary layout.
    virtual std::size_t GetValueSize() const = 0;

    const char* GetFullName() const;
    const char* GetPackageName() const;
    /// Stores `package` unchecked.
    void SetPackageName(const char* package);
    const char* GetFileName() const;
    /// Stores the normalised `file` and keeps the registry's set of loaded files.
    void SetFileName(const char* file);
    void SetAlignment(int alignment);
    /// The padding that brings `offset` to a multiple of the stored alignment; none for an alignment of 0
    /// or less.
    int GetBinaryAlignmentSize(std::int64_t offset) const;

    /// The registry the type names: the one that holds it, or one it was given without being registered
    /// (as the custom types that loading makes are). Null once that registry is destroyed.
    TemplateManager* GetTemplateManager() const;
    void SetTemplateManager(TemplateManager* manager);
    bool IsRecycled() const;
    void SetRecycled(bool recycled);

    /// One or more letters, digits or underscores, then any mix of "[digits]" and "*".
    static bool IsValidTypeName(const char* name);
    /// Letters, digits, underscores and dots, with no dot first or last.
    static bool IsValidPackageName(const char* name);

protected:
    /// Takes ownership of `impl`, which holds the name, and applies `SetName` to that name.
    explicit Type(Impl* impl);
    /// Rebuilds the full name from package and name, then the key, then the registry's order.
    virtual void UpdateFullName();
    /// Rebuilds a key that differs from the full name; nothing here.
    virtual void UpdateKey();
};

} // namespace QuorAssets2009
