#pragma once

#include <cstdint>

/// \file
/// The ten numeric kinds. `INT8` holds a `signed char`, so that its values are signed whatever the
/// platform's plain `char` is; `INT64` and `UINT64` hold `std::int64_t` and `std::uint64_t`.

namespace QuorAssets2009
{

/// Calls `X(T)` once for the element type T of each numeric kind, in the order of the visitors' slots:
/// UINT64, INT64, UINT32, INT32, UINT16, INT16, UINT8, INT8, DOUBLE, FLOAT.
#define QUOR_ASSETS_FOR_EACH_NUMBER(X)                                                                       \
    X(std::uint64_t)                                                                                         \
    X(std::int64_t)                                                                                          \
    X(unsigned int)                                                                                          \
    X(int)                                                                                                   \
    X(unsigned short)                                                                                        \
    X(short)                                                                                                 \
    X(unsigned char)                                                                                         \
    X(signed char)                                                                                           \
    X(double)                                                                                                \
    X(float)

/// True for the ten element types.
template <class T>
inline constexpr bool kIsNumericElement = false;
#define QUOR_ASSETS_NUMERIC_ELEMENT(T)                                                                       \
    template <>                                                                                              \
    inline constexpr bool kIsNumericElement<T> = true;
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_NUMERIC_ELEMENT)
#undef QUOR_ASSETS_NUMERIC_ELEMENT

} // namespace QuorAssets2009
