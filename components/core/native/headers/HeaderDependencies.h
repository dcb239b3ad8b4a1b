#pragma once

#include "model/registry/GetUsedTypesVisitor.h"

#include <set>
#include <string>
#include <vector>

namespace QuorAssets2009
{

class ClassLayout;
class Enumeration;
class Template;
class TemplateManager;
class Type;

/// The types that the declaration of a type uses, transitively, in the order of `GetUsedTypesVisitor`,
/// and also through the base of an alias or an enumeration and the members of a relation, which a header
/// names as well.
///
/// With `complete` only, a reference to a record is not followed: the class of a record that is only
/// referred to need only be declared, not defined, so its header need not be included (which breaks the
/// include cycle of two files that refer to each other).
class HeaderDependencies : public GetUsedTypesVisitor
{
public:
    explicit HeaderDependencies(bool complete) : mComplete(complete) {}

    bool VisitAlias(Alias* type) override;
    bool VisitEnumeration(Enumeration* type) override;
    bool VisitRelation(Relation* type) override;
    bool VisitReferenceType(ReferenceType* type) override;

private:
    bool mComplete;
};

/// The type that stands behind a chain of aliases (not enumerations): what a member of `type` is declared
/// as.
Type* BehindAliases(Type* type);

/// The bytes of a scalar type as generated code declares it (strings and references as offsets, an
/// enumeration as its storage), or 0 for a kind that is no scalar.
std::size_t ScalarSize(const Type* type);

/// The bytes of an integer type, or 0 for any other type.
std::size_t IntegerSize(const Type* type);

/// What an enumeration's values are stored as: its base behind every alias.
Type* StorageOf(const Enumeration* enumeration);

/// The declared name of a type: an older version of a template adds "_v" and its number, so that each
/// version of a file gets a class of its own.
std::string DeclaredName(const TemplateManager* manager, const Type* type);

/// The record classes that the members of `record` only refer to, in the order of its properties.
void CollectReferencedRecords(ClassLayout& layout, const Template* record, std::vector<Template*>& records);

} // namespace QuorAssets2009
