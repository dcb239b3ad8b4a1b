#pragma once

#include <cstddef>
#include <functional>

namespace QuorAssets2009
{

/// The size of each stack that `RunOnFreshStack` makes: room for the deepest run of nested reads that
/// the loaders put on one stack, with a wide margin.
inline constexpr std::size_t kFreshStackSize = std::size_t(16) << 20;

/// Runs `work` to its end on a new stack of `kFreshStackSize` bytes, with a guard page below it, and
/// returns its result; the stack is freed when it returns. It runs on the calling thread, which only
/// switches stacks: thread-local state, the thread's identity and the order of calls stay as they are.
/// An exception that `work` throws is thrown again on the caller's stack. When no stack can be had,
/// `work` runs on the caller's stack.
bool RunOnFreshStack(const std::function<bool()>& work);

} // namespace QuorAssets2009
