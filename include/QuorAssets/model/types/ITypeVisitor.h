#pragma once

#include <QuorAssets/Export.h>
#include <QuorAssets/model/types/NumericKinds.h>

namespace QuorAssets2009
{

class Type;
class Alias;
class Enumeration;
class ArrayType;
class ReferenceType;
class Template;
class Function;
class Relation;
class BoolType;
class StringType;
template <class T>
class NumericType;
class Property;
class AttributeProperty;
class PropertyOverride;

/// A walk over types and properties that may change what it visits. Each operation's default passes the
/// object on to a more general kind, ending in `VisitType` or `VisitProperty`, which answer true. False
/// tells a walking caller to stop.
class QUOR_ASSETS_API ITypeVisitor
{
public:
    ITypeVisitor() = default;
    ITypeVisitor(const ITypeVisitor&) = default;
    ITypeVisitor& operator=(const ITypeVisitor&) = default;
    virtual ~ITypeVisitor();

    virtual bool VisitProperty(Property* property);
    virtual bool VisitPropertyOverride(PropertyOverride* property);
    virtual bool VisitAttributeProperty(AttributeProperty* property);
    virtual bool VisitEnumeration(Enumeration* type);
    virtual bool VisitTemplate(Template* type);
    virtual bool VisitAlias(Alias* type);
    virtual bool VisitFunction(Function* type);
    virtual bool VisitReferenceType(ReferenceType* type);
    virtual bool VisitRelation(Relation* type);
    virtual bool VisitType(Type* type);
    virtual bool VisitArrayType(ArrayType* type);
    virtual bool VisitStringType(StringType* type);
    virtual bool VisitBoolType(BoolType* type);
#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T) virtual bool VisitNumericType(NumericType<T>* type);
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE
};

/// The read-only twin of `ITypeVisitor`. Its defaults differ in two places: an enumeration goes on to
/// `VisitType`, and functions and relations go on to `VisitTemplate`. Properties have no read-only visit.
class QUOR_ASSETS_API ITypeConstVisitor
{
public:
    ITypeConstVisitor() = default;
    ITypeConstVisitor(const ITypeConstVisitor&) = default;
    ITypeConstVisitor& operator=(const ITypeConstVisitor&) = default;
    virtual ~ITypeConstVisitor();

    virtual bool VisitProperty(const Property* property);
    virtual bool VisitPropertyOverride(const PropertyOverride* property);
    virtual bool VisitAttributeProperty(const AttributeProperty* property);
    virtual bool VisitEnumeration(const Enumeration* type);
    virtual bool VisitTemplate(const Template* type);
    virtual bool VisitAlias(const Alias* type);
    virtual bool VisitFunction(const Function* type);
    virtual bool VisitReferenceType(const ReferenceType* type);
    virtual bool VisitRelation(const Relation* type);
    virtual bool VisitType(const Type* type);
    virtual bool VisitArrayType(const ArrayType* type);
    virtual bool VisitStringType(const StringType* type);
    virtual bool VisitBoolType(const BoolType* type);
#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T) virtual bool VisitNumericType(const NumericType<T>* type);
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE
};

} // namespace QuorAssets2009
