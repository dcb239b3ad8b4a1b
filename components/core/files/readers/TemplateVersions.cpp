/*
 * Finds a template's versions by walking the registry's sorted keys and lets a property read for
 * one version show in those after it. One range search does the lookup: the later versions are
 * that search run from the next number up to the latest, and the listing of a property walks its
 * result in ascending order. Nothing here creates a version or keeps state between calls.
 */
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

std::vector<Template*> RegisteredVersions(const TemplateManager& manager, const Template& type, int low,
                                          int high)
{
    if (low > high)
        return {};

    // The versions of one name stand together in the registry's key order, behind the prefix "name#".
    const std::string prefix = std::string(type.GetFullName()) + '#';
    // Binary search for the first key not less than the prefix; it relies on the registry's order
    // agreeing with strcmp.
    std::size_t first = 0;
    std::size_t last = manager.GetTemplateCount();
    while (first < last)
    {
        const std::size_t middle = first + (last - first) / 2;
        if (std::strcmp(manager.GetTemplateAt(middle)->GetKey(), prefix.c_str()) < 0)
            first = middle + 1;
        else
            last = middle;
    }

    std::vector<std::pair<int, Template*>> versions;
    for (std::size_t i = first; i < manager.GetTemplateCount(); ++i)
    {
        Template* version = manager.GetTemplateAt(i);
        const std::string_view key = version->GetKey();
        if (!key.starts_with(prefix))
            break;
        // A key whose rest gives no number is skipped without ending the scan.
        const auto number = ParseNumber<int>(key.substr(prefix.size()));
        if (number && *number >= low && *number <= high)
            versions.emplace_back(*number, version);
    }
    // Keys sort as text, so "name#10" stands before "name#2"; sorting by the parsed number puts 2
    // before 10.
    std::sort(versions.begin(), versions.end());

    std::vector<Template*> found;
    found.reserve(versions.size());
    for (const auto& [number, version] : versions)
        found.push_back(version);
    return found;
}

std::vector<Template*> LaterVersions(const TemplateManager& manager, const Template& type)
{
    // No version comes after the highest number there can be.
    if (type.GetLatestVersion() <= type.GetVersion())
        return {};
    // The check above also keeps the + 1 from overflowing, as the version is below another int
    // here.
    return RegisteredVersions(manager, type, type.GetVersion() + 1, type.GetLatestVersion());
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
        // With a property of version 1 and a newer one in version 3, only version 2 lists it: the
        // ascending order makes stopping here leave out 4 and 5 too.
        if (current && current->GetVersion() > property->GetVersion())
            break;
        later->AddProperty(property, -1);
    }
}

} // namespace QuorAssets2009
