// Does one piece of the benchmarks' work once, for a profiler: `quor_assets_profile assets` loads and
// destroys the 50,000 items, `quor_assets_profile templates` the 4,000 templates. The work is done inside
// `ProfiledWork`, so that a profiler can count that function alone (callgrind's `--toggle-collect`), and
// the program prints how many heap bytes and blocks a loaded item holds and how many blocks the work
// allocates (counted by the replaced global allocation functions).

#include "Allocations.h"
#include "Inputs.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace QuorAssets2009::Bench
{
namespace
{

constexpr std::size_t kAssets = 50000;
constexpr std::size_t kTemplates = 4000;

struct Registry
{
    ErrorManager mErrors;
    std::unique_ptr<TemplateManager> mManager = std::make_unique<TemplateManager>();

    Registry()
    {
        mErrors.SetVerbose(false);
        mManager->SetErrorManager(&mErrors);
        mManager->GetAssetManager()->SetErrorManager(&mErrors);
    }
};

/// A registry that knows the item templates when `assets` is set.
std::unique_ptr<Registry> NewRegistry(const std::string& templates, bool assets)
{
    auto registry = std::make_unique<Registry>();
    if (assets && !registry->mManager->LoadTemplateFile(templates.c_str()))
        throw std::runtime_error("the item templates do not load");
    return registry;
}

/// What one item costs.
struct Cost
{
    double mHeapBytes;   ///< In use once the load is over.
    double mBlocks;      ///< Held once the load is over.
    double mAllocations; ///< Made while loading and destroying.
};

/// Loads `file`, assets or templates, of `count` items into `registry` and destroys the registry: the
/// work profiled.
[[gnu::noinline]] Cost ProfiledWork(std::unique_ptr<Registry>& registry, const std::string& file, bool assets,
                                    std::size_t count)
{
    const long long heap = HeapInUse();
    const long long blocks = LiveBlocks();
    const long long allocations = BlocksAllocated();
    const bool loaded = assets ? registry->mManager->GetAssetManager()->LoadFile(file.c_str())
                               : registry->mManager->LoadTemplateFile(file.c_str());
    if (!loaded || registry->mErrors.GetErrorItemCount(0xFFFF) != 0)
        throw std::runtime_error(file + " does not load cleanly");
    const double n = static_cast<double>(count);
    Cost cost{static_cast<double>(HeapInUse() - heap) / n, static_cast<double>(LiveBlocks() - blocks) / n, 0};
    registry.reset();
    cost.mAllocations = static_cast<double>(BlocksAllocated() - allocations) / n;
    return cost;
}

int Run(const std::string& what)
{
    const bool assets = what == "assets";
    if (!assets && what != "templates")
    {
        std::fprintf(stderr, "usage: quor_assets_profile assets|templates\n");
        return 2;
    }
    const Scratch scratch;
    const std::string templates = scratch.Write("items.template", ItemTemplates());
    const std::size_t count = assets ? kAssets : kTemplates;
    const std::string file = assets ? scratch.Write("items.asset", ItemAssets(count))
                                    : scratch.Write("many.template", ManyTemplates(count));
    std::unique_ptr<Registry> registry = NewRegistry(templates, assets);
    const Cost cost = ProfiledWork(registry, file, assets, count);
    const char* item = assets ? "asset" : "template";
    std::printf("%zu %ss loaded and destroyed\n", count, item);
    std::printf("heap bytes in use per %s: %.0f\n", item, cost.mHeapBytes);
    std::printf("blocks held per %s: %.1f\n", item, cost.mBlocks);
    std::printf("blocks allocated per %s: %.1f\n", item, cost.mAllocations);
    return 0;
}

} // namespace
} // namespace QuorAssets2009::Bench

int main(int argc, char** argv)
{
    try
    {
        return QuorAssets2009::Bench::Run(argc == 2 ? argv[1] : "");
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "profile: %s\n", error.what());
        return 1;
    }
}
