// Times the library's main paths and prints each as a ratio to a bare Expat pass over the same XML, or,
// for the scaling rows, as the time of ten times the work over the time of the work. Times are CPU times.

#include "Allocations.h"
#include "Inputs.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/IValue.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>
#include <QuorAssets/native/images/ValueBinaryReader.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>
#include <QuorAssets/xml/IXMLListener.h>
#include <QuorAssets/xml/XMLParser.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <expat.h>
#include <functional>
#include <limits>
#include <malloc.h>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace QuorAssets2009::Bench
{
namespace
{

constexpr std::size_t kAssets = 50000;
constexpr std::size_t kTemplates = 4000;
constexpr std::size_t kFiles = 2000;
constexpr std::size_t kPackageFiles = 100000;
constexpr std::size_t kElements = 100000;
constexpr std::size_t kChain = 10000;
constexpr std::size_t kReferences = 50000;

/// The generated inputs, written once before any benchmark runs.
struct Inputs
{
    Scratch mScratch;
    std::string mItemTemplates = mScratch.Write("items.template", ItemTemplates());
    std::map<std::size_t, std::string> mItems, mTemplates, mArrays, mNodes, mFiles, mPackages;
    /// Chains of templates through members, arrays and parents.
    std::map<std::size_t, std::string> mMemberChains, mArrayChains, mParentChains;
    /// Chains of aliases, each named before the one it stands for; chains of aliases and enumerations as a
    /// saved file has them.
    std::map<std::size_t, std::string> mAliasChains, mSavedChains;
    /// One template naming its members' types ahead.
    std::map<std::size_t, std::string> mNamedAhead;
    /// An asset search path whose root package holds one asset file.
    std::string mAssetFile = mScratch.Write(
        "assets/root.asset",
        "<?xml version='1.0'?>\n<assets><asset name='top' type='INT32' value='1'/></assets>\n");
    /// Lines of parents with one member, at the first.
    std::map<std::size_t, std::string> mParentLines, mTwoParentLines, mOverrideLines;

    Inputs()
    {
        for (std::size_t count : {kAssets, kAssets / 10})
            mItems[count] = mScratch.Write("items" + std::to_string(count) + ".asset", ItemAssets(count));
        for (std::size_t count : {kTemplates, kTemplates / 10})
            mTemplates[count] =
                mScratch.Write("many" + std::to_string(count) + ".template", ManyTemplates(count));
        for (std::size_t count : {kElements, kElements / 10})
            mArrays[count] = mScratch.Write("array" + std::to_string(count) + ".asset", ArrayAsset(count));
        for (std::size_t count : {kReferences, kReferences / 10})
            mNodes[count] = mScratch.Write("nodes" + std::to_string(count) + ".asset", NodeAssets(count));
        for (std::size_t count : {kChain, kChain / 10})
        {
            const std::string size = std::to_string(count);
            mMemberChains[count] =
                mScratch.Write("members" + size + ".template", ChainOfTemplates(count, false, false));
            mArrayChains[count] =
                mScratch.Write("arrays" + size + ".template", ChainOfTemplates(count, true, false));
            mParentChains[count] =
                mScratch.Write("parents" + size + ".template", ChainOfTemplates(count, false, true));
            mAliasChains[count] = mScratch.Write("aliases" + size + ".template", AliasesNamedAhead(count));
            mParentLines[count] = mScratch.Write("line" + size + ".template", LineOfParents(count));
            mTwoParentLines[count] = mScratch.Write("two" + size + ".template", LineOfTwoParents(count));
            mOverrideLines[count] = mScratch.Write("overrides" + size + ".template", LineOfOverrides(count));
            mSavedChains[count] =
                mScratch.Write("saved" + size + ".template", AliasesAndEnumerationsAsSaved(count));
            mNamedAhead[count] =
                mScratch.Write("ahead" + size + ".template", TemplateNamingTypesAhead(count));
        }
        for (std::size_t count : {kFiles, kFiles / 10})
        {
            mFiles[count] = mScratch.Path("files" + std::to_string(count));
            NetworkOfFiles(mScratch, "files" + std::to_string(count), count);
        }
        for (std::size_t count : {kPackageFiles, kPackageFiles / 10})
        {
            mPackages[count] = mScratch.Path("package" + std::to_string(count));
            PackageOfFiles(mScratch, "package" + std::to_string(count), count);
        }
    }
};

Inputs* gInputs = nullptr;

/// Fails with the first messages when `errors` holds any: an input that does not load cleanly would time
/// the reporting of faults.
void ExpectClean(ErrorManager& errors, const std::string& what)
{
    const std::size_t count = errors.GetErrorItemCount(0xFFFF);
    if (count == 0)
        return;
    std::string text = what + ": " + std::to_string(count) + " messages, the first: ";
    text += errors.GetErrorItemAt(0)->GetErrorMessage();
    throw std::runtime_error(text);
}

/// A registry that keeps its messages to itself, for the registry and its asset manager.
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

    /// A registry that knows "Item" and "Node".
    static std::unique_ptr<Registry> WithItems()
    {
        auto registry = std::make_unique<Registry>();
        if (!registry->mManager->LoadTemplateFile(gInputs->mItemTemplates.c_str()))
            throw std::runtime_error("the item templates do not load");
        return registry;
    }

    AssetManager& Assets() { return *mManager->GetAssetManager(); }

    /// The values of all assets held, in name order.
    std::vector<IValue*> Values()
    {
        Vector<String> names;
        Assets().GetAssets(names);
        std::vector<IValue*> values;
        for (const String& name : names)
            values.push_back(Assets().GetAsset(name.Data())->GetValue());
        return values;
    }
};

std::size_t ExpatPass(const std::string& file)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    std::size_t count = 0;
    XML_SetUserData(parser, &count);
    XML_SetStartElementHandler(
        parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<std::size_t*>(data); });
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        throw std::runtime_error("cannot read " + file);
    bool done = false;
    while (!done)
    {
        constexpr int kBlock = 1 << 16;
        void* buffer = XML_GetBuffer(parser, kBlock);
        const std::size_t read = std::fread(buffer, 1, kBlock, in);
        done = read == 0;
        if (XML_ParseBuffer(parser, static_cast<int>(read), done) == XML_STATUS_ERROR)
            throw std::runtime_error("Expat rejects " + file);
    }
    std::fclose(in);
    XML_ParserFree(parser);
    return count;
}

class CountingListener : public IXMLListener
{
public:
    bool OnBeginElement(const char*) override { return ++mCount, true; }
    bool OnEndElement(const char*) override { return true; }
    bool OnComment(const char*) override { return true; }
    bool OnText(const char*) override { return true; }
    std::size_t mCount = 0;
};

std::size_t XMLParserPass(const std::string& file)
{
    ErrorManager errors;
    errors.SetVerbose(false);
    XMLParser parser(&errors);
    CountingListener listener;
    parser.SetXMLListener(&listener);
    if (!parser.Parse(file.c_str()))
        throw std::runtime_error("XMLParser rejects " + file);
    return listener.mCount;
}

void Expat(benchmark::State& state, const std::string& file)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpatPass(file));
}

void Parse(benchmark::State& state, const std::string& file)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(XMLParserPass(file));
}

/// Loads an asset file into a registry that knows its templates, and destroys the registry.
void LoadAssets(benchmark::State& state, const std::string& file)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<Registry> registry = Registry::WithItems();
        state.ResumeTiming();
        if (!registry->Assets().LoadFile(file.c_str()))
            state.SkipWithError("the assets do not load");
        registry.reset();
    }
}

void LoadTemplates(benchmark::State& state, const std::string& file)
{
    for (auto _ : state)
    {
        Registry registry;
        if (!registry.mManager->LoadTemplateFile(file.c_str()))
            state.SkipWithError("the templates do not load");
    }
}

/// Loads a chain of templates and asks its last about its layout, its line of parents and whether it is
/// binary compatible with the one before, as a header generator and a writer of images do; with
/// `value`, makes a value of it too. (A record of the last of a chain of parents has a member per
/// template, so all the chain's records together grow with the square of its length.)
void LoadChain(benchmark::State& state, const std::string& file, std::size_t count, bool value)
{
    for (auto _ : state)
    {
        Registry registry;
        if (!registry.mManager->LoadTemplateFile(file.c_str()))
            state.SkipWithError("the chain does not load");
        const Template* last =
            registry.mManager->GetTemplate(("chain.C" + std::to_string(count - 1)).c_str());
        const Template* before =
            registry.mManager->GetTemplate(("chain.C" + std::to_string(count - 2)).c_str());
        if (!last || !before)
            state.SkipWithError("the chain is not whole");
        benchmark::DoNotOptimize(last->GetAlignment() + last->GetValueSize());
        benchmark::DoNotOptimize(last->IsBinaryCompatible(before) || last->IsDescendantOf(before));
        if (value)
        {
            const std::unique_ptr<IValue> record(last->NewValue());
            benchmark::DoNotOptimize(record.get());
        }
    }
}

/// Loads a chain of aliases named before their bases and asks the template at its top for its layout.
void LoadAliasChain(benchmark::State& state, const std::string& file)
{
    for (auto _ : state)
    {
        Registry registry;
        if (!registry.mManager->LoadTemplateFile(file.c_str()))
            state.SkipWithError("the chain does not load");
        const Template* top = registry.mManager->GetTemplate("chain.T");
        if (!top || top->GetValueSize() != 8 || top->GetAlignment() != 8)
            state.SkipWithError("the chain is not whole");
    }
}

/// Loads a chain of aliases and enumerations as a saved file has it and asks its top for its size.
void LoadSavedChain(benchmark::State& state, const std::string& file, std::size_t count)
{
    for (auto _ : state)
    {
        Registry registry;
        if (!registry.mManager->LoadTemplateFile(file.c_str()))
            state.SkipWithError("the chain does not load");
        const std::string top = "chain.K" + std::to_string(count - 1);
        const Type* type = registry.mManager->GetEnumeration(top.c_str());
        if (!type)
            type = registry.mManager->GetType(top.c_str());
        if (!type || type->GetValueSize() != 4 || !type->IsA(registry.mManager->GetType("chain.K0")))
            state.SkipWithError("the chain is not whole");
    }
}

/// Loads one template whose members' types its file defines after it, and asks it for its size.
void LoadNamedAhead(benchmark::State& state, const std::string& file, std::size_t count)
{
    for (auto _ : state)
    {
        Registry registry;
        if (!registry.mManager->LoadTemplateFile(file.c_str()))
            state.SkipWithError("the template does not load");
        const Template* holder = registry.mManager->GetTemplate("Holder");
        if (!holder || holder->GetPropertyCount() != count || holder->GetValueSize() != 4 * count)
            state.SkipWithError("the template is not whole");
    }
}

/// Follows a path of `count` elements that names no asset, below an asset search path that holds an
/// asset file in the package of its first element only.
void FollowPathToNothing(benchmark::State& state, const std::string& folder, std::size_t count)
{
    Registry registry;
    AssetManager& assets = *registry.mManager->GetAssetManager();
    assets.AddSearchPath(folder.c_str());
    std::string text = "nothing";
    for (std::size_t i = 1; i < count; ++i)
        text += ".inner";
    const PropertyPath path(text.c_str());
    for (auto _ : state)
        if (assets.ResolveValue(path))
            state.SkipWithError("the path names something");
}

/// Loads the package of a network of files from its search path.
void LoadFiles(benchmark::State& state, const std::string& folder)
{
    for (auto _ : state)
    {
        Registry registry;
        registry.mManager->AddSearchPath(folder.c_str(), false);
        if (!registry.mManager->LoadPackage("net"))
            state.SkipWithError("the files do not load");
    }
}

/// Loads a package of files that use nothing from its search path.
void LoadPackageFiles(benchmark::State& state, const std::string& folder)
{
    for (auto _ : state)
    {
        Registry registry;
        registry.mManager->AddSearchPath(folder.c_str(), false);
        if (!registry.mManager->LoadPackage("flat"))
            state.SkipWithError("the package does not load");
    }
}

/// A registry that has loaded `file`, a template or asset file, kept for the rest of the run: Google
/// Benchmark calls a benchmark several times, and the setup is not what is timed.
Registry& Loaded(const std::string& file)
{
    static std::map<std::string, std::unique_ptr<Registry>> loaded;
    std::unique_ptr<Registry>& registry = loaded[file];
    if (!registry)
    {
        registry = Registry::WithItems();
        if (file.ends_with(".asset"))
            registry->Assets().LoadFile(file.c_str());
        else
            registry->mManager->LoadTemplateFile(file.c_str());
    }
    return *registry;
}

/// The assets of the largest item file, loaded once and kept for the image benchmarks.
struct LoadedItems
{
    std::unique_ptr<Registry> mRegistry = Registry::WithItems();
    std::vector<IValue*> mValues;

    LoadedItems()
    {
        mRegistry->Assets().LoadFile(gInputs->mItems.at(kAssets).c_str());
        mValues = mRegistry->Values();
    }

    static LoadedItems& Get()
    {
        static LoadedItems items;
        return items;
    }
};

void WriteImages(benchmark::State& state)
{
    LoadedItems& items = LoadedItems::Get();
    ValueBinaryWriter writer;
    for (auto _ : state)
    {
        writer.Reset();
        for (IValue* value : items.mValues)
            writer.Write(value, 0);
        benchmark::DoNotOptimize(writer.GetBytesWritten());
    }
}

void ReadImages(benchmark::State& state)
{
    LoadedItems& items = LoadedItems::Get();
    // One image per asset, each at a multiple of 64 bytes in one buffer, as the writer aligns its own.
    constexpr std::size_t kAlignment = 64;
    std::vector<std::size_t> offsets;
    std::vector<char> images;
    ValueBinaryWriter writer;
    for (IValue* value : items.mValues)
    {
        writer.Reset();
        writer.Write(value, 0);
        const std::size_t start = (images.size() + kAlignment - 1) / kAlignment * kAlignment;
        offsets.push_back(start);
        images.resize(start + writer.GetBytesWritten());
        std::memcpy(images.data() + start, writer.GetBinaryStream(), writer.GetBytesWritten());
    }
    std::unique_ptr<char, void (*)(void*)> buffer(
        static_cast<char*>(
            std::aligned_alloc(kAlignment, images.size() / kAlignment * kAlignment + kAlignment)),
        std::free);
    std::memcpy(buffer.get(), images.data(), images.size());

    ValueBinaryReader reader;
    for (auto _ : state)
        for (std::size_t i = 0; i < items.mValues.size(); ++i)
            if (!reader.Read(items.mValues[i], buffer.get() + offsets[i], nullptr))
                state.SkipWithError("an image does not read back");
}

void LoadArray(benchmark::State& state, const std::string& file)
{
    for (auto _ : state)
    {
        Registry registry;
        if (!registry.Assets().LoadFile(file.c_str()))
            state.SkipWithError("the array does not load");
    }
}

/// Resolves the reference of every node once.
void ResolveReferences(benchmark::State& state, const std::string& file)
{
    std::vector<IReferenceValue*> references;
    for (IValue* value : Loaded(file).Values())
        references.push_back(dynamic_cast<IReferenceValue*>(
            dynamic_cast<IInstance*>(value)->GetAttributeInstance("next")->GetValue()));
    for (auto _ : state)
        for (IReferenceValue* reference : references)
            benchmark::DoNotOptimize(reference->GetValue());
}

/// Saves a loaded template file to another name.
void SaveTemplates(benchmark::State& state, const std::string& file)
{
    Registry& registry = Loaded(file);
    const std::string target = file + ".saved";
    for (auto _ : state)
        if (!registry.mManager->SaveTemplateFile(file.c_str(), target.c_str()))
            state.SkipWithError("the templates are not saved");
}

void WriteHeader(benchmark::State& state, const std::string& file)
{
    Registry& registry = Loaded(file);
    for (auto _ : state)
    {
        std::ostringstream out;
        TypesCPPWriter writer(registry.mManager.get());
        if (!writer.Write(file.c_str(), &out, ""))
            state.SkipWithError("no header is written");
        benchmark::DoNotOptimize(out.tellp());
    }
}

/// Checks once that every input loads without a message and gives what the benchmarks expect, so that
/// no benchmark times a failure.
void CheckInputs()
{
    for (const auto& [count, file] : gInputs->mItems)
    {
        if (ExpatPass(file) != XMLParserPass(file))
            throw std::runtime_error("Expat and XMLParser count different elements in " + file);
        std::unique_ptr<Registry> registry = Registry::WithItems();
        registry->Assets().LoadFile(file.c_str());
        ExpectClean(registry->mErrors, file);
        if (registry->Values().size() != count)
            throw std::runtime_error("not every item loads from " + file);
    }
    for (const auto& [count, file] : gInputs->mTemplates)
    {
        Registry registry;
        registry.mManager->LoadTemplateFile(file.c_str());
        ExpectClean(registry.mErrors, file);
        Vector<Type*> types;
        if (registry.mManager->GetTypesByFileName(file.c_str(), &types, false) < count)
            throw std::runtime_error("not every template loads from " + file);
    }
    for (const auto& [count, folder] : gInputs->mFiles)
    {
        Registry registry;
        registry.mManager->AddSearchPath(folder.c_str(), false);
        registry.mManager->LoadPackage("net");
        ExpectClean(registry.mErrors, folder);
        if (!registry.mManager->GetTemplate(("net.T" + std::to_string(count - 1)).c_str()))
            throw std::runtime_error("not every file loads from " + folder);
    }
    for (const auto& [count, folder] : gInputs->mPackages)
    {
        Registry registry;
        registry.mManager->AddSearchPath(folder.c_str(), false);
        if (!registry.mManager->LoadPackage("flat"))
            throw std::runtime_error("the package of " + folder + " does not load");
        ExpectClean(registry.mErrors, folder);
        if (!registry.mManager->GetTemplate(("flat.F" + std::to_string(count - 1)).c_str()))
            throw std::runtime_error("not every file loads from " + folder);
    }
    for (const auto& [count, file] : gInputs->mArrays)
    {
        Registry registry;
        registry.Assets().LoadFile(file.c_str());
        ExpectClean(registry.mErrors, file);
        const auto* array = dynamic_cast<IArrayValue*>(registry.Assets().GetAsset("big")->GetValue());
        if (!array || array->GetDimension() != count)
            throw std::runtime_error("the array of " + file + " is not whole");
    }
    for (const auto& [count, file] : gInputs->mNodes)
    {
        std::unique_ptr<Registry> registry = Registry::WithItems();
        registry->Assets().LoadFile(file.c_str());
        ExpectClean(registry->mErrors, file);
        const auto* node = dynamic_cast<IInstance*>(registry->Assets().GetAsset("node0")->GetValue());
        const auto* next = dynamic_cast<IReferenceValue*>(node->GetAttributeInstance("next")->GetValue());
        if (!next || !next->GetValue())
            throw std::runtime_error("the references of " + file + " do not resolve");
    }
}

/// What one loaded item costs in memory, with its share of the asset manager's index.
struct ItemCost
{
    double mBytes;       ///< Heap bytes in use once the load is over, as the C library counts them.
    double mBlocks;      ///< Live once the load is over.
    double mAllocations; ///< Made while loading and destroying, those freed on the way included.
};

ItemCost CostPerItem()
{
    std::unique_ptr<Registry> registry = Registry::WithItems();
    const long long bytes = HeapInUse();
    const long long blocks = LiveBlocks();
    const long long allocations = BlocksAllocated();
    registry->Assets().LoadFile(gInputs->mItems.at(kAssets).c_str());
    ItemCost cost{static_cast<double>(HeapInUse() - bytes) / kAssets,
                  static_cast<double>(LiveBlocks() - blocks) / kAssets, 0};
    registry.reset();
    cost.mAllocations = static_cast<double>(BlocksAllocated() - allocations) / kAssets;
    return cost;
}

/// Keeps what the benchmarks free in the process for the next iteration. Left to itself, glibc gives the
/// top of the heap back to the system whenever a free leaves it larger than a threshold that it raises to
/// the largest mapped block freed so far; the next iteration then pays the system to fault the same pages
/// in again. Whether a case paid that depended on where its last free fell and on which benchmarks ran
/// before it: a case of a few megabytes never did, the same large case did in one iteration and not the
/// next. With the thresholds fixed every case reuses its heap, as a small one always did.
void KeepTheHeap()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

/// Keeps the smallest CPU time of each benchmark, in seconds, while the console shows the runs. CPU time
/// (the process's, system time included, so reading and writing files count) is the measure: the work is
/// single-threaded, and on a busy machine the real time also counts the waits for a processor.
class Collector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.function_name;
            auto found = mSeconds.find(name);
            if (found == mSeconds.end() || seconds < found->second)
                mSeconds[name] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const double* Seconds(const std::string& name) const
    {
        auto found = mSeconds.find(name);
        return found == mSeconds.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, double> mSeconds;
};

struct Row
{
    std::string mWork;
    std::string mMeasured;
    std::string mBase; ///< the Expat pass, or the work of a tenth the size
    double mLimit;
};

void PrintTable(const Collector& collector, const std::vector<Row>& rows, const ItemCost& item)
{
    std::printf("\n%-68s %10s %10s  %s\n", "work", "measured", "at most", "");
    std::printf("%s\n", std::string(98, '-').c_str());
    for (const Row& row : rows)
    {
        const double* measured = collector.Seconds(row.mMeasured);
        const double* base = collector.Seconds(row.mBase);
        if (!measured || !base)
        {
            std::printf("%-68s %10s %10.2f  %s\n", row.mWork.c_str(), "-", row.mLimit, "not run");
            continue;
        }
        const double ratio = *measured / *base;
        std::printf("%-68s %10.2f %10.2f  %s\n", row.mWork.c_str(), ratio, row.mLimit,
                    ratio <= row.mLimit ? "met" : "MISSED");
    }
    constexpr double kBytesGoal = 800;
    std::printf("%-68s %10.0f %10.0f  %s\n", "heap bytes in use per loaded item", item.mBytes, kBytesGoal,
                item.mBytes <= kBytesGoal ? "met" : "MISSED");
    std::printf("%-68s %10.1f\n", "blocks held by one loaded item", item.mBlocks);
    std::printf("%-68s %10.1f\n", "blocks allocated to load and destroy one item", item.mAllocations);
}

} // namespace
} // namespace QuorAssets2009::Bench

int main(int argc, char** argv)
{
    using namespace QuorAssets2009::Bench;
    // Three repetitions in random order by default, of which the table takes the fastest: the Expat
    // passes and the work they measure then share the machine's changing load. Arguments given override.
    std::vector<char*> arguments{argv[0]};
    std::string repetitions = "--benchmark_repetitions=3";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(repetitions.data());
    arguments.push_back(interleaving.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;

    KeepTheHeap();
    try
    {
        std::printf("Writing the inputs...\n");
        std::fflush(stdout);
        Inputs inputs;
        gInputs = &inputs;
        std::printf("Checking that they load...\n");
        std::fflush(stdout);
        CheckInputs();
        const ItemCost item = CostPerItem();

        const std::string assets = inputs.mItems.at(kAssets);
        const std::string templates = inputs.mTemplates.at(kTemplates);
        const auto add = [](const std::string& name, std::function<void(benchmark::State&)> function) {
            benchmark::RegisterBenchmark(name.c_str(), [function](benchmark::State& state) {
                function(state);
            })->Unit(benchmark::kMillisecond);
        };
        using std::placeholders::_1;
        add("Expat over the assets", std::bind(Expat, _1, assets));
        add("Expat over the templates", std::bind(Expat, _1, templates));
        add("XMLParser over the assets", std::bind(Parse, _1, assets));
        for (const auto& [count, file] : inputs.mItems)
            add("load assets/" + std::to_string(count), std::bind(LoadAssets, _1, file));
        for (const auto& [count, file] : inputs.mTemplates)
            add("load templates/" + std::to_string(count), std::bind(LoadTemplates, _1, file));
        for (const auto& [count, folder] : inputs.mFiles)
            add("load files/" + std::to_string(count), std::bind(LoadFiles, _1, folder));
        for (const auto& [count, folder] : inputs.mPackages)
            add("load package/" + std::to_string(count), std::bind(LoadPackageFiles, _1, folder));
        add("write images", WriteImages);
        add("read images", ReadImages);
        for (const auto& [count, file] : inputs.mTemplates)
            add("layout header/" + std::to_string(count), std::bind(WriteHeader, _1, file));
        for (const auto& [count, file] : inputs.mTemplates)
            add("save templates/" + std::to_string(count), std::bind(SaveTemplates, _1, file));
        for (const auto& [count, file] : inputs.mArrays)
            add("array elements/" + std::to_string(count), std::bind(LoadArray, _1, file));
        for (const auto& [count, file] : inputs.mNodes)
            add("resolve references/" + std::to_string(count), std::bind(ResolveReferences, _1, file));
        for (const auto& [count, file] : inputs.mMemberChains)
            add("member chain/" + std::to_string(count), std::bind(LoadChain, _1, file, count, true));
        for (const auto& [count, file] : inputs.mArrayChains)
            add("array chain/" + std::to_string(count), std::bind(LoadChain, _1, file, count, true));
        for (const auto& [count, file] : inputs.mParentChains)
            add("parent chain/" + std::to_string(count), std::bind(LoadChain, _1, file, count, false));
        for (const auto& [count, file] : inputs.mAliasChains)
            add("alias chain/" + std::to_string(count), std::bind(LoadAliasChain, _1, file));
        for (const auto& [count, file] : inputs.mParentLines)
            add("header of parents/" + std::to_string(count), std::bind(WriteHeader, _1, file));
        for (const auto& [count, file] : inputs.mParentChains)
            add("header of members/" + std::to_string(count), std::bind(WriteHeader, _1, file));
        for (const auto& [count, file] : inputs.mTwoParentLines)
            add("header of two parents/" + std::to_string(count), std::bind(WriteHeader, _1, file));
        for (const auto& [count, file] : inputs.mOverrideLines)
            add("header of overrides/" + std::to_string(count), std::bind(WriteHeader, _1, file));
        for (const auto& [count, file] : inputs.mAliasChains)
            add("header of aliases/" + std::to_string(count), std::bind(WriteHeader, _1, file));
        for (const auto& [count, file] : inputs.mSavedChains)
            add("saved chain/" + std::to_string(count), std::bind(LoadSavedChain, _1, file, count));
        for (const auto& [count, file] : inputs.mSavedChains)
            add("header of enumerations/" + std::to_string(count), std::bind(WriteHeader, _1, file));
        for (const auto& [count, file] : inputs.mNamedAhead)
            add("named ahead/" + std::to_string(count), std::bind(LoadNamedAhead, _1, file, count));
        for (std::size_t count : {kChain, kChain / 10})
            add("path to nothing/" + std::to_string(count),
                std::bind(FollowPathToNothing, _1, inputs.mScratch.Path("assets"), count));

        Collector collector;
        benchmark::RunSpecifiedBenchmarks(&collector);

        const auto tenTimes = [](const std::string& work, const std::string& name, std::size_t count) {
            return Row{"10x " + work, name + "/" + std::to_string(count),
                       name + "/" + std::to_string(count / 10), 15};
        };
        const std::string expatAssets = "Expat over the assets";
        const std::string expatTemplates = "Expat over the templates";
        const std::vector<Row> rows = {
            {"XMLParser over the assets, counting listener", "XMLParser over the assets", expatAssets, 0.5},
            {"load and destroy 50,000 assets", "load assets/50000", expatAssets, 0.75},
            {"load and destroy 4,000 templates", "load templates/4000", expatTemplates, 2.3},
            {"write the assets as images", "write images", expatAssets, 0.2},
            {"read the images back", "read images", expatAssets, 0.2},
            {"layout header of the templates", "layout header/4000", expatTemplates, 25},
            tenTimes("templates in one file (400 -> 4,000)", "load templates", kTemplates),
            tenTimes("files using each other (200 -> 2,000)", "load files", kFiles),
            tenTimes("files of one package (10,000 -> 100,000)", "load package", kPackageFiles),
            tenTimes("assets (5,000 -> 50,000)", "load assets", kAssets),
            tenTimes("elements of one array (10,000 -> 100,000)", "array elements", kElements),
            tenTimes("references resolved (5,000 -> 50,000)", "resolve references", kReferences),
            tenTimes("templates saved (400 -> 4,000)", "save templates", kTemplates),
            tenTimes("header of templates (400 -> 4,000)", "layout header", kTemplates),
            tenTimes("chain of members (1,000 -> 10,000)", "member chain", kChain),
            tenTimes("chain of arrays (1,000 -> 10,000)", "array chain", kChain),
            tenTimes("chain of parents (1,000 -> 10,000)", "parent chain", kChain),
            tenTimes("chain of aliases named ahead (1,000 -> 10,000)", "alias chain", kChain),
            tenTimes("layout header of a line of parents (1,000 -> 10,000)", "header of parents", kChain),
            tenTimes("layout header of a line of members (1,000 -> 10,000)", "header of members", kChain),
            tenTimes("layout header of a line of two parents (1,000 -> 10,000)", "header of two parents",
                     kChain),
            tenTimes("layout header of a line of overrides (1,000 -> 10,000)", "header of overrides", kChain),
            tenTimes("layout header of a chain of aliases (1,000 -> 10,000)", "header of aliases", kChain),
            tenTimes("saved chain of aliases and enumerations (1,000 -> 10,000)", "saved chain", kChain),
            tenTimes("layout header of aliases and enumerations (1,000 -> 10,000)", "header of enumerations",
                     kChain),
            tenTimes("one template naming its members' types ahead (1,000 -> 10,000)", "named ahead", kChain),
            tenTimes("a path that names no asset (1,000 -> 10,000 elements)", "path to nothing", kChain),
        };
        PrintTable(collector, rows, item);
        gInputs = nullptr;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
