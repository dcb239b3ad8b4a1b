#pragma once

#include <vector>

/// \file
/// The versions that the template and attribute readers read and the versions of a template they reach.

namespace QuorAssets2009
{

class Property;
class Template;
class TemplateManager;
class XMLParser;

/// Reads the integer attribute `name` of the open element into `version`: 1 when it is absent or 0. A
/// text that is no whole number, or a negative one, is reported, and the element is to be refused: false,
/// and `version` is left as it was.
bool ReadVersion(const XMLParser& parser, const char* name, int& version);

/// The registered versions of `type`'s template that are later than `type` and no later than its latest,
/// in ascending order. The cost depends on the number of versions, not on their numbers.
std::vector<Template*> LaterVersions(const TemplateManager& manager, const Template& type);

/// Lists `property`, which `type` has just taken, also in the later versions of `type`, up to the first
/// that has a newer property of that name. Makes no version.
void ListInLaterVersions(const TemplateManager& manager, const Template& type, Property* property);

} // namespace QuorAssets2009
