#include <QuorAssets/foundation/PathElement.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>

// The vectors of the interface, compiled whole. Except with MSVC, their declarations export them.
#if defined(_WIN32) && defined(_MSC_VER)
#define QUOR_ASSETS_VECTOR_DEFINITION_API QUOR_ASSETS_API
#else
#define QUOR_ASSETS_VECTOR_DEFINITION_API
#endif

namespace QuorAssets2009
{

template class QUOR_ASSETS_VECTOR_DEFINITION_API Vector<String>;
template class QUOR_ASSETS_VECTOR_DEFINITION_API Vector<PathElement>;

} // namespace QuorAssets2009
