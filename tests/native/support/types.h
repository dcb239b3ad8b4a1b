#pragma once

// What generated headers need from their surroundings: the library's namespace, the alignment macros,
// the built-in type names, and, for the context style, a small evaluation runtime in which a context
// stands for the start of the image block that holds a record.

#include <QuorAssets/QuorAssets.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ReferenceValue.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <cstdint>

#define QUOR_ASSETS_NS QuorAssets2009
#define QUOR_ASSETS_ALIGNED(n) __attribute__((aligned(n)))
#define QUOR_ASSETS_ALIGNED_CLASS(n) class alignas(n)

namespace QUOR_ASSETS_NS
{
typedef bool BOOL;
typedef signed char INT8;
typedef unsigned char UINT8;
typedef short INT16;
typedef unsigned short UINT16;
typedef int INT32;
typedef unsigned int UINT32;
typedef std::int64_t INT64;
typedef std::uint64_t UINT64;
typedef float FLOAT;
typedef double DOUBLE;
/// An image holds a string, and VOID, which is text too, as the offset of its characters.
typedef UINT32 STRING;
typedef UINT32 VOID;
} // namespace QUOR_ASSETS_NS

using QUOR_ASSETS_NS::BOOL;
using QUOR_ASSETS_NS::DOUBLE;
using QUOR_ASSETS_NS::FLOAT;
using QUOR_ASSETS_NS::INT16;
using QUOR_ASSETS_NS::INT32;
using QUOR_ASSETS_NS::INT64;
using QUOR_ASSETS_NS::INT8;
using QUOR_ASSETS_NS::STRING;
using QUOR_ASSETS_NS::UINT16;
using QUOR_ASSETS_NS::UINT32;
using QUOR_ASSETS_NS::UINT64;
using QUOR_ASSETS_NS::UINT8;
using QUOR_ASSETS_NS::VOID;

namespace kelvo::shared
{

struct EvaluationContext
{
    char* mBlock;
};

/// The address that `offset` names in the context's block; null for 0.
inline char* GetOffset(EvaluationContext& context, QUOR_ASSETS_NS::UINT32 offset)
{
    return offset ? context.mBlock + offset : nullptr;
}

inline const char* GetOffset(const EvaluationContext& context, QUOR_ASSETS_NS::UINT32 offset)
{
    return offset ? context.mBlock + offset : nullptr;
}

/// The offset of `address` in the context's block; 0 for null.
template <class T>
QUOR_ASSETS_NS::UINT32 SetOffset(EvaluationContext& context, T* address)
{
    return address ? QUOR_ASSETS_NS::UINT32(reinterpret_cast<char*>(address) - context.mBlock) : 0;
}

} // namespace kelvo::shared
