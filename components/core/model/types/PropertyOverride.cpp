/*
 * In a template's inherited list, takes the place of the first inherited property of its name;
 * copying and assignment are those of `AttributeProperty`.
 */
#include "model/types/PropertyImpl.h"

#include <QuorAssets/model/types/ITypeVisitor.h>

namespace QuorAssets2009
{

PropertyOverride::PropertyOverride(const char* name, int version) : AttributeProperty(name, version) {}

PropertyOverride::PropertyOverride(const PropertyOverride& other) = default;

PropertyOverride::~PropertyOverride() = default;

PropertyOverride* PropertyOverride::Clone() const
{
    return new PropertyOverride(*this);
}

bool PropertyOverride::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitPropertyOverride(this);
}

// `Template::GetValueSize` skips zero sizes, so an override adds neither bytes nor padding to its
// template.
std::size_t PropertyOverride::GetSize() const
{
    return 0;
}

PropertyOverride& PropertyOverride::operator=(const PropertyOverride& other)
{
    AttributeProperty::operator=(other);
    return *this;
}

} // namespace QuorAssets2009
