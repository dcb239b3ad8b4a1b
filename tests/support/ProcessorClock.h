#pragma once

#include <chrono>
#include <ctime>

namespace QuorAssets2009::Testing
{

/// The processor time that this process has used, as a clock. Tests that bound a cost measure with it:
/// a busy machine stretches their wall-clock time, not this.
struct ProcessorClock
{
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ProcessorClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept
    {
        const std::chrono::duration<double> used(static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
        return time_point(std::chrono::duration_cast<duration>(used));
    }
};

} // namespace QuorAssets2009::Testing
