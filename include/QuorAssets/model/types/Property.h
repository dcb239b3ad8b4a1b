#pragma once

#include <QuorAssets/foundation/Lockable.h>
#include <QuorAssets/foundation/NamedObject.h>
#include <QuorAssets/foundation/VersionedObject.h>

#include <cstdint>

namespace QuorAssets2009
{

class Type;
class Template;
class IValue;
class IInstance;
class IAttributeInstance;
class ITypeVisitor;

/// A named, versioned member of a template. Its key is its name; its full name adds the owning template's
/// short name in front ("Box.width").
///
/// The templates that list a property share it (see `Template`), and so do the attribute instances made
/// for it. The owner is linked, not owned, and reads as null once it is gone.
class QUOR_ASSETS_API Property : public NamedObject, public VersionedObject, public Lockable
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores `name` unchecked.
    Property(const char* name, int version);
    /// Copies the names and the lock state; the copy has no owner, and its previous version is `other`.
    Property(const Property& other);
    ~Property() override;

    /// The full name stays as it is until the next `SetTemplate`.
    bool SetName(const char* name) override;

    virtual Property* Clone() const = 0;
    /// Assigns the names, the full name and the owner.
    virtual Property& operator=(const Property& other);
    virtual int GetBinaryAlignmentSize(std::int64_t offset) const = 0;
    virtual bool IsBinaryCompatible(const Property* other) const = 0;
    /// The visitor's operation for this kind of property; false for a null visitor.
    virtual bool Visit(ITypeVisitor* visitor);
    /// The bytes the property takes in a record's layout.
    virtual std::size_t GetSize() const = 0;
    virtual bool UsesType(Type* type, const char* file) const;
    /// A new slot for this property in `owner`, owned by the caller.
    virtual IAttributeInstance* NewInstance(IInstance* owner) = 0;

    const char* GetFullName() const;
    const char* GetFullNameKey() const;
    Template* GetTemplate() const;
    /// Makes `owner` the owning template and rebuilds the full name.
    void SetTemplate(Template* owner);

protected:
    Property(int version, Impl* impl);
    Property(const Property& other, Impl* impl);
    virtual void UpdateFullName();
};

/// A property with a type and optional default, minimum and maximum values, which it owns. It makes the
/// slots of record values.
class QUOR_ASSETS_API AttributeProperty : public Property
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    AttributeProperty(const char* name, int version);
    /// The same type and clones of the values.
    AttributeProperty(const AttributeProperty& other);
    ~AttributeProperty() override;

    AttributeProperty* Clone() const override;
    int GetBinaryAlignmentSize(std::int64_t offset) const override;
    bool IsBinaryCompatible(const Property* other) const override;
    bool Visit(ITypeVisitor* visitor) override;
    std::size_t GetSize() const override;
    /// A use from a template of another file than `file` counts whatever file the used type is in.
    bool UsesType(Type* type, const char* file) const override;
    IAttributeInstance* NewInstance(IInstance* owner) override;
    /// True for every value.
    virtual bool IsValueValid(const IValue* value) const;

    using Property::operator=;
    /// Also the type, unless it is one that `SetType` would refuse, and clones of the values, unless the
    /// setters would refuse every value.
    AttributeProperty& operator=(const AttributeProperty& other);

    Type* GetType() const;
    /// False, and nothing changes, when the owning template, or another that lists the property, would
    /// hold itself through `type`: `type` is the template, one of its descendants, or holds one of them
    /// through aliases, arrays, records or function ends. References do not count. The values stay as
    /// they are; new slots take no copy of a default that no longer fits (see `AttributeInstance`).
    bool SetType(Type* type);

    /// The values stay the property's.
    IValue* GetDefaultValue() const;
    IValue* GetMinValue() const;
    IValue* GetMaxValue() const;
    /// Takes `value`, which may be null, and deletes the one held before unless it is the same.
    ///
    /// A value that holds a record of a template listing the property (a record of one of them or of a
    /// descendant, or an alias, array or record holding one) is refused: nothing changes, and the value
    /// stays the caller's. Every new slot of the property starts with a copy of its default, which would
    /// make each such record endless, and the record's slot would keep the property from ever being freed.
    ///
    /// Once the last template that lists the property lets go of it, while slots of records still keep it,
    /// the property deletes its values and refuses new ones the same way: its values could hold records
    /// whose slots keep it, and with no template left nothing would ever let go of them. The records keep
    /// their own copies.
    void SetDefaultValue(IValue* value);
    void SetMinValue(IValue* value);
    void SetMaxValue(IValue* value);

protected:
    AttributeProperty(int version, Impl* impl);
    /// Copies the `Property` part and the type, then gives the copy fresh values.
    AttributeProperty(const AttributeProperty& other, Impl* impl);
    /// Each value becomes a new value of the type; a custom type is replaced by a clone of its own.
    void AllocateDefaultValues();

private:
    friend struct ObjectConstruction;
};

/// A property that a derived template declares in place of an inherited one of the same name, with other
/// values. It takes no room of its own.
class QUOR_ASSETS_API PropertyOverride : public AttributeProperty
{
public:
    PropertyOverride(const char* name, int version);
    PropertyOverride(const PropertyOverride& other);
    ~PropertyOverride() override;

    PropertyOverride* Clone() const override;
    bool Visit(ITypeVisitor* visitor) override;
    /// 0.
    std::size_t GetSize() const override;

    using AttributeProperty::operator=;
    virtual PropertyOverride& operator=(const PropertyOverride& other);
};

} // namespace QuorAssets2009
