#include "foundation/NamedObjectImpl.h"

#include <QuorAssets/foundation/Object.h>

#include <new>

namespace QuorAssets2009
{

void* Object::operator new(std::size_t size)
{
    return ::operator new(size);
}

void* Object::operator new[](std::size_t size)
{
    return ::operator new[](size);
}

void Object::operator delete(void* memory) noexcept
{
    // An object made in one block with its data leaves the block to its links while it has some.
    if (!AnchoredImpl::IsKeptForLinks(memory))
        ::operator delete(memory);
}

void Object::operator delete[](void* memory) noexcept
{
    ::operator delete[](memory);
}

} // namespace QuorAssets2009
