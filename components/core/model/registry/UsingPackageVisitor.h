#pragma once

#include "foundation/sorted_vector.h"

#include <QuorAssets/foundation/String.h>
#include <QuorAssets/model/types/ITypeVisitor.h>

#include <cstddef>
#include <unordered_set>

namespace QuorAssets2009
{

/// Collects the packages whose types some types need, in ascending byte order, each once; the empty name
/// stands for the built-in types and others without a package.
///
/// A template, function or relation that is visited needs the packages of its parents, of its properties'
/// types and, for a function, of its input and output types, but not its own. An alias or enumeration
/// needs its base's and its own; any other type its own. A needed array, reference or alias also needs
/// what its content, its referenced type or its base needs; a needed template only its own package. A
/// template that a property or an alias is declared with is also walked into: the types of its own
/// properties are needed too. Each type is looked at once.
class UsingPackageVisitor : public ITypeVisitor
{
public:
    UsingPackageVisitor();
    ~UsingPackageVisitor() override;

    std::size_t GetPackageCount() const;
    /// The index must be below the count.
    const String& GetPackageAt(std::size_t index) const;

    bool VisitType(Type* type) override;
    bool VisitAlias(Alias* type) override;
    bool VisitArrayType(ArrayType* type) override;
    bool VisitReferenceType(ReferenceType* type) override;
    bool VisitAttributeProperty(AttributeProperty* property) override;
    bool VisitTemplate(Template* type) override;
    bool VisitFunction(Function* type) override;
    bool VisitRelation(Relation* type) override;

private:
    /// Collects what a type that is used needs: its package and, through arrays, references and aliases,
    /// what they are made of.
    void Need(const Type* type);
    /// Needs the type that a property or an alias is declared with, and walks into it when it is a
    /// template: functions and relations give their package only.
    void Use(const Type* type);
    void VisitProperties(const Template& type);
    void AddPackage(const Type& type);

    sorted_vector<String> mPackages;
    std::unordered_set<const Type*> mNeeded;
    std::unordered_set<const Template*> mWalked;
};

} // namespace QuorAssets2009
