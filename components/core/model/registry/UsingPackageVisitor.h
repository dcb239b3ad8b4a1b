#pragma once

#include "foundation/sorted_vector.h"

#include <QuorAssets/foundation/String.h>
#include <QuorAssets/model/types/ITypeVisitor.h>

#include <cstddef>
#include <unordered_set>

namespace QuorAssets2009
{

/// Collects the packages of the types that some types use, in ascending byte order, each once; the
/// empty name stands for the built-in types and others without a package. A template contributes the
/// packages of its own properties' types, an alias or enumeration that of its base and its own; any other
/// type only its own. Parents, array contents and referenced types are not followed. A template or alias
/// reached again adds nothing new, so each is walked once, however many paths lead to it.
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
    bool VisitAttributeProperty(AttributeProperty* property) override;
    bool VisitTemplate(Template* type) override;

private:
    sorted_vector<String> mPackages;
    std::unordered_set<const Type*> mWalked;
};

} // namespace QuorAssets2009
