#pragma once

#include "model/values/ValueBudget.h"

#include <cstddef>
#include <string_view>

namespace QuorAssets2009
{

class AttributeProperty;
class IValue;
class Template;
class TemplateManager;
class Type;

/// The elements of a new value of `type`, or more than `kMaxValueElements` when it would hold more: each
/// scalar, string, reference and dynamic array counts one, a fixed array its dimension times its content,
/// a record one and the sum of its members. A type that contains itself counts as too large. The walk
/// stops as soon as the limit is passed, so its cost is bounded whatever the type.
std::size_t CountElements(const Type& type);

/// Whether the type name `name` holds an array dimension of more than `kMaxValueElements`, one too large
/// for 64 bits included. No type is made for such a name: no value of it could be built.
bool HasOversizedDimension(std::string_view name);

/// The budget that a value read for `manager` counts against: that of the load which runs, or none (null)
/// when no load of `manager` runs.
ValueBudget* LoadBudgetOf(TemplateManager* manager);

/// The elements that `value` holds, counted as for a new value but with the elements that its dynamic
/// arrays hold; the walk stops once the count passes `limit`, and gives more than `limit` then.
std::size_t CountValueElements(const IValue& value, std::size_t limit);

/// Counts a copy of `value` that the registry makes during a load against the load's budget: false,
/// counting nothing, when the copy would pass it. True when no load runs.
bool ChargeCopy(TemplateManager& manager, const IValue& value);

/// Counts the default, maximum and minimum values of `property`, a new copy of another version's, as
/// `ChargeCopiedValues` does for each property of a copied version.
void ChargeCopiedProperty(TemplateManager& manager, AttributeProperty& property);

/// Counts the values of the properties of `copy`, a new copy of another version, against the budget of the
/// load that runs: a value that would pass it is dropped, and the name of its type is added to the registry's
/// list of refused copies, for the reader that made the copy to report.
void ChargeCopiedValues(TemplateManager& manager, Template& copy);

} // namespace QuorAssets2009
