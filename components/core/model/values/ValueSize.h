#pragma once

#include "model/values/ValueBudget.h"

#include <cstddef>
#include <string_view>

namespace QuorAssets2009
{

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

} // namespace QuorAssets2009
