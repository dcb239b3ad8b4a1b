/*
 * Checks what loading template files leaves behind: the return value, the messages, and the type
 * objects behind the names that attributes and aliases use. Library writes small XML files into a
 * temporary folder and loads them by file or by package; its Messages and the map made by
 * UsedTypes are then compared with the expected outcome. Two tests instead drive a
 * TemplatesXMLContextParser directly on a string. A name used before its definition is held by a
 * placeholder, and settling it after the file gives the real type, a custom type or, where types
 * would contain each other, no attribute at all.
 */
#include "support/FileTree.h"

#include <QuorAssets/files/readers/TemplatesXMLContextParser.h>
#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/xml/XMLParser.h>

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Strings = std::vector<std::string>;

constexpr const char* kHeader = "<?xml version='1.0'?>\n";

/// A registry over a temporary search path, with an error manager that keeps every message as
/// "level line: text".
struct Library
{
    // The error manager is attached before the search path is added, so it is in place for
    // everything the manager does from then on.
    Library()
    {
        mManager.SetErrorManager(&mErrors);
        mManager.AddSearchPath(mTree.MakeFolder("lib").c_str(), false);
    }

    // The path given is relative to the search path, so the folder part doubles as the package
    // name: "p/a.template" belongs to what LoadPackage("p") reads. The returned path is what
    // LoadTemplateFile takes.
    std::string Write(const std::string& relative, const std::string& body) const
    {
        return mTree.Write("lib/" + relative, kHeader + body);
    }

    // Builds the list anew from the error manager on each call and clears nothing, so it covers
    // all loads so far. Tests that load twice compare its size before and after to see whether the
    // second load reported anything.
    Strings Messages()
    {
        Strings messages;
        for (std::size_t i = 0; i < mErrors.GetErrorItemCount(0xFFFF); ++i)
        {
            ErrorItem& item = *mErrors.GetErrorItemAt(i);
            messages.push_back(std::to_string(item.GetErrorLevel()) + " " +
                               std::to_string(item.GetLineNumber()) + ": " + item.GetErrorMessage());
        }
        return messages;
    }

    // Members are destroyed in reverse order: the manager goes first, then the error manager whose
    // address it was given, then the folder tree.
    Testing::FileTree mTree;
    ErrorManager mErrors;
    TemplateManager mManager;
};

/// The last element of each fixture: its warning shows that the load went on to the end.
constexpr const char* kWentOn = "Unknown XML tag 'after', skipping element.";

TEST(TemplateManagerLoading, MessagesOfLoadingAFile)
{
    struct Case
    {
        const char* mBody; ///< after the header line, and followed by "<after/></templates>"
        Strings mMessages; ///< "level line: text"
        // Expected twice over: as the result of LoadTemplateFile and as the presence of the
        // closing warning about 'after'. An error message alone does not make it false; a package
        // that is not found is reported at level 1 and the load still succeeds.
        bool mGoesOn;
    } cases[] = {
        {"<templates>\n<using package='nowhere'/>\n", {"1 3: Package not found: nowhere"}, true},
        {"<templates>\n<strange><template name='T'/></strange>\n",
         {"2 3: Unknown XML tag 'strange', skipping element."},
         true},
        // Placeholders are settled after the whole file, on its last line.
        {"<templates>\n<template name='T'><attribute name='a' type='Foo'/><attribute name='b' type='Foo'/>"
         "</template>\n",
         {"2 4: Unknown type 'Foo', creating custom type dynamically",
          "2 4: Unknown type 'Foo', creating custom type dynamically"},
         true},
        // A name that leads round is reported at the element that used it.
        {"<templates>\n<template name='A'><attribute name='b' type='B'/></template>\n"
         "<template name='B'><attribute name='a' type='A'/></template>\n",
         {"1 3: Assigning type 'B' to attribute 'A.b' would cause circular reference. Ignoring attribute."},
         true},
        // An instruction holds nothing: it is skipped alone.
        {"<?note?>\n<templates>\n",
         {"1 2: Missing equal operator", "2 2: Unknown XML tag '', skipping element."},
         true},
        {"<templates>\n<?note x?><template name='T'/>\n",
         {"1 3: Missing equal operator", "2 3: Unknown XML tag '', skipping element."},
         true},
        {"<templates>\n<type name='L' type='M'/><type name='M' type='L'/>\n",
         {"1 3: Type 'M' cannot be resolved"},
         true},
        // A reader without its object: the view goes on, the template stops the file.
        {"<templates>\n<view name='V' template='Nothing'>\n<label>x</label></view>\n",
         {"1 3: View 'V' referring to unknown template 'Nothing'",
          "1 4: Ignoring </label> element inside invalid <view> element"},
         true},
        {"<templates>\n<template>\n<label>x</label></template>\n",
         {"1 3: <template> element must have a 'name' attribute",
          "1 4: Ignoring </label> element inside invalid <template> element"},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mBody);
        // A fresh registry for every case, because names such as 'T' and 'A' recur in the table
        // and messages pile up in the error manager.
        Library library;
        const std::string body = c.mBody;
        const std::string file = library.Write("t.template", body + "<after/></templates>");
        EXPECT_EQ(library.mManager.LoadTemplateFile(file.c_str()), c.mGoesOn);
        Strings messages = library.Messages();
        const std::string wentOn =
            "2 " + std::to_string(2 + std::count(body.begin(), body.end(), '\n')) + ": " + kWentOn;
        // The closing warning is looked up and taken out before the comparison, so that the table
        // lists just the messages a case causes itself. When the load stopped early there is
        // nothing to erase, and the list is compared as it stands.
        const auto sentinel = std::find(messages.begin(), messages.end(), wentOn);
        EXPECT_EQ(sentinel != messages.end(), c.mGoesOn) << testing::PrintToString(messages);
        if (sentinel != messages.end())
            messages.erase(sentinel);
        EXPECT_EQ(messages, c.mMessages);
    }
}

TEST(TemplatesXMLContextParser, PackageAndUsingElementsMakeTheUsingList)
{
    TemplateManager manager;
    // The cast gives the null argument the type of a parser pointer. No parser is passed in; the
    // one used for parsing is fetched from the reader after Activate.
    TemplatesXMLContextParser reader(&manager, static_cast<XMLParser*>(nullptr));
    reader.Activate();
    ASSERT_TRUE(reader.GetParser()->Parse(
        "t.template",
        "<?xml?><templates package='a.b'><using package='c'/><using package='c'/><using package=''/>"
        "<using/></templates>"));
    EXPECT_EQ(reader.GetPackage().View(), "a.b");
    const Vector<String>* usings = reader.GetUsingPackages();
    // Has to stop the test on failure, since the list is dereferenced just below and a reader
    // without packages returns null.
    ASSERT_NE(usings, nullptr);
    Strings names;
    for (const String& name : *usings)
        names.emplace_back(name.View());
    // The list comes out sorted and without duplicates, not in document order: the two elements
    // for 'c' leave one entry, the file's own package 'a.b' is included, and the empty name sorts
    // first.
    EXPECT_EQ(names, (Strings{"", "a.b", "c"}));

    // Init takes the reader back to its state without a package, where the using list is null
    // rather than an empty vector.
    reader.Init();
    EXPECT_EQ(reader.GetUsingPackages(), nullptr);
    EXPECT_EQ(reader.GetPackage().View(), "");
}

// An empty package attribute counts as no package: it does not put an empty name into a list, and
// callers get null.
TEST(TemplatesXMLContextParser, AFileWithoutPackageHasNoUsingList)
{
    TemplateManager manager;
    TemplatesXMLContextParser reader(&manager, static_cast<XMLParser*>(nullptr));
    reader.Activate();
    ASSERT_TRUE(reader.GetParser()->Parse("t.template", "<?xml?><templates package=''></templates>"));
    EXPECT_EQ(reader.GetUsingPackages(), nullptr);
}

TEST(TemplatesXMLContextParser, AUsingPackageIsReadBeforeTheNextElement)
{
    Library library;
    library.Write("c/one.template", "<templates>\n\n<first/></templates>");
    const std::string file =
        library.Write("t.template", "<templates>\n<using package='c'/>\n<second/></templates>");
    EXPECT_TRUE(library.mManager.LoadTemplateFile(file.c_str()));
    EXPECT_EQ(library.Messages(), (Strings{"2 4: Unknown XML tag 'first', skipping element.",
                                           "2 4: Unknown XML tag 'second', skipping element."}));
}

TEST(TemplatesXMLContextParser, WithoutSearchPathsNoPackageIsMissing)
{
    Library library;
    const std::string file = library.Write("t.template", "<templates><using package='c'/></templates>");
    // The library only supplies the file on disk here; the load goes through this second manager,
    // which has no search path. The messages table shows the contrast: with a search path, a
    // package that does not exist is an error.
    TemplateManager noSearchPath;
    ErrorManager errors;
    noSearchPath.SetErrorManager(&errors);
    EXPECT_TRUE(noSearchPath.LoadTemplateFile(file.c_str()));
    EXPECT_EQ(errors.GetErrorItemCount(0xFFFF), 0u);
}

// The unknown root is skipped with all its content, so the nested asset element adds no message of
// its own, and the load still succeeds.
TEST(TemplatesXMLContextParser, AnAssetsDocumentIsSkippedWithOneWarning)
{
    Library library;
    const std::string file =
        library.Write("t.template", "<assets><asset name='a' type='INT32' value='1'/></assets>");
    EXPECT_TRUE(library.mManager.LoadTemplateFile(file.c_str()));
    EXPECT_EQ(library.Messages(), (Strings{"2 2: Unknown XML tag 'assets', skipping element."}));
}

// The unclosed element makes the first load fail, yet the file is entered among the loaded ones.
// Later loads therefore return true without reading it, even under a spelling that does not exist
// on a case-sensitive disk. A true result can thus mean "already attempted", not "read without
// errors".
TEST(TemplateManagerLoading, AFileIsReadOnceAndCountsAsLoadedEvenWhenItFails)
{
    Library library;
    const std::string faulty = library.Write("Faulty.template", "<templates><open></templates>");
    EXPECT_FALSE(library.mManager.LoadTemplateFile(faulty.c_str()));
    const std::size_t reported = library.Messages().size();
    EXPECT_GT(reported, 0u);
    // The set of loaded files ignores letter case; the name on disk is what is read.
    EXPECT_TRUE(library.mManager.LoadTemplateFile(library.mTree.Path("lib/faulty.template").c_str()));
    EXPECT_TRUE(library.mManager.LoadTemplateFile(faulty.c_str()));
    EXPECT_EQ(library.Messages().size(), reported);

    const std::string good = library.Write("Good.template", "<templates>\n<x/></templates>");
    EXPECT_TRUE(library.mManager.LoadTemplateFile(good.c_str()));
    EXPECT_TRUE(library.mManager.LoadTemplateFile(good.c_str()));
    EXPECT_EQ(library.Messages().size(), reported + 1);
    // Items are indexed from zero, so the number reported before the good file was loaded is also
    // the index of the first message it added.
    EXPECT_STREQ(library.mErrors.GetErrorItemAt(reported)->GetSourceName(), good.c_str());
}

// Were b.asset offered to the template reader, its root would add a warning about 'assets'. The
// single message about 'x' shows that it was passed over. Loading a package without a folder
// returns false.
TEST(TemplateManagerLoading, APackageLoadOffersOnlyTemplateFiles)
{
    Library library;
    library.Write("p/a.template", "<templates><x/></templates>");
    library.Write("p/b.asset", "<assets><y/></assets>");
    EXPECT_TRUE(library.mManager.LoadPackage("p"));
    EXPECT_EQ(library.Messages(), (Strings{"2 2: Unknown XML tag 'x', skipping element."}));
    EXPECT_FALSE(library.mManager.LoadPackage("q"));
}

// Each file asks for the package that is just being loaded, which would recurse without end or
// read files twice if files already begun were not remembered. One message per file shows that
// neither happens.
TEST(TemplateManagerLoading, APackageWhoseFilesUseItIsReadOnce)
{
    Library library;
    for (const char* name : {"a", "b", "c"})
        library.Write(std::string("p/") + name + ".template",
                      std::string("<templates>\n<using package='p'/>\n<") + name + "/></templates>");
    EXPECT_TRUE(library.mManager.LoadPackage("p"));
    Strings messages = library.Messages();
    // Sorted because the order in which the files of a folder are read is not part of what is
    // tested.
    std::sort(messages.begin(), messages.end());
    Strings expected;
    for (const char* name : {"a", "b", "c"})
        expected.push_back(std::string("2 4: Unknown XML tag '") + name + "', skipping element.");
    EXPECT_EQ(messages, expected);
    // Loading the package again succeeds and reads nothing, so the count stays at three.
    EXPECT_TRUE(library.mManager.LoadPackage("p"));
    EXPECT_EQ(library.Messages().size(), 3u);
}

/// Lowers the number of files the process may hold open until the end of the scope, where the system
/// has such a limit.
class ScopedOpenFileLimit
{
public:
    // The parameter goes unused on Windows, where the body is empty and the class has no effect.
    explicit ScopedOpenFileLimit([[maybe_unused]] std::size_t limit)
    {
#if !defined(_WIN32)
        if (getrlimit(RLIMIT_NOFILE, &mSaved) == 0)
        {
            rlimit lowered = mSaved;
            // Only the soft limit changes, and it is never raised: 64 against a current 1024 gives
            // 64, against 32 it stays 32. The hard limit is kept as it was, which is what lets an
            // unprivileged process go back up afterwards.
            lowered.rlim_cur = std::min(static_cast<rlim_t>(limit), mSaved.rlim_cur);
            setrlimit(RLIMIT_NOFILE, &lowered);
        }
#endif
    }
    // Not copyable, because a copy would restore the limit at the end of its own scope, while the
    // original is still meant to hold it down.
    ScopedOpenFileLimit(const ScopedOpenFileLimit&) = delete;
    ScopedOpenFileLimit& operator=(const ScopedOpenFileLimit&) = delete;
    ~ScopedOpenFileLimit()
    {
#if !defined(_WIN32)
        setrlimit(RLIMIT_NOFILE, &mSaved);
#endif
    }

private:
#if !defined(_WIN32)
    rlimit mSaved{};
#endif
};

/// The types that the registry's properties and aliases use, by the user's full name.
std::map<std::string, const Type*> UsedTypes(TemplateManager& manager)
{
    // A property is keyed by template and property name, as in "p.A.b", an alias by its own full
    // name, as in "p.Alias". The types are borrowed from the registry and must not outlive the
    // manager. Tests read entries with at(), which throws for a missing user, so an attribute that
    // was dropped cannot pass unnoticed.
    std::map<std::string, const Type*> used;
    for (std::size_t i = 0; i < manager.GetTemplateCount(); ++i)
    {
        const Template* type = manager.GetTemplateAt(i);
        // Properties of other kinds are left out by the cast, as are types other than aliases in
        // the loop below.
        for (std::size_t j = 0; j < type->GetPropertyCount(); ++j)
            if (auto* property = dynamic_cast<AttributeProperty*>(type->GetPropertyAt(j, false)))
                used[std::string(type->GetFullName()) + "." + property->GetName()] = property->GetType();
    }
    for (std::size_t i = 0; i < manager.GetTypeCount(); ++i)
        if (auto* alias = dynamic_cast<Alias*>(manager.GetTypeAt(i)))
            used[alias->GetFullName()] = alias->GetBaseType();
    return used;
}

// False for null as well, since a dynamic_cast of a null pointer yields null. A test that needs a
// real type has to check for null separately.
bool IsPlaceholder(const Type* type)
{
    return dynamic_cast<const UnknownType*>(type) != nullptr;
}

// B is used three ways before it is defined: as a plain attribute type, as the element of an array
// and as the base of an alias. All three must have left the placeholder once the load returns.
TEST(TemplateManagerLoading, ATypeDefinedFurtherDownReplacesItsPlaceholderEverywhere)
{
    Library library;
    const std::string file = library.Write("t.template", "<templates package='p'>"
                                                         "<template name='A'><attribute name='b' type='B'/>"
                                                         "<attribute name='list' type='B[3]'/></template>"
                                                         "<type name='Alias' type='B'/>"
                                                         "<template name='B'/></templates>");
    ASSERT_TRUE(library.mManager.LoadTemplateFile(file.c_str()));
    // A forward reference that can be settled leaves no warning; the one about an unknown type
    // appears only when no definition turns up.
    EXPECT_EQ(library.Messages(), Strings{});
    const Type* b = library.mManager.ResolveLoadedType("p.B");
    // Without this check, a failed lookup could match a use that is null too, and the comparisons
    // below would pass.
    ASSERT_NE(b, nullptr);
    const auto used = UsedTypes(library.mManager);
    EXPECT_EQ(used.at("p.A.b"), b);
    EXPECT_EQ(used.at("p.Alias"), b);
    for (const auto& [user, type] : used)
        EXPECT_FALSE(IsPlaceholder(type)) << user;
}

TEST(TemplateManagerLoading, EachUndefinedNameGetsACustomTypeOfItsOwn)
{
    Library library;
    const std::string file =
        library.Write("t.template", "<templates><template name='T'>"
                                    "<attribute name='a' type='Foo'/>"
                                    "<attribute name='b' type='Foo'/></template></templates>");
    ASSERT_TRUE(library.mManager.LoadTemplateFile(file.c_str()));
    const auto used = UsedTypes(library.mManager);
    const Type* a = used.at("T.a");
    const Type* b = used.at("T.b");
    ASSERT_NE(dynamic_cast<const CustomType*>(a), nullptr);
    ASSERT_NE(dynamic_cast<const CustomType*>(b), nullptr);
    // The two uses of 'Foo' do not share an object, which agrees with the two identical warnings
    // expected in the messages table.
    EXPECT_NE(a, b);
    EXPECT_STREQ(a->GetFullName(), "Foo");
    EXPECT_EQ(a->GetTemplateManager(), &library.mManager);
}

// 'other.Point' must not be taken for geo.Point just because the last part agrees, so it becomes a
// custom type under its full written name. 'LightColor' starts with the name of its package
// 'Light' and must still be looked up as a whole within that package.
TEST(TemplateManagerLoading, APlaceholderIsResolvedByTheWholeNameAsWritten)
{
    Library library;
    library.Write("geo/Point.template", "<templates package='geo'><template name='Point'/></templates>");
    library.Write("Light/LightColor.template",
                  "<templates package='Light'><template name='LightColor'/></templates>");
    const std::string file =
        library.Write("t.template", "<templates><using package='geo'/><using package='Light'/>"
                                    "<template name='T'><attribute name='a' type='other.Point'/>"
                                    "<attribute name='b' type='Point'/>"
                                    "<attribute name='c' type='LightColor'/></template>"
                                    "</templates>");
    ASSERT_TRUE(library.mManager.LoadTemplateFile(file.c_str()));
    const auto used = UsedTypes(library.mManager);
    EXPECT_NE(dynamic_cast<const CustomType*>(used.at("T.a")), nullptr);
    EXPECT_STREQ(used.at("T.a")->GetFullName(), "other.Point");
    EXPECT_EQ(used.at("T.b"), library.mManager.ResolveLoadedType("geo.Point"));
    EXPECT_EQ(used.at("T.c"), library.mManager.ResolveLoadedType("Light.LightColor"));
    EXPECT_NE(used.at("T.c"), nullptr);
}

// The first file registers T without attributes; the second names T again and gives it an
// attribute whose type comes further down. Settling must reach that attribute although T was
// already in the registry before the second load.
TEST(TemplateManagerLoading, APlaceholderInATemplateOfAnotherFileIsReplacedToo)
{
    Library library;
    const std::string first = library.Write("first.template", "<templates><template name='T'/></templates>");
    const std::string second = library.Write("second.template", "<templates><template name='T'>"
                                                                "<attribute name='b' type='B'/></template>"
                                                                "<template name='B'/></templates>");
    ASSERT_TRUE(library.mManager.LoadTemplateFile(first.c_str()));
    ASSERT_TRUE(library.mManager.LoadTemplateFile(second.c_str()));
    EXPECT_EQ(library.Messages(), Strings{});
    const auto used = UsedTypes(library.mManager);
    EXPECT_EQ(used.at("T.b"), library.mManager.ResolveLoadedType("B"));
    EXPECT_NE(used.at("T.b"), nullptr);
}

// The load fails at the unclosed element, after A and B have been registered. They stay in the
// registry, so their placeholders are settled all the same: 'b' gets the real B, and 'c', defined
// nowhere, gets a custom type.
TEST(TemplateManagerLoading, WhatAFailedReadRegisteredKeepsNoPlaceholder)
{
    Library library;
    const std::string file =
        library.Write("t.template", "<templates><template name='A'><attribute name='b' type='B'/>"
                                    "<attribute name='c' type='C'/></template>"
                                    "<template name='B'/><broken></templates>");
    EXPECT_FALSE(library.mManager.LoadTemplateFile(file.c_str()));
    const auto used = UsedTypes(library.mManager);
    EXPECT_EQ(used.at("A.b"), library.mManager.ResolveLoadedType("B"));
    EXPECT_NE(dynamic_cast<const CustomType*>(used.at("A.c")), nullptr);
}

// T asks for q.X before the package is read, U after it. The first failed lookup must not be held
// against the name, or U.b would miss X too; T.a is then settled to the same object.
TEST(TemplateManagerLoading, ANameNotFoundIsLookedForAgainOnceAnotherFileIsRead)
{
    Library library;
    library.Write("q/other.template", "<templates package='q'><template name='X'/></templates>");
    const std::string file = library.Write("t.template", "<templates><template name='T'>"
                                                         "<attribute name='a' type='q.X'/></template>"
                                                         "<using package='q'/>"
                                                         "<template name='U'><attribute name='b' type='q.X'/>"
                                                         "</template></templates>");
    ASSERT_TRUE(library.mManager.LoadTemplateFile(file.c_str()));
    const Type* x = library.mManager.ResolveLoadedType("q.X");
    ASSERT_NE(x, nullptr);
    const auto used = UsedTypes(library.mManager);
    EXPECT_EQ(used.at("U.b"), x);
    EXPECT_EQ(used.at("T.a"), x);

    // Outside a load, the files are asked again.
    EXPECT_EQ(library.mManager.ResolveType("r.Y", nullptr), nullptr);
    library.Write("r/Y.template", "<templates package='r'><template name='Y'/></templates>");
    EXPECT_NE(library.mManager.ResolveType("r.Y", nullptr), nullptr);
}

// A.b would close a circle through B.a, so that attribute is dropped, while the one after it in A
// is kept. With A.b gone, B may contain A. The alias S names itself and ends up on a custom type
// called S.
TEST(TemplateManagerLoading, AForwardTypeThatWouldContainItselfIsRefused)
{
    Library library;
    const std::string file =
        library.Write("t.template", "<templates>"
                                    "<template name='A'><attribute name='b' type='B'/>"
                                    "<attribute name='n' type='INT32'/></template>"
                                    "<template name='B'><attribute name='a' type='A'/></template>"
                                    "<type name='S' type='S'/></templates>");
    ASSERT_TRUE(library.mManager.LoadTemplateFile(file.c_str()));
    const auto used = UsedTypes(library.mManager);
    EXPECT_EQ(used.count("A.b"), 0u);
    EXPECT_EQ(used.count("A.n"), 1u);
    EXPECT_EQ(used.at("B.a"), library.mManager.ResolveLoadedType("A"));
    EXPECT_NE(dynamic_cast<const CustomType*>(used.at("S")), nullptr);
    EXPECT_STREQ(used.at("S")->GetFullName(), "S");
}

TEST(TemplateManagerLoading, ALongChainOfFilesThatUseOneAnotherIsReadWhole)
{
    // Each file is read while all before it wait at their "using" element; the type each names is settled
    // after its file.
    Library library;
    constexpr int kFiles = 300;
    // Names the type that file i - 1 refers to: name(1) is "p.T1", and name(300) is the built-in
    // INT32, which ends the chain. The constant kFiles is only read for its value, so the lambda
    // needs no capture.
    const auto name = [](int i) { return i < kFiles ? "p.T" + std::to_string(i) : std::string("INT32"); };
    // File 0 defines T0 with a 'next' of type p.T1, file 299 defines T299 with INT32. The using
    // element stands after the template, so the attribute is already waiting for its type when the
    // nested reading starts.
    for (int i = 0; i < kFiles; ++i)
        library.Write("p/f" + std::to_string(i) + ".template",
                      "<templates package='p'><template name='T" + std::to_string(i) +
                          "'><attribute name='next' type='" + name(i + 1) +
                          "'/></template><using package='p'/></templates>");
    {
        // No file stays open while the files after it are read.
        const ScopedOpenFileLimit limit(64);
        EXPECT_TRUE(library.mManager.LoadPackage("p"));
    }
    EXPECT_EQ(library.Messages(), Strings{});
    const auto used = UsedTypes(library.mManager);
    for (int i = 0; i < kFiles; ++i)
    {
        const Type* next = used.at(name(i) + ".next");
        // Checked before the comparison, as two null pointers would count as equal and hide a
        // broken link.
        ASSERT_NE(next, nullptr) << i;
        EXPECT_EQ(next, library.mManager.ResolveLoadedType(name(i + 1).c_str())) << i;
    }
}

} // namespace
} // namespace QuorAssets2009
