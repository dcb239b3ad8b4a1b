#include "foundation/FreshStack.h"

#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOR_ASSETS_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QUOR_ASSETS_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

#include <exception>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

namespace
{

namespace context = boost::context;

/// The stacks that finished runs gave back on this thread, kept for the next few. A walk that steps
/// over the boundary of a stack once per element of a long array then costs a switch of stacks each
/// time, not a new mapping of memory.
class SpareStacks
{
public:
    SpareStacks() = default;
    SpareStacks(const SpareStacks&) = delete;
    SpareStacks& operator=(const SpareStacks&) = delete;
    ~SpareStacks()
    {
        for (context::stack_context& stack : mSpare)
            mMaker.deallocate(stack);
    }

    std::size_t Made() const { return mMade; }

    context::stack_context Take()
    {
        context::stack_context stack;
        if (mSpare.empty())
        {
            stack = mMaker.allocate();
            ++mMade;
        }
        else
        {
            stack = mSpare.back();
            mSpare.pop_back();
        }
        ForgetFrames(stack);
        return stack;
    }

    void Give(context::stack_context& stack) noexcept
    {
        if (mSpare.size() < kKept)
            try
            {
                mSpare.push_back(stack);
                return;
            }
            catch (const std::bad_alloc&)
            {
            }
        mMaker.deallocate(stack);
    }

private:
    /// The address sanitizer marks the frames of a stack as they come and go, and a run leaves its stack
    /// from inside its frames, which stay marked: a stack used again, or mapped where one was before,
    /// is first marked free of them.
    static void ForgetFrames([[maybe_unused]] const context::stack_context& stack)
    {
#if defined(__SANITIZE_ADDRESS__) || defined(QUOR_ASSETS_ADDRESS_SANITIZER)
        __asan_unpoison_memory_region(static_cast<char*>(stack.sp) - stack.size, stack.size);
#endif
    }

    /// Enough for a run that crosses one boundary again and again, and for a few nested in it; deeper
    /// runs give their stacks back to the system.
    static constexpr std::size_t kKept = 4;

    context::protected_fixedsize_stack mMaker{kFreshStackSize};
    std::vector<context::stack_context> mSpare;
    std::size_t mMade = 0;
};

thread_local SpareStacks tSpareStacks;

/// Hands out the calling thread's spare stacks, and makes new ones when there are none.
struct SpareStackAllocator
{
    context::stack_context allocate() { return tSpareStacks.Take(); }
    void deallocate(context::stack_context& stack) noexcept { tSpareStacks.Give(stack); }
};

} // namespace

std::size_t FreshStacksMade()
{
    return tSpareStacks.Made();
}

bool RunOnFreshStack(const std::function<bool()>& work)
{
    bool result = false;
    std::exception_ptr failure;
    context::fiber reader;
    try
    {
        reader = context::fiber(std::allocator_arg, SpareStackAllocator(), [&](context::fiber&& caller) {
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
