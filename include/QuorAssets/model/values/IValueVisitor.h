#pragma once

#include <QuorAssets/model/values/ValueInterfaces.h>

namespace QuorAssets2009
{

class IAsset;

/// A walk over values, one operation per kind. False tells a walking caller to stop.
class QUOR_ASSETS_API IValueVisitor
{
public:
    IValueVisitor() = default;
    IValueVisitor(const IValueVisitor&) = default;
    IValueVisitor& operator=(const IValueVisitor&) { return *this; }
    virtual ~IValueVisitor();

    virtual bool VisitValue(IValue* value) = 0;
    virtual bool VisitAttributeInstance(IAttributeInstance* attribute) = 0;
    virtual bool VisitInstance(IInstance* value) = 0;
    virtual bool VisitFunctionValue(IFunctionValue* value) = 0;
    virtual bool VisitRelationValue(IRelationValue* value) = 0;
    virtual bool VisitAsset(IAsset* asset) = 0;
    virtual bool VisitReferenceValue(IReferenceValue* value) = 0;
    virtual bool VisitStringValue(IStringValue* value) = 0;
    virtual bool VisitBoolValue(IBoolValue* value) = 0;
    virtual bool VisitArrayValue(IArrayValue* value) = 0;
#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T) virtual bool VisitNumericValue(INumericValue<T>* value) = 0;
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE
};

/// A read-only walk over values. Its defaults answer true for values, attribute instances and assets, and
/// pass every other kind on to a more general one: function and relation values to `VisitInstance`, the
/// rest to `VisitValue`. Nothing descends below the value it is given.
class QUOR_ASSETS_API IValueConstVisitor
{
public:
    IValueConstVisitor() = default;
    IValueConstVisitor(const IValueConstVisitor&) = default;
    IValueConstVisitor& operator=(const IValueConstVisitor&) { return *this; }
    virtual ~IValueConstVisitor();

    virtual bool VisitValue(const IValue* value);
    virtual bool VisitAttributeInstance(const IAttributeInstance* attribute);
    virtual bool VisitInstance(const IInstance* value);
    virtual bool VisitFunctionValue(const IFunctionValue* value);
    virtual bool VisitRelationValue(const IRelationValue* value);
    virtual bool VisitAsset(const IAsset* asset);
    virtual bool VisitReferenceValue(const IReferenceValue* value);
    virtual bool VisitStringValue(const IStringValue* value);
    virtual bool VisitBoolValue(const IBoolValue* value);
    virtual bool VisitArrayValue(const IArrayValue* value);
#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T) virtual bool VisitNumericValue(const INumericValue<T>* value);
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE
};

/// A walk that visits the attribute instances of a record, in their order, and stops at the first that
/// answers false. Its defaults do not look inside an attribute instance, and pass function and relation
/// values, like every other kind, straight on to `VisitValue`, which answers true.
class QUOR_ASSETS_API IValueIterator : public IValueVisitor
{
public:
    ~IValueIterator() override;

    bool VisitValue(IValue* value) override;
    bool VisitAttributeInstance(IAttributeInstance* attribute) override;
    bool VisitInstance(IInstance* value) override;
    bool VisitFunctionValue(IFunctionValue* value) override;
    bool VisitRelationValue(IRelationValue* value) override;
    bool VisitAsset(IAsset* asset) override;
    bool VisitReferenceValue(IReferenceValue* value) override;
    bool VisitStringValue(IStringValue* value) override;
    bool VisitBoolValue(IBoolValue* value) override;
    bool VisitArrayValue(IArrayValue* value) override;
#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T) bool VisitNumericValue(INumericValue<T>* value) override;
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE
};

} // namespace QuorAssets2009
