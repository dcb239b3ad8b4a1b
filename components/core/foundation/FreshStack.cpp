#include "foundation/FreshStack.h"

// Under AddressSanitizer the switches are announced to it, which only the ucontext form of the library
// does; the sanitizer would otherwise take the other stack for an overflow of this one.
#if defined(__SANITIZE_ADDRESS__)
#define QUOR_ASSETS_ANNOUNCE_STACKS
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOR_ASSETS_ANNOUNCE_STACKS
#endif
#endif
#if defined(QUOR_ASSETS_ANNOUNCE_STACKS) && !defined(BOOST_USE_ASAN)
#define BOOST_USE_ASAN
#define BOOST_USE_UCONTEXT
#endif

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
