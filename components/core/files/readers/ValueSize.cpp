#include "files/readers/ValueSize.h"

#include <QuorAssets/foundation/Vector.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

namespace QuorAssets2009
{

namespace
{

/// Deeper than any type a file can sensibly describe; a chain this long is taken for a cycle.
constexpr int kMaxDepth = 512;

/// The elements of a value of `type`, or more than the limit when it holds more.
std::size_t CountElements(const Type* type, int depth)
{
    if (!type)
        return 1;
    if (depth > kMaxDepth)
        return kMaxValueElements + 1;
    if (const auto* alias = dynamic_cast<const Alias*>(type))
        return CountElements(alias->GetBaseType(), depth + 1);
    if (const auto* array = dynamic_cast<const ArrayType*>(type))
    {
        const std::size_t dimension = array->GetDimension();
        if (dimension == 0)
            return 1;
        if (dimension > kMaxValueElements)
            return kMaxValueElements + 1;
        const std::size_t content = CountElements(array->GetContentType(), depth + 1);
        return content > kMaxValueElements / dimension ? kMaxValueElements + 1 : dimension * content;
    }
    if (const auto* record = dynamic_cast<const Template*>(type))
    {
        Vector<Property*> properties;
        record->GetInheritedProperties(properties);
        std::size_t total = 1;
        for (const Property* property : properties)
        {
            const auto* attribute = dynamic_cast<const AttributeProperty*>(property);
            total += attribute ? CountElements(attribute->GetType(), depth + 1) : 0;
            if (total > kMaxValueElements)
                break;
        }
        return total;
    }
    return 1;
}

} // namespace

bool IsTooLargeToBuild(const Type& type)
{
    return CountElements(&type, 0) > kMaxValueElements;
}

} // namespace QuorAssets2009
