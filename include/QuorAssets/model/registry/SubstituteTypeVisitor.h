#pragma once

#include <QuorAssets/model/types/ITypeVisitor.h>

#include <cstddef>
#include <memory>

namespace QuorAssets2009
{

class NamedObject;
class TemplateManager;
class Type;

/// Replaces one type by another wherever the registry of the old type uses it: as the base of an alias or
/// an enumeration, the content of an array, the referenced type of a reference, the type of a property,
/// the input or output of a function, and, when both are templates, as a parent.
///
/// A use that would make a type hold its own values is not replaced by the new type, as the setters of the
/// model refuse it: a property of a template that the new type holds, or an alias, enumeration, array or
/// function that the new type leads back to. Such a use gets a `CustomType` of the old type's full name
/// instead, so that nothing refers to the old type afterwards, and is listed among the refusals for the
/// caller to report. Neither type is owned, and the visitor deletes nothing.
class QUOR_ASSETS_API SubstituteTypeVisitor : public ITypeVisitor
{
public:
    SubstituteTypeVisitor(Type* oldType, Type* newType);
    SubstituteTypeVisitor(const SubstituteTypeVisitor& other);
    SubstituteTypeVisitor& operator=(const SubstituteTypeVisitor& other);
    ~SubstituteTypeVisitor() override;

    /// Visits the root template and, through the children, every template below it; then every other
    /// registered template, type and enumeration. Each template is visited once. Always true.
    bool Substitute();

    /// The properties (`AttributeProperty`) and types (`Alias`, `Enumeration`, `ArrayType`, `Function`)
    /// whose use of the old type was refused, in the order met; each once. They stay where they are.
    std::size_t GetRefusalCount() const;
    /// The index must be below the count.
    NamedObject* GetRefusalAt(std::size_t index) const;

    bool VisitProperty(Property* property) override;
    bool VisitPropertyOverride(PropertyOverride* property) override;
    bool VisitAttributeProperty(AttributeProperty* property) override;
    bool VisitEnumeration(Enumeration* type) override;
    bool VisitTemplate(Template* type) override;
    bool VisitAlias(Alias* type) override;
    bool VisitFunction(Function* type) override;
    bool VisitReferenceType(ReferenceType* type) override;
    bool VisitRelation(Relation* type) override;
    bool VisitType(Type* type) override;
    bool VisitArrayType(ArrayType* type) override;
    bool VisitStringType(StringType* type) override;
    bool VisitBoolType(BoolType* type) override;
#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T) bool VisitNumericType(NumericType<T>* type) override;
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
