#include <QuorAssets/foundation/PathElement.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>

namespace QuorAssets2009
{

// The two vectors of the interface are compiled here, whole, so that every module shares one of each.
template class Vector<String>;
template class Vector<PathElement>;

} // namespace QuorAssets2009
