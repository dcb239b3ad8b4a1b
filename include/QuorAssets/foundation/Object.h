#pragma once

#include <QuorAssets/Export.h>

#include <cstddef>

namespace QuorAssets2009
{

/// The root of the library's concrete classes. Their memory comes from the library's heap, whichever
/// module calls `new` or `delete`.
class QUOR_ASSETS_API Object
{
public:
    virtual ~Object() = 0;

    static void* operator new(std::size_t size);
    static void* operator new[](std::size_t size);
    static void operator delete(void* memory) noexcept;
    static void operator delete[](void* memory) noexcept;

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

inline Object::~Object() = default;

} // namespace QuorAssets2009
