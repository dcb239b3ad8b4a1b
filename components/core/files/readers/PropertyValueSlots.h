#pragma once

#include "files/readers/ElementNames.h"
#include "foundation/Messages.h"

#include <QuorAssets/model/types/Property.h>

#include <array>

/// \file
/// The three values of a property, as the attribute reader reads them and as they are settled after
/// the file when they wait for a type.

namespace QuorAssets2009
{

/// One of the three values of a property: the element or inline attribute that gives it, how the
/// property takes it, and what a value of another type is told.
struct ValueSlot
{
    const char* mTag;
    void (AttributeProperty::*mSet)(IValue*);
    IValue* (AttributeProperty::*mGet)() const;
    const Message& mMismatch;
};

/// In the order the inline attributes are read.
inline const std::array<ValueSlot, 3> kValueSlots{{
    {Tags::kDefaultValue, &AttributeProperty::SetDefaultValue, &AttributeProperty::GetDefaultValue,
     Messages::kDefaultValueMismatch},
    {Tags::kMaxValue, &AttributeProperty::SetMaxValue, &AttributeProperty::GetMaxValue,
     Messages::kMaxValueMismatch},
    {Tags::kMinValue, &AttributeProperty::SetMinValue, &AttributeProperty::GetMinValue,
     Messages::kMinValueMismatch},
}};

} // namespace QuorAssets2009
