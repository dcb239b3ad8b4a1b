#include "foundation/FreshStack.h"

#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#include <exception>
#include <memory>
#include <new>
#include <utility>

namespace QuorAssets2009
{

bool RunOnFreshStack(const std::function<bool()>& work)
{
    namespace context = boost::context;
    bool result = false;
    std::exception_ptr failure;
    context::fiber reader;
    try
    {
        reader = context::fiber(std::allocator_arg, context::protected_fixedsize_stack(kFreshStackSize),
                                [&](context::fiber&& caller) {
                                    try
                                    {
                                        result = work();
                                    }
                                    catch (...)
                                    {
                                        failure = std::current_exception();
                                    }
                                    return std::move(caller);
                                });
    }
    catch (const std::bad_alloc&)
    {
        return work();
    }
    // The work runs to its end before the switch back: the fiber is then finished and frees its stack.
    reader = std::move(reader).resume();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

} // namespace QuorAssets2009
