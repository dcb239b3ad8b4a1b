#pragma once

// What the generated headers expect from the program that includes them: the namespace that holds the
// built-in type names, the two alignment macros, and the names themselves, which typedef lines use
// unqualified. The library does not come into it: code that reads images needs none of it.

#include <cstdint>

#define QUOR_ASSETS_NS QuorAssets2009
// The spelling of GCC and Clang.
#define QUOR_ASSETS_ALIGNED(n) __attribute__((aligned(n)))
#define QUOR_ASSETS_ALIGNED_CLASS(n) class alignas(n)

namespace QUOR_ASSETS_NS
{
typedef bool BOOL;
typedef signed char INT8;
typedef unsigned char UINT8;
typedef std::int16_t INT16;
typedef std::uint16_t UINT16;
typedef std::int32_t INT32;
typedef std::uint32_t UINT32;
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
