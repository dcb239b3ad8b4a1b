#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer) ||                       \
    __has_feature(thread_sanitizer)
#define QUOR_ASSETS_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUOR_ASSETS_TEST_SANITIZED 1
#endif

#if defined(QUOR_ASSETS_TEST_SANITIZED)
#include <sanitizer/common_interface_defs.h>
#endif
#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace QuorAssets2009::Testing
{

namespace SeedsDetail
{

/// The seed being run, 0 when none is.
inline std::atomic<std::uint32_t> gRunning{0};

/// Writes "QUOR_ASSETS_SEED=n" to the standard error, with nothing that a signal handler may not call.
inline void SayRunningSeed()
{
    const std::uint32_t seed = gRunning.load();
    if (seed == 0)
        return;
    char text[40] = "\nQUOR_ASSETS_SEED=";
    std::size_t end = 18;
    char digits[12];
    std::size_t count = 0;
    for (std::uint32_t rest = seed; rest != 0 || count == 0; rest /= 10)
        digits[count++] = static_cast<char>('0' + rest % 10);
    while (count != 0)
        text[end++] = digits[--count];
    text[end++] = '\n';
#if defined(_WIN32)
    std::fputs(text, stderr);
#else
    [[maybe_unused]] const auto written = ::write(2, text, end);
#endif
}

#if !defined(QUOR_ASSETS_TEST_SANITIZED)
extern "C" inline void SayRunningSeedAndDie(int signal)
{
    SayRunningSeed();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

/// Makes a crash while a seed runs print that seed: through the sanitizers' report when they are built
/// in, since they handle the faults themselves, and else through the fault's signal.
inline void SayTheSeedOnACrash()
{
    static const bool installed = [] {
#if defined(QUOR_ASSETS_TEST_SANITIZED)
        __sanitizer_set_death_callback(SayRunningSeed);
#else
        for (const int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL})
            std::signal(signal, SayRunningSeedAndDie);
#endif
        return true;
    }();
    (void)installed;
}

} // namespace SeedsDetail

/// The seeds of a run; the seed being read is the one that a crash prints.
class Seeds
{
public:
    class Iterator
    {
    public:
        explicit Iterator(std::vector<std::uint32_t>::const_iterator at) : mAt(at) {}
        std::uint32_t operator*() const
        {
            SeedsDetail::gRunning = *mAt;
            return *mAt;
        }
        Iterator& operator++()
        {
            ++mAt;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return mAt != other.mAt; }

    private:
        std::vector<std::uint32_t>::const_iterator mAt;
    };

    explicit Seeds(std::vector<std::uint32_t> seeds) : mSeeds(std::move(seeds))
    {
        SeedsDetail::SayTheSeedOnACrash();
    }
    Seeds(const Seeds&) = delete;
    Seeds& operator=(const Seeds&) = delete;
    ~Seeds() { SeedsDetail::gRunning = 0; }

    Iterator begin() const { return Iterator(mSeeds.begin()); }
    Iterator end() const { return Iterator(mSeeds.end()); }

private:
    std::vector<std::uint32_t> mSeeds;
};

/// The seeds that a test of generated cases runs: the one seed that the environment variable
/// QUOR_ASSETS_SEED names, so that a failing seed can be run alone; else 1 to QUOR_ASSETS_SEEDS, for a
/// longer search; else 1 to `usual`. A crash while one of them runs prints "QUOR_ASSETS_SEED=n".
inline Seeds SeedsToRun(std::uint32_t usual)
{
    if (const char* one = std::getenv("QUOR_ASSETS_SEED"))
        return Seeds({static_cast<std::uint32_t>(std::stoul(one))});
    const char* count = std::getenv("QUOR_ASSETS_SEEDS");
    const std::uint32_t last = count ? static_cast<std::uint32_t>(std::stoul(count)) : usual;
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t seed = 1; seed <= last; ++seed)
        seeds.push_back(seed);
    return Seeds(std::move(seeds));
}

} // namespace QuorAssets2009::Testing
