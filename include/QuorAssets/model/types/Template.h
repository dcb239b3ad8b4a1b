#pragma once

#include <QuorAssets/foundation/Vector.h>
#include <QuorAssets/foundation/VersionedObject.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

namespace QuorAssets2009
{

class Property;

/// A record type: named, versioned properties and any number of parent templates. Each version of a
/// template is a `Template` of its own, keyed by its full name, "#" and the version.
///
/// Parents and children are linked, not owned. A property that `AddProperty` accepts is shared by the
/// templates that list it (several versions may) and is deleted when the last of them lets it go; the one
/// version whose number equals the property's is its owner. `RemoveProperty` hands a property back to the
/// caller; a property deleted while templates still list it leaves all their lists at once.
class QUOR_ASSETS_API Template : public Type, public VersionedObject
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Version 1, with the stored alignment `alignment` (the library's own templates pass 1).
    Template(const char* name, int alignment);
    /// The same parents (which list the copy as a child) and clones of the properties, declared in the
    /// source's name order. The copy's previous version is the source.
    Template(const Template& other);
    /// Unlinks parents and children and lets the properties go.
    ~Template() override;

    const char* GetKey() const override;
    Template* Clone() const override;
    /// True for this template and the templates it descends from.
    bool IsA(const Type* other) const override;
    /// An instance of this template; `type` is not used.
    IInstance* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;
    /// The largest alignment of the properties' types and the parents; 0 for an empty template.
    int GetAlignment() const override;
    bool Visit(ITypeConstVisitor* visitor) const override;
    bool Visit(ITypeVisitor* visitor) override;
    /// True when both have as many inherited properties, pairwise binary compatible.
    bool IsBinaryCompatible(const Type* other) const override;
    bool UsesType(Type* type, const char* file) const override;
    /// The parents' sizes, then each property padded to its type's stored alignment.
    std::size_t GetValueSize() const override;
    /// Also rebuilds the key.
    void SetVersion(int version) override;

    /// Assigns the type data, the version, the change and the previous version; no links or properties.
    using Type::operator=;
    Template& operator=(const Template& other);

    /// Unlinks parents and children (a registered child left without parents gets the root) and lets the
    /// properties go.
    virtual void clear();

    /// False for this template, a descendant, a template that holds this one by value, or a parent it has
    /// already. A registered template loses the root as its default parent when it gets a real one.
    bool AddParent(Template* parent);
    /// False when `parent` is not a parent. A registered template left without parents gets the root.
    bool RemoveParent(Template* parent);
    std::size_t GetParentCount() const;
    /// Null past the end.
    Template* GetParentAt(std::size_t index) const;
    /// The first parent with that short name.
    Template* GetParent(const char* name) const;
    std::size_t GetChildCount() const;
    /// Null past the end.
    Template* GetChildAt(int index) const;
    /// The first child with that versioned key, such as "Point#1".
    Template* GetChild(const char* key) const;
    bool IsChildOf(const Template* parent) const;
    bool IsDescendantOf(const Template* ancestor) const;

    /// Declares `property` at `index`, or last when `index` is negative, and takes it. False, and the
    /// property stays the caller's, when it would make the record hold itself (through its type or one of
    /// its default, minimum and maximum values, or an alias, array or record of one; references do not
    /// count), or when this version
    /// has another property of that name and version already. False too for a property that this version
    /// lists already: that one stays this template's. A property of another version takes the place
    /// of the same-named one in the name order and joins its chain of versions.
    bool AddProperty(Property* property, int index);
    /// Takes the property out of both lists without deleting it: it is the caller's again. A later
    /// version may still list it; should the caller delete it, it leaves that version's lists at once.
    bool RemoveProperty(Property* property);
    /// The own property of that name; with `inherited`, else the first found through the parents.
    Property* GetProperty(const char* name, bool inherited) const;
    /// By name order, or else by declaration order; null past the end of that list.
    Property* GetPropertyAt(std::size_t index, bool byName) const;
    std::size_t GetPropertyCount() const;
    /// Appends the parents' inherited properties (the most distant first, a property reached through two
    /// parents twice), then the own ones, an override taking the place of the first of its name. Returns
    /// the list's count.
    std::size_t GetInheritedProperties(Vector<Property*>& list) const;
    /// Lets go of every property; those that no other template lists are deleted.
    void DeleteAllProperties();

    int GetLatestVersion() const;
    void SetLatestVersion(int version);

protected:
    explicit Template(Impl* impl);
    void UpdateKey() override;
    bool AddChild(Template* child);
    bool RemoveChild(Template* child);

private:
    friend struct ObjectConstruction;
};

} // namespace QuorAssets2009
