#pragma once

#include <QuorAssets/files/writers/ValueXMLWriter.h>

namespace QuorAssets2009
{

class Type;

/// Tells `writer` the base of the enumeration whose items it writes next: an item whose value is of the
/// type that reading an item of that base without a "type" gives names no type. A file read inside a
/// package cycle may meet the item before the base's chain is defined, and a named type must be known
/// where it is named; the base waits for its definition. Null, the default, names every item's type.
void SetItemBase(ValueXMLWriter& writer, const Type* base);

} // namespace QuorAssets2009
