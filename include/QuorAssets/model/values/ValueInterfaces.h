#pragma once

#include <QuorAssets/model/types/NumericKinds.h>
#include <QuorAssets/model/values/IValue.h>

namespace QuorAssets2009
{

class Template;
class AttributeProperty;

/// An ordered list of element values.
class QUOR_ASSETS_API IArrayValue : public IValue
{
public:
    ~IArrayValue() override;

    /// Lent, or null for an empty slot.
    virtual IValue* GetContentValue(std::size_t index) const = 0;
    /// Takes `value`.
    virtual void SetContentValue(std::size_t index, IValue* value) = 0;
    virtual std::size_t GetDimension() const = 0;
};

/// A boolean value.
class QUOR_ASSETS_API IBoolValue : public IValue
{
public:
    ~IBoolValue() override;

    virtual bool GetValue() const = 0;
    virtual void SetValue(bool value) = 0;
};

/// A text value.
class QUOR_ASSETS_API IStringValue : public IValue
{
public:
    ~IStringValue() override;

    virtual std::size_t GetLength() const = 0;
    /// Never null; valid until the value changes.
    virtual const char* GetValue() const = 0;
    virtual void SetValue(const char* text) = 0;
};

/// A number of element type T, one of the ten of `NumericKinds.h`.
template <class T>
class QUOR_ASSETS_API INumericValue : public IValue
{
    static_assert(kIsNumericElement<T>);

public:
    ~INumericValue() override;

    virtual void SetValue(T value) = 0;
    virtual T GetValue() const = 0;
};

#define QUOR_ASSETS_DECLARE_NUMERIC_VALUE(T) extern template class QUOR_ASSETS_API INumericValue<T>;
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_DECLARE_NUMERIC_VALUE)
#undef QUOR_ASSETS_DECLARE_NUMERIC_VALUE

/// A reference to another value, held as the text of a property path.
class QUOR_ASSETS_API IReferenceValue : public IValue
{
public:
    ~IReferenceValue() override;

    /// The path text; never null.
    virtual const char* GetName() const = 0;
    virtual void SetName(const char* path) = 0;
    /// The referenced value, or null.
    virtual IValue* GetValue() const = 0;
};

/// The slot of one property inside a record value. It owns the value it holds.
class QUOR_ASSETS_API IAttributeInstance : public IPathElement
{
public:
    ~IAttributeInstance() override;

    IAttributeInstance* Clone() const override = 0;
    const IValue* Resolve(const PropertyPath& path) const override = 0;
    IValue* Resolve(const PropertyPath& path) override = 0;
    /// Order by `GetName()`, byte by byte.
    virtual bool operator<(const char* name) const = 0;
    virtual bool operator>(const char* name) const = 0;
    virtual std::size_t GetSize() const = 0;
    virtual int Compare(const IAttributeInstance* other) const = 0;
    virtual bool Visit(IValueVisitor* visitor) = 0;
    /// The property's full name, such as "Point.x".
    virtual const char* GetName() const = 0;
    virtual AttributeProperty* GetProperty() const = 0;
    /// Lent.
    virtual IValue* GetValue() const = 0;
    /// Takes `value`.
    virtual void SetValue(IValue* value) = 0;
};

/// A value of a template: one attribute instance per property, in name order.
class QUOR_ASSETS_API IInstance : public IValue
{
public:
    ~IInstance() override;

    virtual std::size_t GetAttributeInstanceCount() const = 0;
    /// The index must be below the count.
    virtual IAttributeInstance* GetAttributeInstanceAt(std::size_t index) const = 0;
    /// By the property's full name or by its own name; null when there is none.
    virtual IAttributeInstance* GetAttributeInstance(const char* name) const = 0;
};

/// A value of a function: attribute instances, an input and an output.
class QUOR_ASSETS_API IFunctionValue : public IInstance
{
public:
    ~IFunctionValue() override;

    /// Take `value`.
    virtual void SetInput(IValue* value) = 0;
    virtual void SetOutput(IValue* value) = 0;
    /// Lent, possibly null.
    virtual IValue* GetInput() const = 0;
    virtual IValue* GetOutput() const = 0;
};

/// A value of a directed relation: attribute instances, a source and a target.
class QUOR_ASSETS_API IRelationValue : public IInstance
{
public:
    ~IRelationValue() override;

    /// Lent, possibly null.
    virtual IReferenceValue* GetSource() = 0;
    virtual const IReferenceValue* GetSource() const = 0;
    virtual IReferenceValue* GetTarget() = 0;
    virtual const IReferenceValue* GetTarget() const = 0;
    /// Take `value`.
    virtual void SetSource(IReferenceValue* value) = 0;
    virtual void SetTarget(IReferenceValue* value) = 0;
};

} // namespace QuorAssets2009
