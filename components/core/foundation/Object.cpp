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
    ::operator delete(memory);
}

void Object::operator delete[](void* memory) noexcept
{
    ::operator delete[](memory);
}

} // namespace QuorAssets2009
