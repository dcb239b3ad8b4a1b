#pragma once

#include <QuorAssets/model/values/AttributeInstance.h>

namespace QuorAssets2009
{

/// Gives `slot` a new value of `type`, made in the slot's own storage, and returns it, when `type` makes
/// a bool, a number or a text of the library's own classes; the value held before is deleted. Otherwise
/// changes nothing and returns null. So a reader fills a record's scalar members without a block each.
IValue* RenewHeldValue(AttributeInstance& slot, const Type& type);

/// Gives `slot` a copy of `value`, in the slot's own storage when it fits there; the value held before
/// is deleted. `value` must not be part of it.
void SetCopyOfValue(AttributeInstance& slot, const IValue& value);

/// The value that `slot` holds, without making one for an empty slot of the library's own class: a walk
/// that only reads the model leaves it as it found it. A slot of another class is asked for its value.
const IValue* ValueHeldBy(const IAttributeInstance& slot);

} // namespace QuorAssets2009
