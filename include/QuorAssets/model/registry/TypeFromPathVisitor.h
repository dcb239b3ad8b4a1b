#pragma once

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/ITypeVisitor.h>

#include <memory>

namespace QuorAssets2009
{

class Type;

/// Finds the type that a property path designates from a template: visit the template with it, then
/// read `GetResult`. Each name steps into a property of a template (inherited ones included) and each
/// index into the content of an array, so "points[2].x" gives the type of `x`. The empty path gives the
/// template itself.
///
/// A path that cannot be followed gives null: a name that no property has, an index where a name is
/// expected or the reverse, or more steps after an enumeration. A scalar reached before the path ends
/// leaves the result as it was. The visitor walks its own copy of the path once.
class QUOR_ASSETS_API TypeFromPathVisitor : public ITypeVisitor
{
public:
    explicit TypeFromPathVisitor(const PropertyPath& path);
    TypeFromPathVisitor(const TypeFromPathVisitor& other);
    TypeFromPathVisitor& operator=(const TypeFromPathVisitor& other);
    ~TypeFromPathVisitor() override;

    /// The type found, which belongs to its registry or template; null when there is none.
    Type* GetResult() const;

    /// Each answers false once the walk has ended.
    bool VisitTemplate(Template* type) override;
    bool VisitAttributeProperty(AttributeProperty* property) override;
    bool VisitArrayType(ArrayType* type) override;
    bool VisitEnumeration(Enumeration* type) override;
    bool VisitType(Type* type) override;

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
