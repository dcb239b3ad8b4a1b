#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace QuorAssets2009
{

/// The size of each stack that `RunOnFreshStack` makes: room for the deepest run of nested reads that
/// the loaders put on one stack, with a wide margin.
inline constexpr std::size_t kFreshStackSize = std::size_t(16) << 20;

/// Runs `work` to its end on a stack of its own of `kFreshStackSize` bytes, with a guard page below it,
/// and returns its result. It runs on the calling thread, which only switches stacks: thread-local state,
/// the thread's identity and the order of calls stay as they are. An exception that `work` throws is
/// thrown again on the caller's stack. When no stack can be had, `work` runs on the caller's stack. The
/// thread keeps a few of the stacks that runs gave back for its next runs, and frees them when it ends.
bool RunOnFreshStack(const std::function<bool()>& work);

/// How many stacks `RunOnFreshStack` has had made for the calling thread so far.
std::size_t FreshStacksMade();

/// How many levels down into nested values a thread goes on one stack. The levels of every walk count
/// alike, since they share the stack; a level of the deepest walk takes a few kilobytes at most.
inline constexpr std::size_t kLevelsPerStack = 256;

/// The levels that walks of values have gone down on the calling thread. Counted at every level of
/// every walk, so where the platform allows, the count lies in the thread's own static block, reached
/// without a call.
struct ValueLevels
{
#if defined(__ELF__)
    [[gnu::tls_model("initial-exec")]]
#endif
    static inline thread_local std::size_t tDown = 0;
};

/// Runs `step`, the part of a walk that goes one level down into the values that a value holds, and
/// returns its result. Walks of values recurse once per level, and values nest as deep as their types
/// do, which no bound limits: every `kLevelsPerStack` levels, the next runs on a fresh stack, so a walk
/// reaches the bottom of any value on the calling thread, in its order, as if there were one stack.
/// Every step of a walk that can recur must go through here, or its levels are not counted.
template <class Step>
decltype(auto) OneLevelDown(Step&& step)
{
    struct Down
    {
        Down() { ++ValueLevels::tDown; }
        Down(const Down&) = delete;
        Down& operator=(const Down&) = delete;
        ~Down() { --ValueLevels::tDown; }
    };
    const Down down;
    if (ValueLevels::tDown % kLevelsPerStack != 0)
        return std::forward<Step>(step)();
    using Result = decltype(std::forward<Step>(step)());
    if constexpr (std::is_void_v<Result>)
        RunOnFreshStack([&step] {
            std::forward<Step>(step)();
            return true;
        });
    else
    {
        std::optional<Result> result;
        RunOnFreshStack([&step, &result] {
            result.emplace(std::forward<Step>(step)());
            return true;
        });
        return Result(std::move(*result));
    }
}

} // namespace QuorAssets2009
