#include "support/FileTree.h"
#include "support/ModelDump.h"
#include "support/ModelGenerator.h"
#include "support/Seeds.h"

#include <QuorAssets/files/writers/ValueXMLWriter.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/xml/XMLWriter.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::FileTree;
using Testing::GeneratedModel;
using Testing::GeneratorFeatures;

std::string Read(const std::string& path)
{
    return Testing::ReadFile(path);
}

/// A registry over `root` for templates and assets, which reports to `errors`.
std::unique_ptr<TemplateManager> Registry(const std::string& root, ErrorManager& errors)
{
    errors.SetVerbose(false);
    auto types = std::make_unique<TemplateManager>();
    types->SetErrorManager(&errors);
    types->AddSearchPath(root.c_str(), false);
    types->GetAssetManager()->SetErrorManager(&errors);
    types->GetAssetManager()->AddSearchPath(root.c_str());
    return types;
}

/// The lines of `actual` and `expected` that the other lacks, or empty when both are equal.
std::string Difference(const std::string& actual, const std::string& expected)
{
    const auto lines = [](const std::string& text) {
        std::multiset<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            all.insert(line);
        return all;
    };
    const auto mine = lines(actual), theirs = lines(expected);
    std::string text;
    for (const std::string& line : mine)
        if (mine.count(line) > theirs.count(line))
            text += "+ " + line + "\n";
    for (const std::string& line : theirs)
        if (theirs.count(line) > mine.count(line))
            text += "- " + line + "\n";
    if (!text.empty() || actual == expected)
        return text;
    // The same lines in another order: where the order first differs, with the lines that follow.
    std::istringstream left(actual), right(expected);
    std::string one, other;
    for (int line = 1; std::getline(left, one) && std::getline(right, other); ++line)
        if (one != other)
        {
            text = "the same lines in another order, from line " + std::to_string(line) + ":\n";
            for (int more = 0; more < 6; ++more)
            {
                text += "+ " + one + "\n- " + other + "\n";
                if (!std::getline(left, one) || !std::getline(right, other))
                    break;
            }
            break;
        }
    return text;
}

/// The texts of the messages that `errors` holds, without where they were reported, in byte order.
std::multiset<std::string> MessageTexts(ErrorManager& errors)
{
    std::multiset<std::string> texts;
    for (std::size_t i = 0; i < errors.GetErrorItemCount(kError | kWarning | kInfo | kDebug); ++i)
        texts.insert(errors.GetErrorItemAt(i)->GetErrorMessage());
    return texts;
}

/// Whether every message of `errors` is one that the generator's files make on purpose.
bool OnlyExpected(ErrorManager& errors)
{
    const std::multiset<std::string> texts = MessageTexts(errors);
    return std::all_of(texts.begin(), texts.end(), Testing::IsExpectedMessage);
}

/// Loads every file of `model` below `root`: the template files, the asset files, then the template files
/// whose values name assets.
void Load(TemplateManager& types, const GeneratedModel& model, const std::string& root)
{
    for (const Testing::GeneratedFile& file : model.mTemplateFiles)
        if (!file.mAfterAssets)
            types.LoadTemplateFile((root + "/" + file.mPath).c_str());
    for (const Testing::GeneratedFile& file : model.mAssetFiles)
        types.GetAssetManager()->LoadFile((root + "/" + file.mPath).c_str());
    for (const Testing::GeneratedFile& file : model.mTemplateFiles)
        if (file.mAfterAssets)
            types.LoadTemplateFile((root + "/" + file.mPath).c_str());
}

/// Gives each group that sits in another group a comment, as only code can: the dump leaves such comments
/// out, since a file has no place for them, so the save must drop them rather than hand them to a
/// neighbour on reading.
void CommentTheNestedGroups(TemplateManager& types)
{
    std::vector<Group*> open;
    for (std::size_t i = 0; i < types.GetTemplateCount(); ++i)
        for (std::size_t j = 0; j < types.GetViewCount(types.GetTemplateAt(i)); ++j)
            open.push_back(types.GetViewAt(types.GetTemplateAt(i), j));
    while (!open.empty())
    {
        Group* group = open.back();
        open.pop_back();
        for (std::size_t i = 0; i < group->GetViewItemCount(); ++i)
            if (auto* inner = dynamic_cast<Group*>(group->GetViewItemAt(i)))
            {
                if (!dynamic_cast<View*>(group))
                    inner->SetComment(("in " + std::string(group->GetName())).c_str());
                open.push_back(inner);
            }
    }
}

/// The checks of one seed; the first that fails ends the seed with what it found.
void CheckSeed(std::uint32_t seed, const GeneratorFeatures& features)
{
    // The generator does not foresee every order in which files load one another: a tree whose first
    // load reports anything is not a case for the round trip, and the seed tries again.
    std::unique_ptr<FileTree> tree;
    GeneratedModel model;
    ErrorManager errors;
    std::unique_ptr<TemplateManager> first;
    std::string in, out, again;
    for (std::uint32_t attempt = 0; !first; ++attempt)
    {
        ASSERT_LT(attempt, 64U) << "seed " << seed << " made no tree that loads without a message";
        tree = std::make_unique<FileTree>();
        in = tree->Path("in"), out = tree->Path("out"), again = tree->Path("again");
        Testing::ModelGenerator generator(seed * 64 + attempt, features);
        model = generator.Generate(tree->Path("scratch"));
        if (!generator.ScratchMessages().empty())
            continue;
        model.WriteTo(in);
        errors.Clear();
        first = Registry(in, errors);
        Load(*first, model, in);
        if (!OnlyExpected(errors))
            first.reset();
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + "; its files:\n" + model.Listing());

    // What was loaded is what was generated.
    for (const Testing::GeneratedFact& fact : model.mFacts)
        ASSERT_EQ(fact.mWhat(*first), fact.mExpected);

    // Every file saved, and the assets written, load back as the same model.
    CommentTheNestedGroups(*first);
    for (const Testing::GeneratedFile& file : model.mTemplateFiles)
        ASSERT_TRUE(
            first->SaveTemplateFile((in + "/" + file.mPath).c_str(), (out + "/" + file.mPath).c_str()));
    for (const Testing::GeneratedFile& file : model.mAssetFiles)
    {
        const std::string package = file.mPath.substr(0, file.mPath.rfind('/'));
        std::ostringstream text;
        {
            XMLWriter xml;
            xml.Open(&text, true);
            xml.WriteOpeningElement("assets");
            std::string dotted = package;
            std::replace(dotted.begin(), dotted.end(), '/', '.');
            xml.WriteAttribute("package", dotted.c_str());
            ValueXMLWriter writer(&xml, "value", "asset");
            writer.SetPackageName(dotted.c_str());
            for (const std::string& name : file.mAssets)
                if (IAsset* asset = first->GetAssetManager()->GetAsset(name.c_str()))
                {
                    ASSERT_TRUE(asset->Visit(&writer)) << name;
                }
        }
        tree->Write("out/" + file.mPath, text.str());
    }
    ErrorManager otherErrors;
    const auto second = Registry(out, otherErrors);
    Load(*second, model, out);
    // What was saved, for a seed that fails from here on.
    const auto saved = [&] {
        std::string text = "saved files:\n";
        for (const Testing::GeneratedFile& file : model.mTemplateFiles)
            text += "----- " + file.mPath + "\n" + Read(out + "/" + file.mPath) + "\n";
        return text;
    };
    // The names that nothing defines are reported as before, each at its use.
    ASSERT_EQ(MessageTexts(otherErrors), MessageTexts(errors)) << Testing::MessagesOf(otherErrors) << saved();
    ASSERT_EQ(Difference(Testing::DumpModel(*second, out), Testing::DumpModel(*first, in)), "") << saved();
    ASSERT_EQ(Difference(Testing::DumpAssets(*second->GetAssetManager()),
                         Testing::DumpAssets(*first->GetAssetManager())),
              "");

    // Saved again, every file keeps its bytes.
    for (const Testing::GeneratedFile& file : model.mTemplateFiles)
    {
        ASSERT_TRUE(
            second->SaveTemplateFile((out + "/" + file.mPath).c_str(), (again + "/" + file.mPath).c_str()));
        ASSERT_EQ(Read(again + "/" + file.mPath), Read(out + "/" + file.mPath)) << file.mPath;
    }
}

/// The kinds of model that the usual seeds leave out, which give them other trees, by the names that
/// QUOR_ASSETS_WIDER takes.
struct WiderKind
{
    const char* mName;
    bool GeneratorFeatures::*mFlag;
};
constexpr WiderKind kWiderKinds[] = {
    {"functions", &GeneratorFeatures::mFunctionsAnywhere},
    {"records", &GeneratorFeatures::mRecordKinds},
    {"enumerations", &GeneratorFeatures::mAliasedEnumerations},
    {"returns", &GeneratorFeatures::mCarriageReturns},
    {"annotations", &GeneratorFeatures::mAnnotationVersions},
    {"texts", &GeneratorFeatures::mEdgeTexts},
    {"items", &GeneratorFeatures::mEdgeItems},
    {"manyversions", &GeneratorFeatures::mManyVersions},
    {"groups", &GeneratorFeatures::mDeepGroups},
    {"names", &GeneratorFeatures::mLongNames},
    {"nothing", &GeneratorFeatures::mUsingsOfNothing},
    {"files", &GeneratorFeatures::mMoreFiles},
    {"assets", &GeneratorFeatures::mAssetsOfPropertyTypes},
    {"ends", &GeneratorFeatures::mRelationDefaults},
};

/// The features that the variables of the environment leave: QUOR_ASSETS_VERSIONS=0 leaves out templates
/// of several versions, QUOR_ASSETS_UNDEFINED=0 names that nothing defines, QUOR_ASSETS_MIXED=0 files of
/// several packages, to tell whether a fault needs them. `wider` (or QUOR_ASSETS_WIDER=1) adds every kind
/// of `kWiderKinds` (see `GeneratorFeatures` for each); QUOR_ASSETS_WIDER may also list some of them by
/// name, e.g. "records,annotations", to tell which one a fault needs.
GeneratorFeatures FeaturesOfTheRun(bool wider)
{
    GeneratorFeatures features;
    const auto off = [](const char* name) {
        const char* value = std::getenv(name);
        return value && std::string_view(value) == "0";
    };
    features.mVersions = !off("QUOR_ASSETS_VERSIONS");
    features.mUndefinedNames = !off("QUOR_ASSETS_UNDEFINED");
    features.mMixedPackages = !off("QUOR_ASSETS_MIXED");
    const char* asked = std::getenv("QUOR_ASSETS_WIDER");
    const std::string list = asked ? "," + std::string(asked) + "," : std::string();
    for (const WiderKind& kind : kWiderKinds)
        features.*kind.mFlag =
            wider || list == ",1," || list.find("," + std::string(kind.mName) + ",") != list.npos;
    return features;
}

/// The seeds are those of `SeedsToRun`, by default `usual` of them (fewer in unoptimised builds, such as
/// those with sanitizers, which are slower), each until the first that fails.
void CheckSeeds(const GeneratorFeatures& features, std::uint32_t usual)
{
#ifndef NDEBUG
    usual /= 5;
#endif
    for (const std::uint32_t seed : Testing::SeedsToRun(usual))
    {
        CheckSeed(seed, features);
        if (testing::Test::HasFatalFailure())
            break;
    }
}

TEST(GeneratedRoundTrip, EverySavedFileReloadsAsTheSameModel)
{
    CheckSeeds(FeaturesOfTheRun(false), 300);
}

/// The same seeds give other trees here: run one alone with QUOR_ASSETS_SEED and this test's name.
TEST(GeneratedRoundTrip, EverySavedFileOfTheWiderModelsReloadsAsTheSameModel)
{
    CheckSeeds(FeaturesOfTheRun(true), 100);
}

} // namespace
} // namespace QuorAssets2009
