#pragma once

#include <vector>

/// \file
/// The later versions of a template, which the template reader lists the properties of a file in.

namespace QuorAssets2009
{

class Property;
class Template;
class TemplateManager;

/// The registered versions of `type`'s template numbered from `low` to `high`, in ascending order. The
/// cost depends on the number of versions, not on their numbers.
std::vector<Template*> RegisteredVersions(const TemplateManager& manager, const Template& type, int low,
                                          int high);

/// The registered versions of `type`'s template that are later than `type` and no later than its latest,
/// in ascending order. The cost depends on the number of versions, not on their numbers.
std::vector<Template*> LaterVersions(const TemplateManager& manager, const Template& type);

/// Version `version` of `type`'s template when the registry holds it, otherwise `type`: what a view or
/// binding set that names a version is filed under.
Template* RegisteredVersion(const TemplateManager& manager, Template* type, int version);

/// Lists `property`, which `type` has just taken, also in the later versions of `type`, up to the first
/// that has a newer property of that name. Makes no version.
void ListInLaterVersions(const TemplateManager& manager, const Template& type, Property* property);

} // namespace QuorAssets2009
