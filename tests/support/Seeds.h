#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace QuorAssets2009::Testing
{

/// The seeds that a test of generated cases runs: the one seed that the environment variable
/// QUOR_ASSETS_SEED names, so that a failing seed can be run alone; else 1 to QUOR_ASSETS_SEEDS, for a
/// longer search; else 1 to `usual`.
inline std::vector<std::uint32_t> SeedsToRun(std::uint32_t usual)
{
    if (const char* one = std::getenv("QUOR_ASSETS_SEED"))
        return {static_cast<std::uint32_t>(std::stoul(one))};
    const char* count = std::getenv("QUOR_ASSETS_SEEDS");
    const std::uint32_t last = count ? static_cast<std::uint32_t>(std::stoul(count)) : usual;
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t seed = 1; seed <= last; ++seed)
        seeds.push_back(seed);
    return seeds;
}

} // namespace QuorAssets2009::Testing
