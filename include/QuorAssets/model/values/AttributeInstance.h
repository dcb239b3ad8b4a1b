#pragma once

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <memory>

namespace QuorAssets2009
{

/// The slot of one property inside a record value. It owns its value, starting with a clone of the
/// property's default, and links to the property; the owner is not kept.
///
/// An empty slot is filled on first use with a new value of the property's type, whose records start with
/// copies of their own defaults. So a new slot starts empty instead when its property's default holds an
/// empty slot whose type the property's type neither is nor holds: such a default (changed in place, or
/// set before a type changed) could lead back to the property, and a record would grow without end as it
/// is read.
class QUOR_ASSETS_API AttributeInstance : public IAttributeInstance
{
public:
    AttributeInstance(IInstance* owner, AttributeProperty* property);
    /// The same property, and a clone of the value.
    AttributeInstance(const AttributeInstance& other);
    AttributeInstance& operator=(const AttributeInstance& other);
    ~AttributeInstance() override;

    AttributeInstance* Clone() const override;
    /// The value's `Resolve` of the whole path; null without a value.
    const IValue* Resolve(const PropertyPath& path) const override;
    IValue* Resolve(const PropertyPath& path) override;
    bool operator<(const char* name) const override;
    bool operator>(const char* name) const override;
    std::size_t GetSize() const override;
    /// By the full names of the values' types, then by the values.
    int Compare(const IAttributeInstance* other) const override;
    bool Visit(IValueVisitor* visitor) override;
    const char* GetName() const override;
    AttributeProperty* GetProperty() const override;
    /// Makes a value of the property's type on first use when the slot is empty.
    IValue* GetValue() const override;
    /// Takes `value`, which may be null, and deletes the one held before unless it is the same.
    void SetValue(IValue* value) override;

    /// False for an empty slot; otherwise whether the property accepts the value.
    virtual bool IsValid() const;

    struct QUOR_ASSETS_LOCAL Impl;

protected:
    /// Adopts private data that a subclass prepared: its property and value move into the slot, and
    /// `impl` is deleted.
    explicit AttributeInstance(Impl* impl);

private:
    friend IValue* RenewHeldValue(AttributeInstance& slot, const Type& type);
    friend void SetCopyOfValue(AttributeInstance& slot, const IValue& value);
    friend const IValue* ValueHeldBy(const IAttributeInstance& slot);

    /// The value held, in the storage or not; null for none.
    IValue* HeldValue() const;
    /// Makes `value`, owned and not in the storage, the one held; null for none. Whatever the storage held
    /// must be gone.
    void HoldLoose(IValue* value) const;
    /// Deletes the value, or destroys it in place when it lies in the storage; the slot is empty after.
    void DropValue() const;
    /// Gives the empty slot a copy of `value`, in the storage when it fits there.
    void HoldCopy(const IValue* value) const;

    // Held in the object rather than behind a pointer: a record has a slot per property, and a second
    // block for each would nearly double what a loaded record costs.
    Link<AttributeProperty> mProperty;
    /// The value, owned; made on first use when the slot is empty. A bool, a number or a text of the
    /// library's own classes lies here, in the slot itself, and costs no block of its own: such an object
    /// begins with the pointer to its class's table of virtual functions, never zero. Any other value is
    /// a block of its own: then the first word here is zero and the second holds the block's address.
    /// Both are zero while the slot is empty. So the slot needs no pointer to tell where its value is.
    alignas(8) mutable unsigned char mHeld[24] = {};
};

} // namespace QuorAssets2009
