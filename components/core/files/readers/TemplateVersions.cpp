#include "files/readers/TemplateVersions.h"

#include "foundation/Numbers.h"

#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace QuorAssets2009
{

std::vector<Template*> LaterVersions(const TemplateManager& manager, const Template& type)
{
    const int latest = type.GetLatestVersion();
    if (latest <= type.GetVersion())
        return {};

    // The versions of one name stand together in the registry's key order, behind the prefix "name#".
    const std::string prefix = std::string(type.GetFullName()) + '#';
    std::size_t low = 0;
    std::size_t high = manager.GetTemplateCount();
    while (low < high)
    {
        const std::size_t middle = low + (high - low) / 2;
        if (std::strcmp(manager.GetTemplateAt(middle)->GetKey(), prefix.c_str()) < 0)
            low = middle + 1;
        else
            high = middle;
    }

    std::vector<std::pair<int, Template*>> versions;
    for (std::size_t i = low; i < manager.GetTemplateCount(); ++i)
    {
        Template* version = manager.GetTemplateAt(i);
        const std::string_view key = version->GetKey();
        if (!key.starts_with(prefix))
            break;
        const auto number = ParseNumber<int>(key.substr(prefix.size()));
        if (number && *number > type.GetVersion() && *number <= latest)
            versions.emplace_back(*number, version);
    }
    std::sort(versions.begin(), versions.end());

    std::vector<Template*> later;
    later.reserve(versions.size());
    for (const auto& [number, version] : versions)
        later.push_back(version);
    return later;
}

Template* RegisteredVersion(const TemplateManager& manager, Template* type, int version)
{
    if (version == type->GetVersion())
        return type;
    Template* found = manager.GetTemplateVersion(type->GetFullName(), version);
    return found ? found : type;
}

void ListInLaterVersions(const TemplateManager& manager, const Template& type, Property* property)
{
    for (Template* later : LaterVersions(manager, type))
    {
        // From a newer definition of the property on, that one is in force.
        const Property* current = later->GetProperty(property->GetName(), true);
        if (current && current->GetVersion() > property->GetVersion())
            break;
        later->AddProperty(property, -1);
    }
}

} // namespace QuorAssets2009
