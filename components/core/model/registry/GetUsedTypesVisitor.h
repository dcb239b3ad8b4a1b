#pragma once

#include <QuorAssets/model/types/ITypeVisitor.h>

#include <cstddef>
#include <set>
#include <vector>

namespace QuorAssets2009
{

class Type;

/// Collects the types that some types need, transitively, so that each can be declared after what it
/// uses: a template needs its parents and the types of its own properties, a function also its input and
/// output, an array its content and a reference its referenced type. The base of an alias or enumeration
/// and the members of a relation are not followed. Each type is recorded once, however it is reached.
class GetUsedTypesVisitor : public ITypeVisitor
{
public:
    GetUsedTypesVisitor() = default;
    GetUsedTypesVisitor(const GetUsedTypesVisitor&) = default;
    GetUsedTypesVisitor& operator=(const GetUsedTypesVisitor&) = default;
    ~GetUsedTypesVisitor() override;

    /// Records `type`, which must not be null, then what it uses; nothing when it is recorded already.
    void AddType(Type* type);
    /// The types that `type`, which must not be null, names itself, in the order named; nothing is
    /// recorded.
    std::vector<Type*> NamedBy(Type* type);
    void Clear();
    std::size_t GetTypeCount() const;
    /// Index 0 is the type recorded last, so read upward every type comes after those it uses (unless they
    /// use each other). The index must be below the count.
    Type* GetTypeAt(std::size_t index) const;

    bool VisitAttributeProperty(AttributeProperty* property) override;
    bool VisitTemplate(Template* type) override;
    bool VisitFunction(Function* type) override;
    bool VisitReferenceType(ReferenceType* type) override;
    bool VisitArrayType(ArrayType* type) override;

private:
    std::set<const Type*> mSeen;
    std::vector<Type*> mOrder;
    /// While a type is visited, the types it names wait here, so that however long a chain of types is,
    /// it is walked without a call per link.
    bool mVisiting = false;
    std::vector<Type*> mNamed;
};

} // namespace QuorAssets2009
