#include "foundation/Numbers.h"
#include "foundation/Text.h"
#include "foundation/VersionedKey.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/TemplateImpl.h"
#include "model/values/ValueSize.h"

#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// The decimal number at the start of `text`, after an optional sign; 0 without digits. It saturates
/// instead of overflowing.
int LeadingNumber(std::string_view text)
{
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    long long number = 0;
    for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i)
        number = std::min<long long>(number * 10 + (text[i] - '0'), INT_MAX);
    return static_cast<int>(negative ? -number : number);
}

/// The registered versions of `name` after `version`, up to `latest`; none after the highest version
/// number there can be.
std::vector<std::pair<int, Template*>> VersionsAfter(const TypeList<Template>& templates,
                                                     std::string_view name, int version, int latest)
{
    if (version >= latest)
        return {};
    return VersionsOf(templates, name, version + 1, latest);
}

} // namespace

/// The keys of one name's versions are the name, '#' and the number: the list files them together, so this
/// costs what the name's versions are, whatever the version numbers and however many templates came since.
std::vector<std::pair<int, Template*>> VersionsOf(const TypeList<Template>& templates, std::string_view name,
                                                  int low, int high)
{
    std::vector<std::pair<int, Template*>> versions;
    const std::vector<Template*>* family = templates.Family(name);
    if (!family)
        return versions;
    for (Template* version : *family)
    {
        const std::string_view key = version->GetKey();
        if (!key.starts_with(name) || key.size() <= name.size() || key[name.size()] != '#')
            continue;
        const auto number = ParseNumber<int>(key.substr(name.size() + 1));
        if (number && *number >= low && *number <= high)
            versions.emplace_back(*number, version);
    }
    std::sort(versions.begin(), versions.end());
    return versions;
}

Template* TemplateManager::GetTemplateVersion(const char* name, int version) const
{
    return mImpl->mTemplates.get(VersionedKey(ViewOf(name), version));
}

Template* TemplateManager::Impl::TemplateNamed(std::string_view name) const
{
    Template* first = mTemplates.get(VersionedKey(name, 1));
    if (!first || first->IsRecycled() || first->GetLatestVersion() == 1)
        return first;
    return mTemplates.get(VersionedKey(name, first->GetLatestVersion()));
}

Template* TemplateManager::GetTemplate(const char* name) const
{
    return mImpl->TemplateNamed(ViewOf(name));
}

Template* TemplateManager::CreateTemplate(const char* name)
{
    if (!Type::IsValidPackageName(name))
        return nullptr;
    if (Template* existing = GetTemplate(name))
    {
        existing->SetRecycled(false);
        return existing;
    }
    std::unique_ptr<Template> created(MakeTemplate(name, 1));
    if (!AddTemplate(created.get()))
        return nullptr;
    return created.release();
}

Template* TemplateManager::CreateTemplateVersion(const char* name, int version)
{
    if (Template* existing = GetTemplateVersion(name, version))
        return existing;
    if (version <= 1)
        return nullptr;

    // Versions are mostly made one after the other: the one before is the nearest.
    Template* lower = GetTemplateVersion(name, version - 1);
    if (!lower)
    {
        const auto lowers = VersionsOf(mImpl->mTemplates, ViewOf(name), 1, version - 1);
        if (lowers.empty())
            return nullptr;
        lower = lowers.back().second;
    }
    // A clone keeps the kind: a later version of a function is a function.
    std::unique_ptr<Template> copy(lower->Clone());
    copy->SetVersion(version);
    // During a load, what the copy holds counts against what the load may build.
    ChargeCopiedValues(*this, *copy);
    // Registering the copy takes the shared number away from the name; it comes back for the copy too.
    auto shared = mImpl->mLatestVersions.extract(std::string(ViewOf(name)));
    if (!AddTemplate(copy.get()))
        return nullptr;

    if (version > copy->GetLatestVersion())
        mImpl->RaiseLatestVersion(ViewOf(name), *copy, shared ? &shared.mapped() : nullptr);
    return copy.release();
}

void TemplateManager::Impl::RaiseLatestVersion(std::string_view name, Template& added,
                                               SharedLatestVersion* shared)
{
    const int version = added.GetVersion();
    // Every other version holds the shared number, and none is later than `added`: it is raised for
    // all of them at once.
    if (shared && shared->StandsForAll() && shared->mHighest <= version)
    {
        *shared->mVersion = version;
        ImplOf(added).mSharedLatestVersion = shared->mVersion;
        ++shared->mMembers;
        shared->mHighest = version;
        mLatestVersions.emplace(std::string(name), std::move(*shared));
        return;
    }
    const auto family = VersionsOf(mTemplates, name, 1, INT_MAX);
    for (const auto& [number, other] : family)
        if (number <= version)
            other->SetLatestVersion(version);
    // When no version is later than `added`, all of them hold the same number from now on.
    if (family.empty() || family.back().first > version)
        return;
    SharedLatestVersion& joined = mLatestVersions[std::string(name)];
    joined.mVersion = std::make_shared<int>(version);
    joined.mMembers = static_cast<long>(family.size());
    joined.mHighest = version;
    for (const auto& [number, other] : family)
        ImplOf(*other).mSharedLatestVersion = joined.mVersion;
}

Template* TemplateManager::AddTemplateParent(const char* name, int version, Template* parent)
{
    Template* type = CreateTemplateVersion(name, version);
    if (!type)
        return nullptr;
    type->AddParent(parent);
    for (const auto& [number, later] :
         VersionsAfter(mImpl->mTemplates, ViewOf(name), version, type->GetLatestVersion()))
        later->AddParent(parent);
    return type;
}

Template* TemplateManager::AddTemplateProperty(const char* name, Property* property)
{
    if (!property)
        return nullptr;
    const int version = property->GetVersion();
    Template* type = CreateTemplateVersion(name, version);
    // A property that its own version refuses is listed nowhere, so that it stays wholly the caller's.
    if (!type || !type->AddProperty(property, -1))
        return type;
    for (const auto& [number, later] :
         VersionsAfter(mImpl->mTemplates, ViewOf(name), version, type->GetLatestVersion()))
    {
        // From a newer definition of the property on, that one is in force.
        const Property* current = later->GetProperty(property->GetName(), true);
        if (current && current->GetVersion() > version)
            break;
        later->AddProperty(property, -1);
    }
    return type;
}

Template* TemplateManager::RemoveTemplateProperty(const char* name, Property* property)
{
    if (!property)
        return nullptr;
    const int version = property->GetVersion();
    Template* type = CreateTemplateVersion(name, version);
    if (!type || !type->RemoveProperty(property))
        return type;
    for (const auto& [number, later] :
         VersionsAfter(mImpl->mTemplates, ViewOf(name), version, type->GetLatestVersion()))
    {
        const Property* current = later->GetProperty(property->GetName(), true);
        if (!current || current->GetVersion() > version)
            break;
        // A version that holds another property of that name keeps it.
        if (current == property)
            later->RemoveProperty(property);
    }
    return type;
}

Property* TemplateManager::GetProperty(const char* path)
{
    const std::string_view text = ViewOf(path);
    Template* type = nullptr;
    std::size_t dot = std::string_view::npos;

    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos)
    {
        dot = text.find('.', hash + 1);
        if (dot == std::string_view::npos)
            return nullptr;
        const std::string name(text.substr(0, hash));
        type = GetTemplateVersion(name.c_str(), LeadingNumber(text.substr(hash + 1, dot - hash - 1)));
    }
    else
    {
        dot = text.find('.');
        if (dot == std::string_view::npos)
            return nullptr;
        type = GetTemplate(std::string(text.substr(0, dot)).c_str());
    }
    return type ? type->GetProperty(std::string(text.substr(dot + 1)).c_str(), true) : nullptr;
}

} // namespace QuorAssets2009
