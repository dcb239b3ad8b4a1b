#pragma once

#include "support/ModelDump.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// \file
/// A seeded generator of random template and asset files: several packages that use each other, aliases,
/// enumerations, templates, functions and relations with several parents and versions, overrides, views,
/// groups, binding sets, values of every kind as defaults, minimums, maximums and assets, comments, labels
/// and descriptions. Beside the files it lists what a registry that loads them must hold, as facts to
/// check.
///
/// The files are made in two steps. The first writes the types without values and loads them into a
/// registry of its own; the second asks that registry what each property's type holds (the slots of a
/// record, the kind of an array) to build random values, and writes the files again with them.

namespace QuorAssets2009::Testing
{

/// What the generator may make. Each flag is a kind of model that a test can leave out.
struct GeneratorFeatures
{
    bool mVersions = true;
    /// Versions whose parents and properties are those of the version before.
    bool mEqualVersions = true;
    bool mOverrides = true;
    bool mUntypedOverrides = true;
    bool mNewerPropertyTypes = true;
    bool mFunctions = true;
    bool mRelations = true;
    bool mViews = true;
    bool mBindingSets = true;
    bool mRootPackage = true;
    /// Templates of one short name in several packages.
    bool mSharedShortNames = true;
    /// Parents named in another file of the same package or another package, loaded on demand.
    bool mCrossFileParents = true;
    /// Record values as defaults, minimums and maximums.
    bool mRecordDefaults = true;
    bool mAssets = true;
    /// Relation values with one end only.
    bool mHalfRelations = true;
    /// "using" elements naming the file's own package.
    bool mOwnUsings = true;
    /// Templates of another package than their file's: named with a dot (`sub.T` in a file of package
    /// `s` is `s.sub.T`), or in a nested "templates" element that switches the package.
    bool mMixedPackages = true;
    /// Parents and member types that nothing defines; a member's undefined type is reported on loading.
    bool mUndefinedNames = true;

    // Kinds of model added later, off by default so that the seeds above keep their trees.
    /// Functions anywhere in their file, whose input and output name any template, also one further
    /// down, a function or a relation.
    bool mFunctionsAnywhere = false;
    /// Functions and relations as the types of members, defaults, minimums and maximums.
    bool mRecordKinds = false;
    /// Enumerations based on an alias.
    bool mAliasedEnumerations = false;
    /// Strings that hold a carriage return that no line feed follows.
    bool mCarriageReturns = false;
    /// Views and binding sets of a version that they name, also an older one.
    bool mAnnotationVersions = false;
    /// Texts at the edges of what a file carries: characters of two, three and four bytes, runs of
    /// thousands of characters, labels and descriptions that are empty.
    bool mEdgeTexts = false;
    /// Enumeration items of the least and the greatest value of their base, and of -1.
    bool mEdgeItems = false;
    /// Templates of up to six versions.
    bool mManyVersions = false;
    /// Groups nested four deep.
    bool mDeepGroups = false;
    /// Names of a few hundred characters.
    bool mLongNames = false;
    /// "using" elements of a package that has no file, which every load reports.
    bool mUsingsOfNothing = false;
    /// Up to four files of a package, and files in a folder below their package's, which no "using"
    /// reaches.
    bool mMoreFiles = false;
    /// Assets of the types of properties too: arrays and references as the files write them.
    bool mAssetsOfPropertyTypes = false;
    /// Defaults of relation types whose ends name assets, in a template file of a package of its own that
    /// no other file uses, loaded after the asset files: a template file whose values name assets must
    /// be read once they are loaded.
    bool mRelationDefaults = false;
};

/// Whether a load may report `message`: a type name that nothing defines, which the generator writes on
/// purpose, becomes a custom type with a warning.
inline bool IsExpectedMessage(std::string_view message)
{
    return (message.starts_with("Unknown type 'zz.") &&
            message.ends_with("', creating custom type dynamically")) ||
           message == "Package not found: zz.none";
}

/// One file of a generated tree, by its name below the tree's root.
struct GeneratedFile
{
    std::string mPath;
    std::string mText;
    /// For an asset file, the full names of its assets.
    std::vector<std::string> mAssets = {};
    /// For a template file, whether it is loaded after the asset files, whose assets its values name.
    bool mAfterAssets = false;
};

/// Something a registry that loaded the files must answer: `mWhat` asks it, `mExpected` is the answer.
struct GeneratedFact
{
    std::string mExpected;
    std::function<std::string(TemplateManager&)> mWhat;
};

struct GeneratedModel
{
    std::vector<GeneratedFile> mTemplateFiles;
    std::vector<GeneratedFile> mAssetFiles;
    std::vector<GeneratedFact> mFacts;

    /// Every file, for a failing seed to show.
    std::string Listing() const
    {
        std::string text;
        for (const auto* files : {&mTemplateFiles, &mAssetFiles})
            for (const GeneratedFile& file : *files)
                text += "----- " + file.mPath + "\n" + file.mText + "\n";
        return text;
    }

    /// Writes every file below `root`.
    void WriteTo(const std::filesystem::path& root) const
    {
        for (const auto* files : {&mTemplateFiles, &mAssetFiles})
            for (const GeneratedFile& file : *files)
            {
                const std::filesystem::path path = root / file.mPath;
                std::filesystem::create_directories(path.parent_path());
                std::ofstream(path, std::ios::binary) << file.mText;
            }
    }
};

/// Text made safe for an attribute value in apostrophes or element content.
inline std::string EscapeXml(std::string_view text)
{
    std::string escaped;
    for (const char c : text)
        switch (c)
        {
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    return escaped;
}

class ModelGenerator
{
public:
    ModelGenerator(std::uint32_t seed, GeneratorFeatures features) : mRandom(seed), mFeatures(features) {}

    /// The files and facts of the seed. `scratch` is an empty folder the generator may use.
    GeneratedModel Generate(const std::filesystem::path& scratch)
    {
        MakeStructure();
        GeneratedModel model;
        // Step one: the types alone, loaded to learn what their values hold.
        for (std::size_t f = 0; f < mFiles.size(); ++f)
            model.mTemplateFiles.push_back({mFiles[f].mPath, RenderFile(f, nullptr)});
        model.WriteTo(scratch);
        ErrorManager errors;
        errors.SetVerbose(false);
        TemplateManager types;
        types.SetErrorManager(&errors);
        types.AddSearchPath(scratch.string().c_str(), false);
        for (const GeneratedFile& file : model.mTemplateFiles)
            types.LoadTemplateFile((scratch / file.mPath).string().c_str());
        for (std::size_t i = 0; i < errors.GetErrorItemCount(kError | kWarning | kInfo | kDebug); ++i)
            if (const ErrorItem* item = errors.GetErrorItemAt(i); !IsExpectedMessage(item->GetErrorMessage()))
                mScratchMessages += std::string(item->GetErrorMessage()) + "\n";

        // Step two: the same files with values.
        model.mTemplateFiles.clear();
        for (std::size_t f = 0; f < mFiles.size(); ++f)
            model.mTemplateFiles.push_back({mFiles[f].mPath, RenderFile(f, &types)});
        if (mFeatures.mAssets)
            MakeAssets(types, model);
        if (mFeatures.mRelationDefaults)
            MakeRelationDefaults(types, model);
        model.mFacts = std::move(mFacts);
        return model;
    }

    /// What loading the files without values reported: empty when the generator made sound files.
    const std::string& ScratchMessages() const { return mScratchMessages; }

private:
    struct Texts
    {
        std::string mComment;
        std::vector<std::pair<std::string, std::string>> mLabels;
        std::vector<std::pair<std::string, std::string>> mDescriptions;
    };

    struct PropertySpec
    {
        Texts mTexts;
        std::string mName;
        bool mOverride = false;
        /// As written; empty for an override without a type.
        std::string mTypeText;
        int mVersion = 1;
        bool mValues[3] = {false, false, false}; // default, maximum, minimum
        bool mInline = true;
        bool mRecordTyped = false;
    };

    struct ExtendsSpec
    {
        int mVersion;
        std::size_t mParent;
        int mParentVersion;
        std::string mText;
    };

    enum class Kind
    {
        kTemplate,
        kFunction,
        kRelation
    };

    struct TemplateSpec
    {
        Texts mTexts;
        Kind mKind = Kind::kTemplate;
        std::string mName;
        std::string mPackage;
        std::size_t mFile = 0;
        std::vector<ExtendsSpec> mExtends;
        std::vector<PropertySpec> mProperties;
        std::string mInput, mOutput;
        /// The versions its element makes, ascending.
        std::vector<int> mVersions;
        /// Of another package than its file (see `GeneratorFeatures::mMixedPackages`): always named in full.
        bool mForeign = false;
        /// Written in a nested "templates" element of its package, at the end of its file.
        bool mNested = false;
        std::string Full() const { return mPackage.empty() ? mName : mPackage + "." + mName; }
    };

    struct ItemSpec
    {
        Texts mTexts;
        bool mGroup = false;
        std::string mName;
        std::vector<ItemSpec> mItems;
    };

    struct ViewSpec
    {
        Texts mTexts;
        std::string mName;
        std::size_t mTemplate = 0;
        std::string mTemplateText;
        /// The version named, 0 for none (the latest).
        int mVersion = 0;
        std::vector<ItemSpec> mItems;
    };

    struct BindingSetSpec
    {
        Texts mTexts;
        std::string mName;
        std::size_t mTemplate = 0;
        std::string mTemplateText;
        int mVersion = 0;
        std::vector<std::pair<std::string, std::string>> mBindings;
    };

    struct AliasSpec
    {
        Texts mTexts;
        std::string mName;
        std::string mPackage;
        std::string mBaseText;
        int mAlign = 0;
        std::string Full() const { return mPackage.empty() ? mName : mPackage + "." + mName; }
    };

    struct EnumSpec
    {
        Texts mTexts;
        std::string mName;
        std::string mPackage;
        std::string mBaseText;
        std::vector<std::pair<std::string, std::string>> mItems;
        std::string Full() const { return mPackage.empty() ? mName : mPackage + "." + mName; }
    };

    enum class Element
    {
        kTemplate,
        kAlias,
        kEnum,
        kView,
        kBindingSet
    };

    struct FileSpec
    {
        std::string mPackage;
        std::string mPath;
        std::vector<std::string> mUsings;
        std::vector<std::pair<Element, std::size_t>> mElements;
        /// The templates written after the elements, in nested blocks of their packages.
        std::vector<std::size_t> mNested;
        std::string mLeadingComment;
        /// In a folder below its package's, so that only loading the file itself reads it.
        bool mUnreached = false;
    };

    // Random choices.
    bool Chance(double p) { return std::bernoulli_distribution(p)(mRandom); }
    /// Two draws, the first the low half. (Each draw of the generator is a statement of its own, or an
    /// operand whose order the language fixes: a seed makes the same files whichever compiler built it.)
    std::uint64_t SixtyFourBits()
    {
        const std::uint64_t low = mRandom();
        return low | (std::uint64_t(mRandom()) << 32);
    }
    std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(mRandom); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRandom); }
    template <class T>
    const T& Pick(const std::vector<T>& from)
    {
        return from[Below(from.size())];
    }

    std::string Word()
    {
        static const std::vector<std::string> words = {"alpha", "Beta", "x", "_y", "z9", "gamma_2", "9lives"};
        return Pick(words);
    }

    /// Any text a file can carry, also characters that need escaping, tabs and line feeds.
    std::string RandomText(bool allowEmpty)
    {
        static const std::vector<std::string> pieces = {"a",  "Zed", " ", "<",  ">", "&",   "'",     "\"",
                                                        "\t", "\n",  "é", "--", "0", "x y", "&amp;", "]]>"};
        std::string text;
        const int count = Between(allowEmpty ? 0 : 1, 4);
        static const std::vector<std::string> edges = {"\xC3\xA9", "\xE6\xBC\xA2\xE5\xAD\x97",
                                                       "\xF0\x9F\x98\x80", std::string(3000, 'w'), "  "};
        for (int i = 0; i < count; ++i)
            if (mFeatures.mCarriageReturns && Chance(0.1))
                text += "\ra";
            else if (mFeatures.mEdgeTexts && Chance(0.2))
                text += Pick(edges);
            else
                text += Pick(pieces);
        return text;
    }

    Texts RandomTexts()
    {
        Texts texts;
        if (Chance(0.3))
        {
            texts.mComment = RandomText(false);
            // A comment cannot hold "--" or end with "-".
            std::string clean;
            for (const char c : texts.mComment)
                clean += c == '-' || c == '&' ? '_' : c;
            texts.mComment = clean;
        }
        static const std::vector<std::string> languages = {"", "en", "fr", "de_CH"};
        for (auto* list : {&texts.mLabels, &texts.mDescriptions})
            if (Chance(0.25))
            {
                std::set<std::string> used;
                for (int i = Between(1, 2); i > 0; --i)
                {
                    const std::string& language = Pick(languages);
                    if (used.insert(language).second)
                        list->emplace_back(language, RandomText(mFeatures.mEdgeTexts));
                }
                // Kept in the order of their language codes.
                std::sort(list->begin(), list->end());
            }
        return texts;
    }

    std::string OpenNamed(const Texts& texts, const std::string& indent)
    {
        return texts.mComment.empty() ? "" : indent + "<!--" + texts.mComment + "-->\n";
    }

    std::string CloseTexts(const Texts& texts, const std::string& indent)
    {
        std::string text;
        for (const auto& [element, list] :
             {std::pair("label", &texts.mLabels), std::pair("description", &texts.mDescriptions)})
            for (const auto& [language, content] : *list)
            {
                text += indent + "<" + element;
                if (!language.empty())
                    text += " language='" + language + "'";
                text += ">" + EscapeXml(content) + "</" + element + ">\n";
            }
        return text;
    }

    // The structure of the model.
    void MakeStructure()
    {
        std::vector<std::string> packages = {"pa", "pb", "pa.sub"};
        if (mFeatures.mRootPackage)
            packages.push_back("");
        std::shuffle(packages.begin(), packages.end(), mRandom);
        packages.resize(Between(2, static_cast<int>(packages.size())));
        for (const std::string& package : packages)
        {
            const int files = Between(1, mFeatures.mMoreFiles ? 4 : 2);
            for (int f = 0; f < files; ++f)
            {
                FileSpec file;
                file.mPackage = package;
                std::string folder = package;
                std::replace(folder.begin(), folder.end(), '.', '/');
                if (mFeatures.mMoreFiles && !folder.empty() && Chance(0.2))
                {
                    folder += "/extra";
                    file.mUnreached = true;
                }
                file.mPath =
                    (folder.empty() ? "" : folder + "/") + "f" + std::to_string(mFiles.size()) + ".template";
                mFiles.push_back(file);
            }
        }

        const int aliases = Between(0, 3);
        for (int i = 0; i < aliases; ++i)
            MakeAlias(i);
        const int enums = Between(0, 2);
        for (int i = 0; i < enums; ++i)
            MakeEnum(i);
        // Every template's name first, so that a short name is known to be unique where it is written.
        const int templates = Between(2, 8);
        for (int i = 0; i < templates; ++i)
            NameTemplate(i);
        for (int i = 0; i < templates; ++i)
            MakeTemplate(static_cast<std::size_t>(i));
        for (std::size_t i = 0; i < mTemplates.size(); ++i)
            MakeProperties(i);
        if (mFeatures.mViews)
            for (int i = Between(0, 3); i > 0; --i)
                MakeView();
        if (mFeatures.mBindingSets)
            for (int i = Between(0, 2); i > 0; --i)
                MakeBindingSet();
        PlaceElements();
    }

    std::size_t FileOfPackage(const std::string& package)
    {
        std::vector<std::size_t> candidates;
        for (std::size_t f = 0; f < mFiles.size(); ++f)
            if (mFiles[f].mPackage == package)
                candidates.push_back(f);
        return Pick(candidates);
    }

    std::string PackageOfNewItem() { return mFiles[Below(mFiles.size())].mPackage; }

    /// How a file of `fromPackage` names an item of `package` called `name`: by its short name only when
    /// that is unique among the generated items and the item shares the file's package.
    std::string NameFrom(std::size_t file, std::size_t definedIn, const std::string& package,
                         const std::string& name)
    {
        const std::string full = package.empty() ? name : package + "." + name;
        // A short name finds an item of another file only when that file bears the item's name; nor is
        // it written for an item of another package than the file's, or in a nested block.
        if (file == definedIn && !mReferrerForeign && package == mFiles[file].mPackage &&
            name.find('.') == std::string::npos && mShortNames.count(name) == 1 && Chance(0.6))
            return name;
        // Another file is read when the package of that file is used, which loads all of that package:
        // also the file's own.
        if (file != definedIn)
            AddUsing(file, mFiles[definedIn].mPackage);
        return full;
    }

    /// Whether a file can name an item of another: one of a file of the root package, or below its
    /// package's folder, is found only once loaded, since no "using" reaches it.
    bool Reachable(std::size_t file, std::size_t definedIn, const std::string&) const
    {
        return file == definedIn || (!mFiles[definedIn].mPackage.empty() && !mFiles[definedIn].mUnreached);
    }

    /// A suffix that makes a name long, now and then where long names are asked for.
    std::string LongSuffix()
    {
        if (!mFeatures.mLongNames || !Chance(0.2))
            return {};
        return "_" + std::string(static_cast<std::size_t>(Between(100, 300)), 'n');
    }

    void AddUsing(std::size_t file, const std::string& package)
    {
        auto& usings = mFiles[file].mUsings;
        if (std::find(usings.begin(), usings.end(), package) == usings.end())
            usings.push_back(package);
    }

    /// A built-in type name, numbers most often.
    std::string BuiltIn(bool scalarOnly)
    {
        static const std::vector<std::string> all = {"BOOL",   "INT8",  "UINT8",  "INT16",
                                                     "UINT16", "INT32", "UINT32", "INT64",
                                                     "UINT64", "FLOAT", "DOUBLE", "STRING"};
        (void)scalarOnly;
        return Pick(all);
    }

    /// A type name that a file `file` may use for a value: built-ins, aliases and enumerations made so far,
    /// templates with an index below `below` (so that no record holds itself), references to any
    /// template, and arrays of these.
    std::string TypeText(std::size_t file, std::size_t below, int depth = 0)
    {
        if (mFeatures.mUndefinedNames && mUndefinedAllowed && depth == 0 && Chance(0.03))
            return Chance(0.5) ? "zz.Missing" : "zz.Missing" + std::to_string(Between(0, 2));
        const int choice = Between(0, 9);
        if (choice <= 3 || depth > 1)
            return BuiltIn(false);
        if (choice == 4 && !mAliases.empty())
        {
            const std::size_t index = Below(mAliases.size());
            if (Reachable(file, mAliasFiles[index], mAliases[index].mPackage))
                return NameFrom(file, mAliasFiles[index], mAliases[index].mPackage, mAliases[index].mName);
        }
        if (choice == 5 && !mEnums.empty())
        {
            const std::size_t index = Below(mEnums.size());
            if (Reachable(file, mEnumFiles[index], mEnums[index].mPackage))
                return NameFrom(file, mEnumFiles[index], mEnums[index].mPackage, mEnums[index].mName);
        }
        if (choice == 6 && below > 0)
        {
            const std::size_t index = Below(below);
            if ((mTemplates[index].mKind == Kind::kTemplate || mFeatures.mRecordKinds || mAnyKind) &&
                Reachable(file, mTemplates[index].mFile, mTemplates[index].mPackage))
                return NameFrom(file, mTemplates[index].mFile, mTemplates[index].mPackage,
                                mTemplates[index].mName);
        }
        if (choice == 7 && !mTemplates.empty())
        {
            const TemplateSpec& target = Pick(mTemplates);
            if (Reachable(file, target.mFile, target.mPackage))
                return NameFrom(file, target.mFile, target.mPackage, target.mName) + "*";
        }
        if (choice >= 8)
        {
            const std::string content = TypeText(file, below, depth + 1);
            return content + "[" + std::to_string(Chance(0.4) ? 0 : Between(1, 3)) + "]";
        }
        return BuiltIn(false);
    }

    void MakeAlias(int index)
    {
        AliasSpec alias;
        alias.mTexts = RandomTexts();
        alias.mName = "A" + std::to_string(index) + LongSuffix();
        alias.mPackage = PackageOfNewItem();
        mShortNames.insert(alias.mName);
        const std::size_t file = FileOfPackage(alias.mPackage);
        alias.mBaseText = TypeText(file, 0);
        if (Chance(0.3))
            alias.mAlign = 1 << Between(0, 5);
        mAliases.push_back(alias);
        mAliasFiles.push_back(file);
    }

    void MakeEnum(int index)
    {
        EnumSpec type;
        type.mTexts = RandomTexts();
        type.mName = "E" + std::to_string(index) + LongSuffix();
        type.mPackage = PackageOfNewItem();
        mShortNames.insert(type.mName);
        static const std::vector<std::string> bases = {"UINT8", "INT32", "INT16", "UINT64"};
        type.mBaseText = Pick(bases);
        if (mFeatures.mAliasedEnumerations)
        {
            const std::size_t file = FileOfPackage(type.mPackage);
            mEnumFiles.push_back(file);
            // An alias of an integer, named as the enumeration's file names it.
            const std::size_t alias =
                mAliases.empty() || !Chance(0.5) ? mAliases.size() : Below(mAliases.size());
            if (alias < mAliases.size() && IsBuiltIn(mAliases[alias].mBaseText) &&
                mAliases[alias].mBaseText.find("INT") != std::string::npos &&
                Reachable(file, mAliasFiles[alias], mAliases[alias].mPackage))
                type.mBaseText =
                    NameFrom(file, mAliasFiles[alias], mAliases[alias].mPackage, mAliases[alias].mName);
        }
        // The built-in integer that the values are of.
        std::string integer = type.mBaseText;
        for (std::size_t a = 0; a < mAliases.size(); ++a)
            if (mAliases[a].mName == integer || mAliases[a].Full() == integer)
                integer = mAliases[a].mBaseText;
        const int items = Between(0, 3);
        for (int i = 0; i < items; ++i)
            type.mItems.emplace_back(type.mName + "_" + std::to_string(i), mFeatures.mEdgeItems && Chance(0.5)
                                                                               ? Pick(EdgesOf(integer))
                                                                               : std::to_string(i * 7));
        mEnums.push_back(type);
        if (!mFeatures.mAliasedEnumerations)
            mEnumFiles.push_back(FileOfPackage(type.mPackage));
    }

    /// The least and the greatest value of a built-in integer, and -1 where it is signed, as a file
    /// writes them.
    static std::vector<std::string> EdgesOf(const std::string& integer)
    {
        const auto of = [](auto least) {
            using T = decltype(least);
            std::vector<std::string> edges = {std::to_string(+std::numeric_limits<T>::min()),
                                              std::to_string(+std::numeric_limits<T>::max())};
            if constexpr (std::is_signed_v<T>)
                edges.push_back("-1");
            return edges;
        };
        static const std::map<std::string, std::vector<std::string>> all = {
            {"INT8", of(std::int8_t())},     {"UINT8", of(std::uint8_t())},   {"INT16", of(std::int16_t())},
            {"UINT16", of(std::uint16_t())}, {"INT32", of(std::int32_t())},   {"UINT32", of(std::uint32_t())},
            {"INT64", of(std::int64_t())},   {"UINT64", of(std::uint64_t())},
        };
        const auto found = all.find(integer);
        return found != all.end() ? found->second : std::vector<std::string>{"0"};
    }

    void NameTemplate(int index)
    {
        TemplateSpec type;
        type.mPackage = PackageOfNewItem();
        type.mName = "T" + std::to_string(index) + LongSuffix();
        if (mFeatures.mSharedShortNames && index > 0 && Chance(0.2))
        {
            // The short name of an earlier template of another package.
            const TemplateSpec& other = mNamed[Below(mNamed.size())];
            TemplateSpec renamed = type;
            renamed.mName = other.mName;
            // Not in the root package, whose full names are short: a file that uses a package with that
            // short name would find the other while the root one is not loaded yet.
            if (other.mPackage != type.mPackage && !other.mPackage.empty() && !type.mPackage.empty() &&
                !mFullNames.count(renamed.Full()))
                type.mName = other.mName;
        }
        if (mFeatures.mMixedPackages && Chance(0.15))
        {
            // In any file: with a dotted name in the file's own block, or in a nested block of another
            // package.
            TemplateSpec moved = type;
            moved.mFile = Below(mFiles.size());
            const std::string& own = mFiles[moved.mFile].mPackage;
            std::vector<std::string> others;
            for (const FileSpec& f : mFiles)
                if (!f.mPackage.empty() && f.mPackage != own &&
                    std::find(others.begin(), others.end(), f.mPackage) == others.end())
                    others.push_back(f.mPackage);
            moved.mForeign = true;
            if (!others.empty() && Chance(0.5))
            {
                moved.mNested = true;
                moved.mPackage = Pick(others);
            }
            else
            {
                moved.mPackage = own;
                moved.mName = "sub." + moved.mName;
            }
            if (!mFullNames.count(moved.Full()))
                type = moved;
        }
        // `sub.T1` of `pa` is found by the short name `T1` too, through a "using" of `pa.sub`.
        mShortNames.insert(type.mName.substr(type.mName.rfind('.') + 1));
        mFullNames.insert(type.Full());
        mNamed.push_back(type);
    }

    void MakeTemplate(std::size_t index)
    {
        TemplateSpec type = mNamed[index];
        type.mTexts = RandomTexts();
        const int kind = Between(0, 9);
        if (kind == 0 && mFeatures.mFunctions)
            type.mKind = Kind::kFunction;
        else if (kind == 1 && mFeatures.mRelations)
            type.mKind = Kind::kRelation;
        if (!type.mForeign)
            type.mFile = FileOfPackage(type.mPackage);
        mReferrerForeign = type.mForeign;
        if (!mFeatures.mCrossFileParents)
        {
            // Only parents of the same file.
        }
        type.mVersions = {1};
        if (mFeatures.mVersions)
            for (int v = 2;
                 v <= (mFeatures.mManyVersions ? 6 : 3) && Chance(mFeatures.mManyVersions ? 0.6 : 0.3); ++v)
                type.mVersions.push_back(v);

        // Parents among the templates before it, for any of its versions.
        std::vector<std::size_t> candidates;
        for (std::size_t p = 0; p < mTemplates.size(); ++p)
            if ((mFeatures.mCrossFileParents || mTemplates[p].mFile == type.mFile) &&
                Reachable(type.mFile, mTemplates[p].mFile, mTemplates[p].mPackage))
                candidates.push_back(p);
        for (const int version : type.mVersions)
        {
            const int parents = candidates.empty() ? 0 : Between(0, version == 1 ? 2 : 1);
            for (int i = 0; i < parents; ++i)
            {
                const std::size_t parent = Pick(candidates);
                bool already = false;
                for (const ExtendsSpec& e : type.mExtends)
                    already = already || e.mParent == parent;
                if (already || mTemplates[parent].mKind != Kind::kTemplate)
                    continue;
                const int parentVersion = Pick(mTemplates[parent].mVersions);
                type.mExtends.push_back({version, parent, parentVersion,
                                         NameFrom(type.mFile, mTemplates[parent].mFile,
                                                  mTemplates[parent].mPackage, mTemplates[parent].mName)});
            }
        }
        if (mFeatures.mUndefinedNames && type.mKind == Kind::kTemplate && Chance(0.08))
            type.mExtends.push_back({type.mVersions.back(), kUndefinedParent, 1, "zz.Fixture"});
        if (type.mKind == Kind::kFunction)
        {
            mAnyKind = mFeatures.mFunctionsAnywhere;
            type.mInput = TypeText(type.mFile, mTemplates.size());
            type.mOutput = TypeText(type.mFile, mTemplates.size());
            mAnyKind = false;
        }
        mReferrerForeign = false;
        mTemplates.push_back(type);
    }

    /// The property names that version `version` of template `index` has or inherits, each with the full
    /// names of the templates that declare it.
    std::map<std::string, std::set<std::string>> Visible(std::size_t index, int version, bool own = true)
    {
        std::map<std::string, std::set<std::string>> names;
        const TemplateSpec& type = mTemplates[index];
        for (const ExtendsSpec& e : type.mExtends)
            if (e.mVersion <= version && e.mParent != kUndefinedParent)
                for (auto& [name, owners] : Visible(e.mParent, e.mParentVersion))
                    names[name].insert(owners.begin(), owners.end());
        for (const PropertySpec& p : type.mProperties)
            if (own && p.mVersion <= version)
                names[p.mName] = {type.Full()};
        return names;
    }

    /// The versions of template `index` that exist: those its element makes.
    int VersionOf(std::size_t index, int version) const
    {
        int found = 1;
        for (const int v : mTemplates[index].mVersions)
            if (v <= version)
                found = v;
        return found;
    }

    void MakeProperties(std::size_t index)
    {
        static const std::vector<std::string> names = {"kind", "size", "x", "y", "label", "next", "t"};
        TemplateSpec& type = mTemplates[index];
        mReferrerForeign = type.mForeign;
        mUndefinedAllowed = true;
        for (const int version : type.mVersions)
        {
            const int count = Between(version == 1 ? 0 : (mFeatures.mEqualVersions ? 0 : 1), 3);
            for (int i = 0; i < count; ++i)
            {
                const auto visible = Visible(index, version);
                PropertySpec property;
                property.mTexts = RandomTexts();
                property.mVersion = version;
                property.mName =
                    mFeatures.mLongNames && Chance(0.1) ? "p_" + std::string(250, 'q') : Pick(names);
                const auto seen = visible.find(property.mName);
                bool own = false, inherited = false;
                for (const PropertySpec& p : type.mProperties)
                    own = own || p.mName == property.mName;
                if (seen != visible.end())
                    inherited = !own;
                if (own)
                {
                    // A newer definition of a property of an earlier version.
                    bool earlier = false;
                    for (const PropertySpec& p : type.mProperties)
                        earlier = earlier || (p.mName == property.mName && p.mVersion < version);
                    bool same = false;
                    for (const PropertySpec& p : type.mProperties)
                        same = same || (p.mName == property.mName && p.mVersion == version);
                    if (!mFeatures.mNewerPropertyTypes || !earlier || same)
                        continue;
                    property.mTypeText = TypeText(type.mFile, index);
                }
                else if (inherited)
                {
                    if (!mFeatures.mOverrides || seen->second.size() != 1)
                        continue;
                    property.mOverride = true;
                    const std::string owner = *seen->second.begin();
                    const TypeSpecOf found = FindPropertyType(owner, property.mName);
                    if (mFeatures.mUntypedOverrides && Chance(0.4))
                        property.mTypeText.clear();
                    else if (found.mText.empty())
                        continue;
                    else
                        property.mTypeText = found.mText;
                    property.mRecordTyped = found.mRecord;
                }
                else
                    property.mTypeText = TypeText(type.mFile, index);
                if (!property.mOverride)
                    property.mRecordTyped = IsRecordText(property.mTypeText);
                // A type that nothing defines has no values.
                for (bool& value : property.mValues)
                    value = Chance(0.4) && (mFeatures.mRecordDefaults || !property.mRecordTyped) &&
                            !property.mTypeText.starts_with("zz.");
                property.mInline = Chance(0.5);
                type.mProperties.push_back(property);
            }
        }
        mReferrerForeign = false;
        mUndefinedAllowed = false;
    }

    struct TypeSpecOf
    {
        std::string mText;
        bool mRecord = false;
    };

    /// The type text of the property `name` that template `owner` declares, written with full names.
    TypeSpecOf FindPropertyType(const std::string& owner, const std::string& name)
    {
        for (const TemplateSpec& t : mTemplates)
            if (t.Full() == owner)
                for (auto p = t.mProperties.rbegin(); p != t.mProperties.rend(); ++p)
                    if (p->mName == name && !p->mTypeText.empty())
                        return {FullTypeText(t.mFile, p->mTypeText), p->mRecordTyped};
        return {};
    }

    /// `text` written in file `file` with its short names made full, so that another file may use it.
    std::string FullTypeText(std::size_t file, const std::string& text)
    {
        std::size_t end = text.find_first_of("*[");
        if (end == std::string::npos)
            end = text.size();
        std::string name = text.substr(0, end);
        if (name.find('.') == std::string::npos && !IsBuiltIn(name) && !mFiles[file].mPackage.empty())
            name = mFiles[file].mPackage + "." + name;
        return name + text.substr(end);
    }

    static bool IsBuiltIn(const std::string& name)
    {
        static const std::set<std::string> all = {"BOOL",   "INT8",   "UINT8", "INT16",  "UINT16",
                                                  "INT32",  "UINT32", "INT64", "UINT64", "FLOAT",
                                                  "DOUBLE", "STRING", "VOID"};
        return all.count(name) != 0;
    }

    /// Whether values of `text` hold records: a template, or an array of them (so, not a reference).
    bool IsRecordText(const std::string& text) const
    {
        if (text.find('*') != std::string::npos)
            return false;
        const std::string name = text.substr(0, text.find('['));
        for (const TemplateSpec& t : mTemplates)
            if (t.mName == name || t.Full() == name)
                return true;
        return false;
    }

    std::vector<ItemSpec> MakeItems(const std::map<std::string, std::set<std::string>>& visible, int depth)
    {
        std::vector<ItemSpec> items;
        std::vector<std::string> names;
        for (const auto& [name, owners] : visible)
            names.push_back(name);
        for (int i = Between(0, 3); i > 0; --i)
        {
            ItemSpec item;
            item.mTexts = RandomTexts();
            // Comments in front of a group nested in a group are given to the next property.
            if (depth > 0)
                item.mTexts.mComment.clear();
            if (depth < (mFeatures.mDeepGroups ? 4 : 2) && Chance(0.3))
            {
                item.mGroup = true;
                item.mName = "G" + std::to_string(mGroups++) + LongSuffix();
                item.mItems = MakeItems(visible, depth + 1);
                item.mTexts.mComment.clear();
            }
            else if (!names.empty())
                item.mName = Pick(names);
            else
                continue;
            items.push_back(item);
        }
        return items;
    }

    void MakeView()
    {
        ViewSpec view;
        view.mTexts = RandomTexts();
        view.mName = "V" + std::to_string(mViews.size()) + LongSuffix();
        view.mTemplate = Below(mTemplates.size());
        // One of a template in a nested block would come before the template.
        if (mTemplates[view.mTemplate].mNested)
            return;
        const TemplateSpec& type = mTemplates[view.mTemplate];
        if (mFeatures.mAnnotationVersions && Chance(0.5))
            view.mVersion = Pick(type.mVersions);
        view.mItems =
            MakeItems(Visible(view.mTemplate, view.mVersion ? view.mVersion : type.mVersions.back()), 0);
        mViews.push_back(view);
    }

    void MakeBindingSet()
    {
        BindingSetSpec set;
        set.mTexts = RandomTexts();
        set.mName = "B" + std::to_string(mBindingSets.size()) + LongSuffix();
        set.mTemplate = Below(mTemplates.size());
        if (mTemplates[set.mTemplate].mNested)
            return;
        const TemplateSpec& type = mTemplates[set.mTemplate];
        if (mFeatures.mAnnotationVersions && Chance(0.5))
            set.mVersion = Pick(type.mVersions);
        static const std::vector<std::string> conditions = {"^arm.*", "t[0-9]+", ".", ".*"};
        std::vector<std::string> names;
        for (const auto& [name, owners] :
             Visible(set.mTemplate, set.mVersion ? set.mVersion : type.mVersions.back()))
            names.push_back(name);
        if (!names.empty())
            for (int i = Between(0, 2); i > 0; --i)
            {
                const std::string& name = Pick(names);
                set.mBindings.emplace_back(name, Pick(conditions));
            }
        mBindingSets.push_back(set);
    }

    /// Puts every item in its file, in random order; a view or binding set after its template when they
    /// share a file, and in the template's file or one loaded after it otherwise.
    void PlaceElements()
    {
        for (std::size_t i = 0; i < mAliases.size(); ++i)
            mFiles[mAliasFiles[i]].mElements.emplace_back(Element::kAlias, i);
        for (std::size_t i = 0; i < mEnums.size(); ++i)
            mFiles[mEnumFiles[i]].mElements.emplace_back(Element::kEnum, i);
        for (std::size_t i = 0; i < mTemplates.size(); ++i)
            if (mTemplates[i].mNested)
                mFiles[mTemplates[i].mFile].mNested.push_back(i);
            else
                mFiles[mTemplates[i].mFile].mElements.emplace_back(Element::kTemplate, i);
        for (FileSpec& file : mFiles)
            std::shuffle(file.mElements.begin(), file.mElements.end(), mRandom);
        // The input and output of a function named where it is read: unless asked otherwise, a function goes
        // last.
        for (std::size_t i = 0; i < mTemplates.size() && !mFeatures.mFunctionsAnywhere; ++i)
            if (mTemplates[i].mKind == Kind::kFunction && !mTemplates[i].mNested)
            {
                auto& elements = mFiles[mTemplates[i].mFile].mElements;
                elements.erase(std::find(elements.begin(), elements.end(), std::pair(Element::kTemplate, i)));
                elements.emplace_back(Element::kTemplate, i);
            }
        const auto placeAfter = [&](Element element, std::size_t index, std::size_t type) {
            const std::size_t f = mTemplates[type].mFile;
            auto& elements = mFiles[f].mElements;
            // After the template and the ancestors it has in the file, whose properties it may name.
            std::size_t from = 0;
            std::vector<std::size_t> pending = {type};
            while (!pending.empty())
            {
                const std::size_t t = pending.back();
                pending.pop_back();
                if (mTemplates[t].mFile == f && !mTemplates[t].mNested)
                {
                    const auto at =
                        std::find(elements.begin(), elements.end(), std::pair(Element::kTemplate, t));
                    from = std::max(from, static_cast<std::size_t>(at - elements.begin()) + 1);
                }
                for (const ExtendsSpec& e : mTemplates[t].mExtends)
                    if (e.mParent != kUndefinedParent)
                        pending.push_back(e.mParent);
            }
            const std::size_t position = from + Below(elements.size() - from + 1);
            elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(position), {element, index});
            return f;
        };
        for (std::size_t i = 0; i < mViews.size(); ++i)
        {
            const std::size_t f = placeAfter(Element::kView, i, mViews[i].mTemplate);
            const TemplateSpec& type = mTemplates[mViews[i].mTemplate];
            mViews[i].mTemplateText = NameFrom(f, type.mFile, type.mPackage, type.mName);
        }
        for (std::size_t i = 0; i < mBindingSets.size(); ++i)
        {
            const std::size_t f = placeAfter(Element::kBindingSet, i, mBindingSets[i].mTemplate);
            const TemplateSpec& type = mTemplates[mBindingSets[i].mTemplate];
            mBindingSets[i].mTemplateText = NameFrom(f, type.mFile, type.mPackage, type.mName);
        }
        // An override without a type takes that of the property it overrides, which must be known when
        // the override is read: a parent further down the same file is not yet.
        for (std::size_t i = 0; i < mTemplates.size(); ++i)
            for (PropertySpec& property : mTemplates[i].mProperties)
                if (property.mOverride && property.mTypeText.empty() && !AncestorsAhead(i))
                    property.mTypeText =
                        FindPropertyType(*Visible(i, property.mVersion, false)[property.mName].begin(),
                                         property.mName)
                            .mText;
        for (std::size_t f = 0; f < mFiles.size(); ++f)
            if (mFeatures.mOwnUsings && !mFiles[f].mPackage.empty() && Chance(0.2))
                AddUsing(f, mFiles[f].mPackage);
        for (std::size_t f = 0; f < mFiles.size(); ++f)
            if (mFeatures.mUsingsOfNothing && Chance(0.2))
                AddUsing(f, "zz.none");
    }

    /// Whether every ancestor of template `index` in its file comes before it there.
    bool AncestorsAhead(std::size_t index)
    {
        const auto& elements = mFiles[mTemplates[index].mFile].mElements;
        const auto position = [&](std::size_t t) {
            return std::find(elements.begin(), elements.end(), std::pair(Element::kTemplate, t)) -
                   elements.begin();
        };
        for (const ExtendsSpec& e : mTemplates[index].mExtends)
            if (e.mParent == kUndefinedParent || mTemplates[e.mParent].mNested ||
                mTemplates[e.mParent].mFile != mTemplates[index].mFile ||
                position(e.mParent) > position(index) || !AncestorsAhead(e.mParent))
                return false;
        return true;
    }

    // Rendering.
    std::string RenderFile(std::size_t index, TemplateManager* types)
    {
        const FileSpec& file = mFiles[index];
        std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n";
        if (!file.mLeadingComment.empty())
            text += "<!--" + file.mLeadingComment + "-->\n";
        text += "<templates";
        if (!file.mPackage.empty())
            text += " package='" + file.mPackage + "'";
        text += ">\n";
        for (const std::string& package : file.mUsings)
            text += "\t<using package='" + package + "'/>\n";
        for (const auto& [element, item] : file.mElements)
            switch (element)
            {
            case Element::kAlias:
                text += RenderAlias(item, types);
                break;
            case Element::kEnum:
                text += RenderEnum(item, types);
                break;
            case Element::kTemplate:
                text += RenderTemplate(item, types);
                break;
            case Element::kView:
                text += RenderView(item, types);
                break;
            case Element::kBindingSet:
                text += RenderBindingSet(item, types);
                break;
            }
        // A nested block switches the package for the rest of the file.
        std::map<std::string, std::string> blocks;
        for (const std::size_t item : file.mNested)
            blocks[mTemplates[item].mPackage] += RenderTemplate(item, types);
        for (const auto& [package, content] : blocks)
            text += "\t<templates package='" + package + "'>\n" + content + "\t</templates>\n";
        return text + "</templates>\n";
    }

    std::string RenderAlias(std::size_t index, TemplateManager* types)
    {
        const AliasSpec& alias = mAliases[index];
        std::string text = OpenNamed(alias.mTexts, "\t") + "\t<type name='" + alias.mName + "' type='" +
                           EscapeXml(alias.mBaseText) + "'";
        if (alias.mAlign)
            text += " align='" + std::to_string(alias.mAlign) + "'";
        text += ">\n" + CloseTexts(alias.mTexts, "\t\t") + "\t</type>\n";
        if (types)
        {
            const std::string full = alias.Full();
            AddFact(TextsFact(alias.mTexts), [full](TemplateManager& t) {
                const Type* type = t.GetType(full.c_str());
                return type ? DumpTexts(*type) : "missing alias " + full;
            });
        }
        return text;
    }

    std::string RenderEnum(std::size_t index, TemplateManager* types)
    {
        const EnumSpec& type = mEnums[index];
        std::string text = OpenNamed(type.mTexts, "\t") + "\t<enum name='" + type.mName + "' type='" +
                           type.mBaseText + "'>\n";
        for (const auto& [name, value] : type.mItems)
            text += "\t\t<item name='" + name + "' value='" + value + "'/>\n";
        text += CloseTexts(type.mTexts, "\t\t") + "\t</enum>\n";
        if (types)
        {
            const std::string full = type.Full();
            std::string expected = TextsFact(type.mTexts);
            for (const auto& [name, value] : type.mItems)
                expected += " " + name + "=" + value;
            AddFact(expected, [full](TemplateManager& t) {
                const Enumeration* e = t.GetEnumeration(full.c_str());
                if (!e)
                    return "missing enumeration " + full;
                std::string text = DumpTexts(*e);
                for (std::size_t i = 0; i < e->GetItemCount(); ++i)
                {
                    std::string item = DumpValue(e->GetItemAt(i)->GetValue());
                    std::string name = e->GetItemAt(i)->GetName();
                    name = name.substr(name.rfind('.') + 1);
                    text += " " + name + "=" + item.substr(item.find(':') + 1);
                }
                return text;
            });
        }
        return text;
    }

    std::string RenderTemplate(std::size_t index, TemplateManager* types)
    {
        const TemplateSpec& type = mTemplates[index];
        static const char* const elements[] = {"template", "function", "directed_relation"};
        const char* element = elements[static_cast<int>(type.mKind)];
        std::string text = OpenNamed(type.mTexts, "\t") + "\t<" + element + " name='" + type.mName + "'>\n";
        if (type.mKind == Kind::kFunction)
        {
            text += "\t\t<input type='" + EscapeXml(type.mInput) + "'/>\n";
            text += "\t\t<output type='" + EscapeXml(type.mOutput) + "'/>\n";
        }
        for (const ExtendsSpec& e : type.mExtends)
        {
            text += "\t\t<extends";
            if (e.mVersion != 1)
                text += " version='" + std::to_string(e.mVersion) + "'";
            text += " template='" + e.mText + "'";
            if (e.mParentVersion != 1)
                text += " templateVersion='" + std::to_string(e.mParentVersion) + "'";
            text += "/>\n";
        }
        // A later version that neither has parents nor properties of its own is made by an "extends" of
        // a parent it already has, or of the root.
        for (const int version : type.mVersions)
        {
            bool made = version == 1;
            const ExtendsSpec* had = nullptr;
            for (const ExtendsSpec& e : type.mExtends)
            {
                made = made || e.mVersion == version;
                if (!had && e.mVersion < version)
                    had = &e;
            }
            if (!made)
                text += "\t\t<extends version='" + std::to_string(version) + "' template='" +
                        (had ? had->mText : std::string("Object")) + "'" +
                        (had && had->mParentVersion != 1
                             ? " templateVersion='" + std::to_string(had->mParentVersion) + "'"
                             : std::string()) +
                        "/>\n";
        }
        for (const PropertySpec& property : type.mProperties)
            text += RenderProperty(type, property, types);
        text += CloseTexts(type.mTexts, "\t\t") + "\t</" + element + ">\n";
        if (types)
            AddTemplateFacts(index);
        return text;
    }

    void AddTemplateFacts(std::size_t index)
    {
        const TemplateSpec& type = mTemplates[index];
        const std::string full = type.Full();
        const std::string file = mFiles[type.mFile].mPath;
        std::string expected =
            "file=" + file + " kind=" + std::to_string(static_cast<int>(type.mKind)) + TextsFact(type.mTexts);
        AddFact(expected, [full, file](TemplateManager& t) {
            Template* found = t.GetTemplateVersion(full.c_str(), 1);
            if (!found)
                return "missing template " + full;
            const std::string name = found->GetFileName();
            const int kind = dynamic_cast<Function*>(found) ? 1 : dynamic_cast<Relation*>(found) ? 2 : 0;
            return "file=" + std::string(name.ends_with(file) ? file : name) +
                   " kind=" + std::to_string(kind) + DumpTexts(*found);
        });
        for (const int version : type.mVersions)
        {
            std::set<std::string> parents;
            for (const ExtendsSpec& e : type.mExtends)
                if (e.mVersion <= version)
                    parents.insert(e.mParent == kUndefinedParent
                                       ? e.mText + "#1"
                                       : mTemplates[e.mParent].Full() + "#" +
                                             std::to_string(VersionOf(e.mParent, e.mParentVersion)));
            std::string list;
            for (const std::string& p : parents)
                list += p + " ";
            AddFact("parents of " + full + "#" + std::to_string(version) + ": " + list,
                    [full, version](TemplateManager& t) {
                        const Template* found = t.GetTemplateVersion(full.c_str(), version);
                        if (!found)
                            return "missing version " + full + "#" + std::to_string(version);
                        std::set<std::string> keys;
                        for (std::size_t i = 0; i < found->GetParentCount(); ++i)
                            if (found->GetParentAt(i) != t.GetRoot())
                                keys.insert(found->GetParentAt(i)->GetKey());
                        std::string list;
                        for (const std::string& k : keys)
                            list += k + " ";
                        return "parents of " + full + "#" + std::to_string(version) + ": " + list;
                    });
        }
    }

    static std::string TextsFact(const Texts& texts)
    {
        std::string text = " comment=" + texts.mComment;
        for (const auto& [language, content] : texts.mLabels)
            text += " label[" + language + "]=" + content;
        for (const auto& [language, content] : texts.mDescriptions)
            text += " description[" + language + "]=" + content;
        return text;
    }

    static std::string DumpTexts(const NamedObject& object)
    {
        std::string text = " comment=" + TextOf(object.GetComment());
        for (int i = 0; i < object.GetLabelCount(); ++i)
            text +=
                " label[" + Language(object.GetLabelLanguageAt(i)) + "]=" + TextOf(object.GetLabelTextAt(i));
        for (int i = 0; i < object.GetDescriptionCount(); ++i)
            text += " description[" + Language(object.GetDescriptionLanguageAt(i)) +
                    "]=" + TextOf(object.GetDescriptionTextAt(i));
        return text;
    }

    static std::string Language(const char* code) { return code ? code : ""; }

    void AddFact(std::string expected, std::function<std::string(TemplateManager&)> what)
    {
        mFacts.push_back({std::move(expected), std::move(what)});
    }

    std::string RenderProperty(const TemplateSpec& type, const PropertySpec& property, TemplateManager* types)
    {
        const char* element = property.mOverride ? "override" : "attribute";
        std::string text =
            OpenNamed(property.mTexts, "\t\t") + "\t\t<" + element + " name='" + property.mName + "'";
        if (!property.mTypeText.empty())
            text += " type='" + EscapeXml(property.mTypeText) + "'";
        if (property.mVersion != 1)
            text += " version='" + std::to_string(property.mVersion) + "'";
        std::string children;
        static const char* const kinds[] = {"defaultvalue", "maxvalue", "minvalue"};
        std::string expected[3] = {"none", "none", "none"};
        const Property* found = nullptr;
        for (int v = 1; types && v <= kMostVersions && !found; ++v)
            if (const Template* version = types->GetTemplateVersion(type.Full().c_str(), v))
                if (const Property* listed = version->GetProperty(property.mName.c_str(), false);
                    listed && listed->GetVersion() == property.mVersion)
                    found = listed;
        const auto* attribute = dynamic_cast<const AttributeProperty*>(found);
        for (int k = 0; k < 3; ++k)
        {
            if (!property.mValues[k] || !attribute || !attribute->GetType())
                continue;
            std::unique_ptr<IValue> value(NewValueOf(*attribute->GetType()));
            if (!value)
                continue;
            Randomize(*value, 0);
            expected[k] = DumpValue(value.get());
            if (property.mInline && IsInlineValue(*value))
                text += std::string(" ") + kinds[k] + "='" + EscapeXml(ScalarText(*value)) + "'";
            else
            {
                children += std::string("\t\t\t<") + kinds[k];
                if (Chance(0.3))
                    children += " type='" + std::string(value->GetType()->GetFullName()) + "'";
                std::string own;
                const std::string inner = ValueContent(*value, &own);
                children += own + (inner.empty() ? "/>\n" : ">" + inner + "</" + kinds[k] + ">\n");
            }
        }
        text += ">\n" + children + CloseTexts(property.mTexts, "\t\t\t") + "\t\t</" + element + ">\n";
        if (types)
        {
            const std::string full = type.Full();
            const std::string name = property.mName;
            const int version = property.mVersion;
            const bool isOverride = property.mOverride;
            std::string facts = std::string(isOverride ? "override" : "attribute") + " " + name + "@" +
                                std::to_string(version) + TextsFact(property.mTexts);
            for (const std::string& value : expected)
                facts += " " + value;
            AddFact(facts, [=](TemplateManager& t) {
                // The versions that list the property own it or share it.
                const Property* p = nullptr;
                for (int v = 1; v <= kMostVersions && !p; ++v)
                    if (const Template* owner = t.GetTemplateVersion(full.c_str(), v))
                        if (const Property* listed = owner->GetProperty(name.c_str(), false);
                            listed && listed->GetVersion() == version)
                            p = listed;
                if (!p)
                    return "missing property " + full + "#" + std::to_string(version) + "." + name;
                std::string text =
                    std::string(dynamic_cast<const PropertyOverride*>(p) ? "override" : "attribute") + " " +
                    p->GetName() + "@" + std::to_string(p->GetVersion()) + DumpTexts(*p);
                const auto* a = dynamic_cast<const AttributeProperty*>(p);
                for (const IValue* value : {a ? a->GetDefaultValue() : nullptr,
                                            a ? a->GetMaxValue() : nullptr, a ? a->GetMinValue() : nullptr})
                    text += " " + DumpValue(value);
                return text;
            });
        }
        return text;
    }

    std::string RenderItems(const std::vector<ItemSpec>& items, const std::string& indent)
    {
        std::string text;
        for (const ItemSpec& item : items)
        {
            text += OpenNamed(item.mTexts, indent);
            if (item.mGroup)
                text += indent + "<group name='" + item.mName + "'>\n" +
                        RenderItems(item.mItems, indent + "\t") + CloseTexts(item.mTexts, indent + "\t") +
                        indent + "</group>\n";
            else
                text += indent + "<property name='" + item.mName + "'>" + CloseTexts(item.mTexts, "") +
                        "</property>\n";
        }
        return text;
    }

    static std::string DumpItemSpecs(const std::vector<ItemSpec>& items)
    {
        std::string text;
        for (const ItemSpec& item : items)
        {
            text += (item.mGroup ? "(" : "") + item.mName + TextsFact(item.mTexts) + ";";
            if (item.mGroup)
                text += DumpItemSpecs(item.mItems) + ")";
        }
        return text;
    }

    static std::string DumpItems(const Group& group)
    {
        std::string text;
        for (std::size_t i = 0; i < group.GetViewItemCount(); ++i)
        {
            const ViewItem* item = group.GetViewItemAt(i);
            if (const auto* inner = dynamic_cast<const Group*>(item))
                text +=
                    "(" + std::string(inner->GetName()) + DumpTexts(*inner) + ";" + DumpItems(*inner) + ")";
            else if (const auto* shown = dynamic_cast<const ViewProperty*>(item))
                text += std::string(shown->GetProperty() ? shown->GetProperty()->GetName() : "?") +
                        DumpTexts(*shown) + ";";
        }
        return text;
    }

    static std::string VersionText(int version)
    {
        return version ? " version='" + std::to_string(version) + "'" : std::string();
    }

    std::string RenderView(std::size_t index, TemplateManager* types)
    {
        const ViewSpec& view = mViews[index];
        std::string text = OpenNamed(view.mTexts, "\t") + "\t<view name='" + view.mName + "' template='" +
                           view.mTemplateText + "'" + VersionText(view.mVersion) + ">\n" +
                           RenderItems(view.mItems, "\t\t") + CloseTexts(view.mTexts, "\t\t") + "\t</view>\n";
        if (types)
        {
            const std::string full = mTemplates[view.mTemplate].Full();
            const std::string name = view.mName;
            AddFact(name + TextsFact(view.mTexts) + " " + DumpItemSpecs(view.mItems),
                    [full, name](TemplateManager& t) {
                        const Template* owner = t.GetTemplate(full.c_str());
                        View* found = owner ? t.GetView(owner, name.c_str(), true) : nullptr;
                        for (int v = 1; !found && v <= kMostVersions; ++v)
                            if (const Template* version = t.GetTemplateVersion(full.c_str(), v))
                                found = t.GetView(version, name.c_str(), false);
                        if (!found)
                            return "missing view " + name + " of " + full;
                        return name + DumpTexts(*found) + " " + DumpItems(*found);
                    });
        }
        return text;
    }

    std::string RenderBindingSet(std::size_t index, TemplateManager* types)
    {
        const BindingSetSpec& set = mBindingSets[index];
        std::string text = OpenNamed(set.mTexts, "\t") + "\t<bindingset name='" + set.mName + "' template='" +
                           set.mTemplateText + "'" + VersionText(set.mVersion) + ">\n";
        std::string expected = set.mName + TextsFact(set.mTexts);
        for (const auto& [property, condition] : set.mBindings)
        {
            text += "\t\t<binding property='" + property + "' condition='" + EscapeXml(condition) + "'/>\n";
            expected += " " + property + ":" + condition;
        }
        text += CloseTexts(set.mTexts, "\t\t") + "\t</bindingset>\n";
        if (types)
        {
            const std::string full = mTemplates[set.mTemplate].Full();
            const std::string name = set.mName;
            AddFact(expected, [full, name](TemplateManager& t) {
                BindingSet* found = nullptr;
                for (int v = 1; !found && v <= kMostVersions; ++v)
                    if (const Template* version = t.GetTemplateVersion(full.c_str(), v))
                        found = t.GetBindingSet(version, name.c_str(), false);
                if (!found)
                    return "missing binding set " + name + " of " + full;
                std::string text = name + DumpTexts(*found);
                for (std::size_t i = 0; i < found->GetBindingCount(); ++i)
                {
                    const Binding* binding = found->GetBindingAt(i);
                    text += " " +
                            std::string(binding->GetProperty() ? binding->GetProperty()->GetName() : "?") +
                            ":" + TextOf(binding->GetCondition());
                }
                return text;
            });
        }
        return text;
    }

    // Values.
    static bool IsInlineValue(const IValue& value)
    {
        return !dynamic_cast<const IArrayValue*>(&value) && !dynamic_cast<const IInstance*>(&value);
    }

    template <class T>
    T RandomNumber()
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            using Limits = std::numeric_limits<T>;
            const std::vector<T> special = {T(0),
                                            -T(0),
                                            T(0.1),
                                            T(-1.5),
                                            Limits::infinity(),
                                            -Limits::infinity(),
                                            Limits::quiet_NaN(),
                                            -Limits::quiet_NaN(),
                                            Limits::max(),
                                            Limits::lowest(),
                                            Limits::denorm_min(),
                                            Limits::min(),
                                            Limits::epsilon()};
            if (Chance(0.5))
                return Pick(special);
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            const T random = std::bit_cast<T>(static_cast<Bits>(SixtyFourBits()));
            return std::isnan(random) ? T(1) : random;
        }
        else if constexpr (std::is_same_v<T, bool>)
            return Chance(0.5);
        else
        {
            using Limits = std::numeric_limits<T>;
            const std::vector<T> special = {T(0), T(1), Limits::max(), Limits::min(), T(Limits::max() / 3)};
            if (Chance(0.5))
                return Pick(special);
            return static_cast<T>(SixtyFourBits());
        }
    }

    std::string RandomPath()
    {
        std::string path;
        for (int i = Between(1, 3); i > 0; --i)
        {
            if (!path.empty())
                path += '.';
            path += Pick(std::vector<std::string>{"pa", "x1", "kind", "T0", "deep_1"});
            if (Chance(0.2))
                path += "[" + std::to_string(Between(0, 4)) + "]";
        }
        return path;
    }

    /// A new value of `type` as a file holds it: that of an enumeration is one of its base.
    static IValue* NewValueOf(const Type& type)
    {
        if (const auto* enumeration = dynamic_cast<const Enumeration*>(&type);
            enumeration && enumeration->GetBaseType())
            return NewValueOf(*enumeration->GetBaseType());
        return type.NewValue();
    }

    /// Fills `value` with random contents: every slot of a record, every element of an array.
    void Randomize(IValue& value, int depth)
    {
        if (auto* flag = dynamic_cast<IBoolValue*>(&value))
            flag->SetValue(Chance(0.5));
        else if (auto* text = dynamic_cast<IStringValue*>(&value))
            text->SetValue(RandomText(true).c_str());
        else if (auto* reference = dynamic_cast<IReferenceValue*>(&value))
            reference->SetName(Chance(0.2) ? "" : RandomPath().c_str());
        else if (auto* array = dynamic_cast<IArrayValue*>(&value))
        {
            const auto* type = dynamic_cast<const ArrayType*>(value.GetType());
            const Type* content = type ? type->GetContentType() : nullptr;
            std::size_t count = type ? type->GetDimension() : 0;
            if (count == 0)
                count = depth > 2 ? 0 : Below(4);
            for (std::size_t i = 0; i < count && content; ++i)
            {
                array->SetContentValue(i, NewValueOf(*content));
                if (IValue* element = array->GetContentValue(i))
                    Randomize(*element, depth + 1);
            }
        }
        else if (auto* record = dynamic_cast<IInstance*>(&value))
        {
            for (std::size_t i = 0; i < record->GetAttributeInstanceCount(); ++i)
            {
                IAttributeInstance* slot = record->GetAttributeInstanceAt(i);
                if (slot->GetProperty() && slot->GetProperty()->GetType())
                    slot->SetValue(NewValueOf(*slot->GetProperty()->GetType()));
                if (IValue* member = slot->GetValue())
                    Randomize(*member, depth + 1);
            }
        }
#define QUOR_ASSETS_RANDOM_NUMBER(T)                                                                         \
    else if (auto* number = dynamic_cast<INumericValue<T>*>(&value)) number->SetValue(RandomNumber<T>());
        QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_RANDOM_NUMBER)
#undef QUOR_ASSETS_RANDOM_NUMBER
    }

    template <class T>
    static std::string NumberText(T number)
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            if (std::isnan(number))
                return std::signbit(number) ? "-nan" : "nan";
            if (std::isinf(number))
                return number < 0 ? "-inf" : "inf";
            char text[64];
            std::snprintf(text, sizeof text, "%.*g", std::numeric_limits<T>::max_digits10,
                          static_cast<double>(number));
            return text;
        }
        else
            return std::to_string(+number);
    }

    static std::string ScalarText(const IValue& value)
    {
        if (const auto* flag = dynamic_cast<const IBoolValue*>(&value))
            return flag->GetValue() ? "1" : "0";
        if (const auto* text = dynamic_cast<const IStringValue*>(&value))
            return text->GetValue();
        if (const auto* reference = dynamic_cast<const IReferenceValue*>(&value))
            return reference->GetName();
#define QUOR_ASSETS_NUMBER_TEXT(T)                                                                           \
    if (const auto* number = dynamic_cast<const INumericValue<T>*>(&value))                                  \
        return NumberText(number->GetValue());
        QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_NUMBER_TEXT)
#undef QUOR_ASSETS_NUMBER_TEXT
        return {};
    }

    /// The attributes and children of an element that holds `value`: its text as "value", the "value"
    /// elements of an array, the "attribute" elements of a record.
    std::string ValueContent(const IValue& value, std::string* attributes = nullptr)
    {
        if (IsInlineValue(value))
        {
            const std::string text = " value='" + EscapeXml(ScalarText(value)) + "'";
            if (attributes)
                *attributes += text;
            return {};
        }
        std::string children;
        if (const auto* array = dynamic_cast<const IArrayValue*>(&value))
            for (std::size_t i = 0; i < array->GetDimension(); ++i)
            {
                const IValue* element = array->GetContentValue(i);
                if (!element)
                    continue;
                std::string own;
                children += "<value type='" + std::string(element->GetType()->GetFullName()) + "'";
                const std::string inner = ValueContent(*element, &own);
                children += own + (inner.empty() ? "/>" : ">" + inner + "</value>");
            }
        else if (const auto* record = dynamic_cast<const IInstance*>(&value))
        {
            std::map<std::string, int> shortNames;
            for (std::size_t i = 0; i < record->GetAttributeInstanceCount(); ++i)
                if (const AttributeProperty* p = record->GetAttributeInstanceAt(i)->GetProperty())
                    ++shortNames[p->GetName()];
            for (std::size_t i = 0; i < record->GetAttributeInstanceCount(); ++i)
            {
                const IAttributeInstance* slot = record->GetAttributeInstanceAt(i);
                const AttributeProperty* p = slot->GetProperty();
                if (!p || !slot->GetValue())
                    continue;
                const bool full = shortNames[p->GetName()] > 1 || Chance(0.2);
                children +=
                    std::string("<attribute property='") + (full ? p->GetFullName() : p->GetName()) + "'";
                std::string own;
                const std::string inner = ValueContent(*slot->GetValue(), &own);
                children += own + (inner.empty() ? "/>" : ">" + inner + "</attribute>");
            }
        }
        return children;
    }

    /// A value's dump, without the ends of a relation.
    static std::string DumpMembers(const IValue* value)
    {
        std::string text = DumpValue(value);
        if (dynamic_cast<const IRelationValue*>(value))
            text.erase(text.rfind('}') + 1);
        return text;
    }

    void MakeAssets(TemplateManager& types, GeneratedModel& model)
    {
        // The types that values may have: every loaded type of the files, and the built-ins.
        std::vector<const Type*> candidates;
        for (const char* name : {"INT32", "STRING", "DOUBLE", "BOOL", "UINT8"})
            candidates.push_back(types.GetType(name));
        for (std::size_t i = 0; i < types.GetTypeCount(); ++i)
            if (*types.GetTypeAt(i)->GetFileName())
                candidates.push_back(types.GetTypeAt(i));
        for (std::size_t i = 0; i < types.GetEnumerationCount(); ++i)
            candidates.push_back(types.GetEnumerationAt(i));
        for (std::size_t i = 0; i < types.GetTemplateCount(); ++i)
        {
            Template* t = types.GetTemplateAt(i);
            if (*t->GetFileName() && t->GetVersion() == t->GetLatestVersion())
                candidates.push_back(t);
        }
        // The types that properties name: arrays of anything and references, which no alias need name.
        // Not records of an earlier version of a template (also in arrays), since an asset's element names
        // a template by its name, which reads as its latest version.
        const auto ofEarlierVersion = [](const Type* type) {
            while (const auto* array = dynamic_cast<const ArrayType*>(type))
                type = array->GetContentType();
            const auto* record = dynamic_cast<const Template*>(type);
            return record && record->GetVersion() != record->GetLatestVersion();
        };
        for (std::size_t i = 0; i < types.GetTemplateCount() && mFeatures.mAssetsOfPropertyTypes; ++i)
            for (std::size_t p = 0; p < types.GetTemplateAt(i)->GetPropertyCount(); ++p)
                if (const auto* attribute = dynamic_cast<const AttributeProperty*>(
                        types.GetTemplateAt(i)->GetPropertyAt(p, false));
                    attribute && attribute->GetType() &&
                    !std::string_view(attribute->GetType()->GetFullName()).starts_with("zz.") &&
                    !ofEarlierVersion(attribute->GetType()))
                    candidates.push_back(attribute->GetType());

        std::set<std::string> packages;
        for (const FileSpec& file : mFiles)
            if (!file.mPackage.empty())
                packages.insert(file.mPackage);
        int counter = 0;
        for (const std::string& package : packages)
        {
            if (Chance(0.3))
                continue;
            std::string folder = package;
            std::replace(folder.begin(), folder.end(), '.', '/');
            std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n<assets package='" + package + "'>\n";
            std::vector<std::string> names;
            for (int i = Between(1, 4); i > 0; --i)
            {
                const Type* type = Pick(candidates);
                std::unique_ptr<IValue> value(NewValueOf(*type));
                if (!value)
                    continue;
                Randomize(*value, 0);
                std::string attributes;
                const bool relation = dynamic_cast<IRelationValue*>(value.get()) != nullptr;
                if (relation && !mAssetNames.empty())
                {
                    // The ends name assets that exist.
                    const int ends = mFeatures.mHalfRelations ? Between(0, 3) : 3 * Between(0, 1);
                    if (ends & 1)
                        attributes += " source='" + Pick(mAssetNames) + "'";
                    if (ends & 2)
                        attributes += " target='" + Pick(mAssetNames) + "'";
                }
                const std::string inner = ValueContent(*value, &attributes);
                const std::string name = "x" + std::to_string(counter++);
                names.push_back(package + "." + name);
                mAssetNames.push_back(package + "." + name);
                text += "\t<asset name='" + name + "' type='" + type->GetFullName() + "'" + attributes +
                        (inner.empty() ? "/>\n" : ">" + inner + "</asset>\n");
                // The ends of a relation are references that the load makes, which the generated value
                // does not have: only its members are compared.
                const std::string full = package + "." + name;
                AddFact("asset " + full + " " + DumpMembers(value.get()), [full](TemplateManager& t) {
                    const IAsset* asset = t.GetAssetManager()->GetAsset(full.c_str());
                    return "asset " + full + " " + (asset ? DumpMembers(asset->GetValue()) : "missing");
                });
            }
            model.mAssetFiles.push_back({folder + "/a" + std::to_string(model.mAssetFiles.size()) + ".asset",
                                         text + "</assets>\n", names});
        }
    }

    /// The most versions a template has, for the lookups of what a version lists.
    static constexpr int kMostVersions = 6;

    /// A template of package "ends" with members of relation types, whose defaults name assets at their
    /// ends, in a file loaded after the asset files.
    void MakeRelationDefaults(TemplateManager& types, GeneratedModel& model)
    {
        std::vector<const Relation*> relations;
        for (std::size_t i = 0; i < types.GetTemplateCount(); ++i)
            if (const auto* relation = dynamic_cast<const Relation*>(types.GetTemplateAt(i));
                relation && *relation->GetFileName() &&
                relation->GetVersion() == relation->GetLatestVersion())
                relations.push_back(relation);
        if (relations.empty() || mAssetNames.empty())
            return;
        std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n<templates package='ends'>\n"
                           "\t<template name='Ends'>\n";
        for (int i = Between(1, 3); i > 0; --i)
        {
            const Relation& relation = *Pick(relations);
            std::unique_ptr<IValue> value(NewValueOf(relation));
            if (!value)
                continue;
            Randomize(*value, 0);
            std::string attributes, source = "none", target = "none";
            const int ends = mFeatures.mHalfRelations ? Between(0, 3) : 3;
            if (ends & 1)
                attributes += " source='" + (source = Pick(mAssetNames)) + "'";
            if (ends & 2)
                attributes += " target='" + (target = Pick(mAssetNames)) + "'";
            const std::string inner = ValueContent(*value, &attributes);
            const std::string name = "r" + std::to_string(i);
            text += "\t\t<attribute name='" + name + "' type='" + relation.GetFullName() + "'><defaultvalue" +
                    attributes + (inner.empty() ? "/>" : ">" + inner + "</defaultvalue>") + "</attribute>\n";
            AddFact(
                "default of ends.Ends." + name + " " + DumpMembers(value.get()) + " from " + source + " to " +
                    target,
                [name](TemplateManager& t) {
                    const Template* ends = t.GetTemplate("ends.Ends");
                    const auto* property =
                        ends ? dynamic_cast<const AttributeProperty*>(ends->GetProperty(name.c_str(), false))
                             : nullptr;
                    const auto* value =
                        property ? dynamic_cast<const IRelationValue*>(property->GetDefaultValue()) : nullptr;
                    if (!value)
                        return "no relation default " + name;
                    const auto end = [](const IReferenceValue* reference) {
                        return std::string(reference ? reference->GetName() : "none");
                    };
                    return "default of ends.Ends." + name + " " + DumpMembers(value) + " from " +
                           end(value->GetSource()) + " to " + end(value->GetTarget());
                });
        }
        model.mTemplateFiles.push_back(
            {"ends/ends.template", text + "\t</template>\n</templates>\n", {}, true});
    }

    /// The parent of an "extends" that names a template nothing defines.
    static constexpr std::size_t kUndefinedParent = static_cast<std::size_t>(-1);

    std::mt19937 mRandom;
    GeneratorFeatures mFeatures;
    /// Whether the names being made are written by an item of another package than its file's.
    bool mReferrerForeign = false;
    /// Whether a function's input or output being made may be a record of any kind.
    bool mAnyKind = false;
    /// Whether a type being made may name nothing that is defined: not for an alias, an enumeration or
    /// a function's input or output, which get no placeholder that the file settles.
    bool mUndefinedAllowed = false;
    std::vector<FileSpec> mFiles;
    std::vector<AliasSpec> mAliases;
    std::vector<std::size_t> mAliasFiles;
    std::vector<EnumSpec> mEnums;
    std::vector<std::size_t> mEnumFiles;
    std::vector<TemplateSpec> mTemplates;
    /// The names and packages of all templates, made before the templates.
    std::vector<TemplateSpec> mNamed;
    std::vector<ViewSpec> mViews;
    std::vector<BindingSetSpec> mBindingSets;
    std::multiset<std::string> mShortNames;
    std::set<std::string> mFullNames;
    int mGroups = 0;
    std::vector<GeneratedFact> mFacts;
    std::string mScratchMessages;
    std::vector<std::string> mAssetNames;
};

} // namespace QuorAssets2009::Testing
