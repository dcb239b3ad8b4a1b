/*
 * Checks what a load answers, which messages it leaves and in what order, and what the model holds
 * afterwards, for files that are broken, oversized or resolved late. All tests but the last are
 * tables of Case entries handed to Expect, which writes the files, runs the case's load, compares
 * answer and messages and then calls the extra check. The last test uses no files and builds its
 * types directly. Answer and messages are separate things: several loads leave messages and still
 * return true.
 */
#include "files/TemplateFiles.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::Reported;
using Testing::TemplateFiles;

/// One load: the files (each behind the XML header, so that its first element is on line 2), what is
/// loaded, and what the load answers and reports, in order.
struct Case
{
    const char* mWhat;
    std::vector<std::pair<std::string, std::string>> mFiles;
    // Gets the whole fixture, so that one case can load several files or unload one in between;
    // the answer is then that of the whole sequence.
    std::function<bool(TemplateFiles&)> mLoad;
    // False where the reading of a file was stopped. A refused value or an unknown type alone
    // leaves it true.
    bool mResult;
    // Compared whole and in order, so an extra, missing or repeated message fails the case. The
    // second number of an entry is the line.
    std::vector<Reported> mMessages;
    /// What else must hold after the load.
    std::function<void(TemplateFiles&)> mAfter = nullptr;
};

bool Package(TemplateFiles& files)
{
    return files.mManager.LoadPackage("p");
}

// The path is fixed, so a case loaded this way must call its main file t.template.
bool TemplateFile(TemplateFiles& files)
{
    return files.mManager.LoadTemplateFile(files.mTree.Path("t.template").c_str());
}

bool AssetFile(TemplateFiles& files)
{
    AssetManager& assets = *files.mManager.GetAssetManager();
    // Set before the load, so that what the asset manager reports ends up where Messages()
    // collects it.
    assets.SetErrorManager(&files.mErrors);
    return assets.LoadFile(files.mTree.Path("a.asset").c_str());
}

// Each case gets its own fixture, so the types, versions and messages of one case do not reach the
// next.
void Expect(const Case& c)
{
    TemplateFiles files;
    for (const auto& [name, text] : c.mFiles)
        files.Write(text, name);
    // This runs the load, and so must come before the messages are read. A failed comparison does
    // not leave the function, so the later checks still run.
    EXPECT_EQ(c.mLoad(files), c.mResult) << c.mWhat;
    EXPECT_EQ(files.Messages(), c.mMessages) << c.mWhat;
    // Calling an empty std::function throws std::bad_function_call, hence the test for cases that
    // have no extra check.
    if (c.mAfter)
        c.mAfter(files);
}

// Expected as the first message of each case that loads kBroken.
const char* const kClosingMismatch =
    "Attempting to close element <templates>, which does not match current element <template>";

const char* const kBroken = "<templates package='p'>\n<template name='B'>\n</templates>\n";

TEST(LoadOutcome, APackageLoadFailsWhenAnyOfItsFilesFailedHoweverItWasReached)
{
    const Case cases[] = {
        {"a file that uses its own package",
         {{"p/a.template", "<templates package='p'>\n<using package='p'/>\n</templates>\n"},
          {"p/b.template", kBroken}},
         Package,
         false,
         {{1, 4, kClosingMismatch}, {1, 3, "Package not found: p"}}},
        {"a file that names a type nothing defines",
         {{"p/a.template",
           "<templates package='p'>\n<template name='A'><attribute name='x' type='p.Nothing'/></template>\n"
           "</templates>\n"},
          {"p/b.template", kBroken}},
         Package,
         false,
         {{1, 4, kClosingMismatch}, {2, 5, "Unknown type 'p.Nothing', creating custom type dynamically"}}},
        {"a file that names the item of another file",
         {{"p/a.template",
           "<templates package='p'>\n<template name='A'><attribute name='x' type='b'/></template>\n"
           "</templates>\n"},
          {"p/b.template", kBroken}},
         Package,
         false,
         {{1, 4, kClosingMismatch}, {2, 5, "Unknown type 'b', creating custom type dynamically"}}},
        {"every file loads",
         {{"p/a.template", "<templates package='p'>\n<using package='p'/>\n</templates>\n"},
          {"p/b.template", "<templates package='p'/>\n"}},
         Package,
         true,
         {}},
    };
    for (const Case& c : cases)
        Expect(c);
}

TEST(LoadOutcome, ABindingSetThatStopsTheReadingFailsTheLoadAlsoWhenItWaitsForItsTemplate)
{
    // T extends U, which the file defines further down: the binding sets of T are read once U is.
    const auto file = [](const char* set) {
        return std::string(
                   "<templates package='p'>\n<template name='T'><extends template='U'/></template>\n") +
               set + "\n<template name='U'/>\n</templates>\n";
    };
    // The failing sets are loaded partly as a single file and partly as a package, since the
    // failure has to come through both. The valid set at the end shows that waiting for U does not
    // itself make a load fail.
    const Case cases[] = {
        {"a binding set without a name",
         {{"t.template", file("<bindingset template='T'/>")}},
         TemplateFile,
         false,
         {{1, 4, "<bindingset> must have a 'name' attribute"}}},
        {"a binding set of an invalid name",
         {{"t.template", file("<bindingset name='a-b' template='T'/>")}},
         TemplateFile,
         false,
         {{1, 4,
           "Invalid binding set name: 'a-b'. Valid characters must be in the range [A-Z][a-z][0-9][_]. "
           "Ignoring binding set."}}},
        {"a binding set inside another",
         {{"p/t.template", file("<bindingset name='S' template='T'>\n<bindingset name='R' template='T'/>\n"
                                "</bindingset>")}},
         Package,
         false,
         {{1, 5, "Unexpected nested <bindingset> elements"}}},
        {"a binding set that is read",
         {{"p/t.template", file("<bindingset name='S' template='T'/>")}},
         Package,
         true,
         {},
         [](TemplateFiles& files) {
             // Without this count the case would also pass if the waiting set were silently
             // dropped.
             EXPECT_EQ(files.mManager.GetBindingSetCount(files.GetTemplate("p.T")), 1u);
         }},
    };
    for (const Case& c : cases)
        Expect(c);
}

// 16777216 is 2^24. One such array fits into the budget of a load, a second one does not.
const char* const kTooLarge = "Value of type 'INT8[16777216]' is too large";

/// Whether versions 1, 2, ... of template T hold a default for their property a, each as `held` says.
::testing::AssertionResult DefaultsOfVersionsOfT(TemplateFiles& files, const std::vector<bool>& held)
{
    // Versions count from 1, so held[0] speaks of version 1.
    for (std::size_t index = 0; index < held.size(); ++index)
    {
        const int version = static_cast<int>(index) + 1;
        const Template* type = files.mManager.GetTemplateVersion("T", version);
        // Null for a missing version as well as for a property that is not an attribute, so both
        // end in the failure below.
        const auto* property =
            type ? dynamic_cast<AttributeProperty*>(type->GetProperty("a", true)) : nullptr;
        // A missing property fails even where held says false: false means a property without a
        // default, not an absent one.
        if (!property || (property->GetDefaultValue() != nullptr) != held[index])
            return ::testing::AssertionFailure() << "version " << version;
    }
    return ::testing::AssertionSuccess();
}

TEST(LoadOutcome, OneLoadBuildsNoMoreThanItsBudgetOfElements)
{
    std::string six = "<assets>\n";
    for (int i = 0; i < 6; ++i)
        six += "<asset name='a" + std::to_string(i) + "' type='INT8[16777216]'/>\n";
    six += "</assets>\n";
    const Case cases[] = {
        {"six assets of 2^24 elements",
         {{"a.asset", six}},
         AssetFile,
         true,
         {{1, 4, kTooLarge}, {1, 5, kTooLarge}, {1, 6, kTooLarge}, {1, 7, kTooLarge}, {1, 8, kTooLarge}},
         [](TemplateFiles& files) {
             // The first is built; the others are named, and hold nothing.
             AssetManager& assets = *files.mManager.GetAssetManager();
             // ASSERT_NE leaves just this lambda, before a null asset would be used.
             ASSERT_NE(assets.GetAsset("a0"), nullptr);
             EXPECT_NE(assets.GetAsset("a0")->GetValue(), nullptr);
             // The first and the last of the refused assets.
             for (const char* name : {"a1", "a5"})
             {
                 ASSERT_NE(assets.GetAsset(name), nullptr) << name;
                 EXPECT_EQ(assets.GetAsset(name)->GetValue(), nullptr) << name;
             }
         }},
        {"three defaults of 2^24 elements",
         {{"t.template", "<templates>\n<template name='T'>\n"
                         "<attribute name='a' type='INT8[16777216]'><defaultvalue/></attribute>\n"
                         "<attribute name='b' type='INT8[16777216]'><defaultvalue/></attribute>\n"
                         "<attribute name='c' type='INT8[16777216]'><defaultvalue/></attribute>\n"
                         "</template>\n</templates>\n"}},
         TemplateFile,
         true,
         {{1, 5, kTooLarge}, {1, 6, kTooLarge}},
         [](TemplateFiles& files) {
             // The attributes are served in file order: a takes the budget, and b and c stay
             // without a default but keep their place in T.
             EXPECT_NE(files.GetAttribute("T", "a")->GetDefaultValue(), nullptr);
             EXPECT_EQ(files.GetAttribute("T", "b")->GetDefaultValue(), nullptr);
             EXPECT_EQ(files.GetAttribute("T", "c")->GetDefaultValue(), nullptr);
         }},
        {"a default copied by later versions, which count with it",
         {{"t.template", "<templates>\n<template name='P'/>\n<template name='T'>\n"
                         "<attribute name='a' type='INT8[6000000]'><defaultvalue/></attribute>\n"
                         "<extends template='P' version='2'/>\n<extends template='P' version='3'/>\n"
                         "</template>\n</templates>\n"}},
         TemplateFile,
         true,
         {{1, 7, "Value of type 'INT8[6000000]' is too large"}},
         [](TemplateFiles& files) {
             // Version 1 brings the count to 6000000 and version 2 to 12000000; version 3 would
             // make it 18000000.
             EXPECT_TRUE(DefaultsOfVersionsOfT(files, {true, true, false}));
         }},
        {"a deferred default, whose copies count when it is built",
         {{"t.template", "<templates>\n<template name='P'/>\n<template name='T'>\n"
                         "<attribute name='a' type='F'><defaultvalue/></attribute>\n"
                         "<extends template='P' version='2'/>\n<extends template='P' version='3'/>\n"
                         "</template>\n<type name='F' type='INT8[6000000]'/>\n</templates>\n"}},
         TemplateFile,
         true,
         {{1, 5, "Value of type 'F' is too large"}},
         [](TemplateFiles& files) {
             // The same split as for a default built at once, although F becomes known after T is
             // closed and the copies have to wait for it.
             EXPECT_TRUE(DefaultsOfVersionsOfT(files, {true, true, false}));
         }},
        {"a default copied again when a file read again fills the versions it left",
         {{"t.template", "<templates>\n<template name='P'/>\n<template name='T'>\n"
                         "<attribute name='a' type='INT8[6000000]'><defaultvalue/></attribute>\n"
                         "<extends template='P' version='2'/>\n<extends template='P' version='3'/>\n"
                         "</template>\n</templates>\n"},
          {"u.template", "<templates>\n<template name='U'><attribute name='t' type='T'/></template>\n"
                         "</templates>\n"}},
         [](TemplateFiles& files) {
             // A template of another file that holds the last version keeps the versions registered, and
             // empty, through the unload.
             if (!TemplateFile(files) ||
                 !files.mManager.LoadTemplateFile(files.mTree.Path("u.template").c_str()))
                 return false;
             // T's versions stay registered but lose their content, so the load that follows fills
             // the same versions again instead of making new ones.
             files.mManager.UnloadTemplateFile(files.mTree.Path("t.template").c_str(), false);
             // This load counts from zero again: it builds versions 1 and 2 and refuses version 3
             // as the first load did, hence the same message twice. If the count ran on, version 1
             // would be refused too.
             return TemplateFile(files);
         },
         true,
         {{1, 7, "Value of type 'INT8[6000000]' is too large"},
          {1, 7, "Value of type 'INT8[6000000]' is too large"}},
         [](TemplateFiles& files) {
             EXPECT_TRUE(DefaultsOfVersionsOfT(files, {true, true, false}));
         }},
        {"a dimension past the limit",
         {{"t.template", "<templates>\n<template name='T'>\n"
                         "<attribute name='a' type='INT8[10248191152060862007]'/>\n"
                         "</template>\n</templates>\n"}},
         TemplateFile,
         true,
         {{1, 4, "Value of type 'INT8[10248191152060862007]' is too large"}},
         [](TemplateFiles& files) { EXPECT_EQ(files.GetAttribute("T", "a"), nullptr); }},
    };
    for (const Case& c : cases)
        Expect(c);
}

TEST(LoadOutcome, DeferredValuesReportWhatTheElementsSayAtTheirLines)
{
    const Case cases[] = {
        {"a value element typed by an alias of an unresolved name",
         {{"t.template", "<templates>\n<type name='A' type='Nothing'/>\n<template name='T'>\n"
                         "<attribute name='x' type='A[2]'>\n<defaultvalue><value type='A' value='1'/>"
                         "</defaultvalue>\n</attribute>\n</template>\n</templates>\n"}},
         TemplateFile,
         true,
         {{1, 6, "Error parsing value"},
          {2, 10, "Unknown type 'Nothing', creating custom type dynamically"}}},
        {"the same with the alias loaded before",
         {{"u.template", "<templates>\n<type name='A' type='Nothing'/>\n</templates>\n"},
          {"t.template", "<templates>\n<using package=''/>\n<template name='T'>\n"
                         "<attribute name='x' type='A[2]'>\n<defaultvalue><value type='A' value='1'/>"
                         "</defaultvalue>\n</attribute>\n</template>\n</templates>\n"}},
         [](TemplateFiles& files) {
             // The order matters: the alias must be loaded, with its unknown type already
             // reported, before t.template is read.
             return files.mManager.LoadTemplateFile(files.mTree.Path("u.template").c_str()) &&
                    TemplateFile(files);
         },
         true,
         {{2, 5, "Unknown type 'Nothing', creating custom type dynamically"}, {1, 6, "Error parsing value"}}},
        {"an unresolved default followed by a valid one",
         {{"t.template", "<templates>\n<template name='T'>\n<attribute name='a' type='INT32'>\n"
                         "<defaultvalue type='Nowhere' value='1'/>\n<defaultvalue type='INT32' value='2'/>\n"
                         "</attribute>\n</template>\n</templates>\n"}},
         TemplateFile,
         true,
         {{1, 5, "Type 'Nowhere' cannot be resolved"}},
         [](TemplateFiles& files) {
             // The cast gives null for a missing default and for one of another type, and
             // ASSERT_NE stops at both.
             const auto* value =
                 dynamic_cast<const INumericValue<int>*>(files.GetAttribute("T", "a")->GetDefaultValue());
             ASSERT_NE(value, nullptr);
             // The 2 comes from the second <defaultvalue>; the unresolved one before it does not
             // block it.
             EXPECT_EQ(value->GetValue(), 2);
         }},
        {"a default of a package that a later element loads",
         {{"geo/Point.template", "<templates package='geo'><template name='Point'/></templates>\n"},
          {"t.template", "<templates>\n<template name='T'>\n<attribute name='a' type='INT32'>\n"
                         "<defaultvalue type='geo.Point'/>\n</attribute>\n</template>\n"
                         "<using package='geo'/>\n</templates>\n"}},
         TemplateFile,
         true,
         {{1, 5, "Type 'geo.Point' cannot be resolved"}},
         [](TemplateFiles& files) { EXPECT_EQ(files.GetAttribute("T", "a")->GetDefaultValue(), nullptr); }},
        {"messages of deferred and plain values",
         {{"t.template", "<templates>\n<template name='T'>\n"
                         "<attribute name='a' type='Later' defaultvalue='x'/>\n"
                         "<attribute name='b' type='INT32' defaultvalue='y'/>\n"
                         "</template>\n<type name='Later' type='INT32'/>\n</templates>\n"}},
         TemplateFile,
         true,
         {{1, 4, "Cannot convert 'x' to type 'int'"}, {1, 5, "Cannot convert 'y' to type 'int'"}}},
        {"a forward circular attribute",
         {{"t.template", "<templates>\n<template name='A'>\n<attribute name='b' type='B'/>\n</template>\n"
                         "<template name='B'>\n<attribute name='a' type='A'/>\n</template>\n</templates>\n"}},
         TemplateFile,
         true,
         {{1, 4,
           "Assigning type 'B' to attribute 'A.b' would cause circular reference. Ignoring attribute."}}},
        {"a faulty inline default of a versioned template",
         {{"t.template", "<templates>\n<template name='T'>\n"
                         "<attribute name='a' type='Later' defaultvalue='x'/>\n</template>\n"
                         "<template name='U'><extends template='T' templateVersion='2'/></template>\n"
                         "<template name='V'><extends template='T' templateVersion='3'/></template>\n"
                         "<type name='Later' type='INT32'/>\n</templates>\n"}},
         TemplateFile,
         true,
         {{1, 4, "Cannot convert 'x' to type 'int'"}},
         [](TemplateFiles& files) {
             // Each version holds a built value, the later ones a copy of the first's.
             for (int version = 1; version <= 3; ++version)
             {
                 // Versions 2 and 3 exist because U and V extend T at those versions. The text 'x'
                 // is still reported once, not once for each version.
                 const Template* type = files.mManager.GetTemplateVersion("T", version);
                 ASSERT_NE(type, nullptr) << version;
                 const auto* a = dynamic_cast<const AttributeProperty*>(type->GetProperty("a", false));
                 ASSERT_NE(a, nullptr) << version;
                 // Although 'x' does not convert, the default is there as a value of the resolved
                 // type, int.
                 EXPECT_NE(dynamic_cast<const INumericValue<int>*>(a->GetDefaultValue()), nullptr) << version;
             }
         }},
    };
    for (const Case& c : cases)
        Expect(c);
}

// Googletest counts an exception that escapes a test as a failure, so the plain calls below also
// check that nothing such as std::bad_alloc gets out.
TEST(LoadOutcome, AnArrayTooLargeToBuildMakesNoValueAndNoStandardException)
{
    TemplateManager manager;
    // The dimension is above 9223372036854775807, the largest signed 64-bit value, so the literal
    // needs its u suffix.
    auto* huge = new ArrayType("Huge", manager.GetType("INT8"), 10248191152060862007u);
    auto* row = new ArrayType("Row", manager.GetType("INT8"), 1u << 24);
    // Neither dimension is too large alone, but 2^24 rows of 2^24 elements make 2^48. A check of
    // one dimension at a time would let this type through.
    auto* square = new ArrayType("Square", row, 1u << 24);
    for (ArrayType* type : {huge, row, square})
        ASSERT_TRUE(manager.AddType(type));
    EXPECT_EQ(huge->NewValue(), nullptr);
    EXPECT_EQ(square->NewValue(), nullptr);

    // A record with a member of that type holds no value there, and copies as it is.
    auto* record = new Template("Holder", 1);
    auto* member = new AttributeProperty("bytes", 1);
    // The type is set before the property is added and the template registered, so that the record
    // is complete when NewValue builds from it.
    member->SetType(huge);
    ASSERT_TRUE(record->AddProperty(member, -1));
    ASSERT_TRUE(manager.AddTemplate(record));
    // The caller owns what NewValue returns. The record itself must be built: one member that is
    // too large does not make the whole value null.
    const std::unique_ptr<IValue> value(record->NewValue());
    ASSERT_NE(value, nullptr);
    // A cast to a reference throws std::bad_cast if the value is not an instance, which fails the
    // test, so no null check is needed.
    const auto& instance = dynamic_cast<const IInstance&>(*value);
    // The member keeps its place in the instance and just its value is null, so code that walks a
    // record has to expect that.
    EXPECT_EQ(instance.GetAttributeInstanceAt(0)->GetValue(), nullptr);
    // Clone has to get past the null member. The copy is owned by the temporary unique_ptr and
    // freed at the end of the statement.
    EXPECT_NE(std::unique_ptr<IValue>(value->Clone()), nullptr);

    // A value made of the type directly stays empty; a dynamic array does not grow past the limit.
    ArrayValue direct(huge);
    // A constructor cannot answer null as NewValue does, so the refusal shows as dimension 0 in
    // place of the type's own dimension.
    EXPECT_EQ(direct.GetDimension(), 0u);
    // Dimension 0 in the type makes the array dynamic: its size is settled by the values, not by
    // the type.
    auto* dynamic = new ArrayType("Any", manager.GetType("INT8"), 0);
    ASSERT_TRUE(manager.AddType(dynamic));
    ArrayValue any(dynamic);
    // Index 2^40 would need 2^40 + 1 elements, far past 2^24, and has to be refused with this
    // exception, not with one from a failed allocation. The 1 is a std::size_t before the shift,
    // since shifting an int by 40 is undefined.
    EXPECT_THROW(any.SetContentValue(std::size_t(1) << 40, nullptr), IndexOutOfRangeException);
}

} // namespace
} // namespace QuorAssets2009
