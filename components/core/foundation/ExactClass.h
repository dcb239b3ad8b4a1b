#pragma once

#include <typeinfo>

namespace QuorAssets2009
{

/// Whether `object`'s class is exactly `T`. Each class has one `type_info` within the library, so its
/// address tells: comparing `type_info`s by value compares the classes' names text by text whenever they
/// differ. Should a class be met under a second address, the answer is a false "no", which callers take
/// for "not known": they use it to go a quicker way, never to refuse.
template <class T, class U>
bool IsExactly(const U& object)
{
    return &typeid(object) == &typeid(T);
}

} // namespace QuorAssets2009
