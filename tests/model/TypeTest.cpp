/*
 * Covers what types have in common: the rules for type and package names, how a name splits into
 * package, short name, full name and key, alignment padding, use of one type by another, file
 * names, and copying. Most tests set up a single BoolType or Template and read its state back
 * after each change. Tables of cases carry the name, padding and file rules. Two tests also set a
 * time limit, so that a correct but slow answer fails.
 */
#include "support/BuiltInTypes.h"
#include "support/ProcessorClock.h"

#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::BuiltInTypes;

// Shared by the type name and package name tables, whose rules differ.
struct NameCase
{
    const char* mName;
    bool mValid;
};

TEST(TypeNameRule, AcceptsWordsFollowedByIndicesAndPointerMarks)
{
    // A valid name is a word followed by any mix of filled index brackets and stars, so
    // "Node[3]*[2]" passes. Empty or negative indices, unmatched brackets, dots, spaces and
    // letters outside ASCII are refused, and so is a suffix with no word before it.
    const NameCase cases[] = {
        {"INT32", true},       {"Point[4][2]", true}, {"Node*", true},  {"Node**", true},
        {"Node[3]*[2]", true}, {"Mat[4][4]*", true},  {"_x9", true},    {"", false},
        {"a.b", false},        {"a[]", false},        {"a[-1]", false}, {"a b", false},
        {"[3]", false},        {"*", false},          {"a[3", false},   {"a[3]]", false},
        {"a*[", false},        {".Point", false},     {"a]", false},    {"\xC3\xA9t\xC3\xA9", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(Type::IsValidTypeName(c.mName), c.mValid) << c.mName;
    EXPECT_FALSE(Type::IsValidTypeName(nullptr));
}

TEST(TypeNameRule, AnswersQuicklyForLongAndPathologicalNames)
{
    // Thirty stars before a character that cannot match are cheap for a single pass, but a matcher
    // that tries each way of splitting the stars could need about 2^30 attempts.
    const std::string stars = "A" + std::string(30, '*') + "x";
    // About 200,000 characters that fail only near the end, where a matcher that restarts or
    // recurses for each character would be slow or run out of stack.
    const std::string indices = "A" + std::string(100000, '*') + "[1]" + std::string(100000, '[');
    // The valid counterpart, 500,001 characters long, shows that length alone is no reason to
    // refuse a name.
    std::string manyIndices = "A";
    for (int i = 0; i < 100000; ++i)
        manyIndices += "[12]*";

    const auto start = Testing::ProcessorClock::now();
    EXPECT_FALSE(Type::IsValidTypeName(stars.c_str()));
    EXPECT_FALSE(Type::IsValidTypeName(indices.c_str()));
    EXPECT_TRUE(Type::IsValidTypeName(manyIndices.c_str()));
    EXPECT_LT(Testing::ProcessorClock::now() - start, std::chrono::seconds(1));
}

TEST(PackageNameRule, RefusesEmptyNamesAndOuterDots)
{
    // Dots may stand next to each other inside the name, as in "a..b", but not at either end.
    // Unlike type names, package names take no brackets or stars.
    const NameCase cases[] = {{"geo", true},  {"geo.shapes", true}, {"a..b", true}, {"a_1.B2", true},
                              {"", false},    {"a.", false},        {".a", false},  {"a b", false},
                              {"a-b", false}, {".", false}};
    for (const NameCase& c : cases)
        EXPECT_EQ(Type::IsValidPackageName(c.mName), c.mValid) << c.mName;
    EXPECT_FALSE(Type::IsValidPackageName(nullptr));
}

TEST(TypeName, DottedNameGivesPackageShortNameAndFullName)
{
    // The last dot is the dividing point: what stands before it is the package and what follows is
    // the short name. The key is the full name with "#1" added.
    Template type("geo.shapes.Point", 1);
    EXPECT_STREQ(type.GetPackageName(), "geo.shapes");
    EXPECT_STREQ(type.GetName(), "Point");
    EXPECT_STREQ(type.GetFullName(), "geo.shapes.Point");
    EXPECT_STREQ(type.GetKey(), "geo.shapes.Point#1");
}

TEST(TypeName, RefusedNameChangesNothing)
{
    BoolType type("geo.Flag", 1);
    // "x.y z" has a good package but a bad short name, so the whole text must be checked before
    // either part is stored. The same object serves all the names, so a partial change would also
    // show in the later rounds.
    for (const char* name : {"geo.", ".Point", "a b", "", "x.y z"})
    {
        EXPECT_FALSE(type.SetName(name)) << name;
        EXPECT_STREQ(type.GetName(), "Flag");
        EXPECT_STREQ(type.GetPackageName(), "geo");
        EXPECT_STREQ(type.GetFullName(), "geo.Flag");
    }
    EXPECT_FALSE(type.SetName(nullptr));
}

TEST(TypeName, UndottedNameKeepsThePackage)
{
    BoolType type("geo.Flag", 1);
    // A name without a dot replaces only the short name, so "geo" stays in front of it.
    EXPECT_TRUE(type.SetName("Point"));
    EXPECT_STREQ(type.GetFullName(), "geo.Point");

    // An empty package leaves no leading dot in the full name. SetPackageName does not apply the
    // package name rule: "a b" is stored, though IsValidPackageName refuses it.
    type.SetPackageName("");
    EXPECT_STREQ(type.GetFullName(), "Point");
    type.SetPackageName("a b");
    EXPECT_STREQ(type.GetFullName(), "a b.Point");
}

TEST(TypeName, InvalidNameAtConstructionLeavesAnEmptyKey)
{
    // A constructor has no result to report a refusal with. The given text stays readable as the
    // short name, while the empty full name and key mark the type as not properly named.
    BoolType type("not valid", 1);
    EXPECT_STREQ(type.GetName(), "not valid");
    EXPECT_STREQ(type.GetFullName(), "");
    EXPECT_STREQ(type.GetKey(), "");
}

TEST(TypeLayout, PaddingBringsOffsetsToTheStoredAlignment)
{
    // The padding is what must be added to the offset to reach the next multiple of the alignment:
    // 13 with alignment 8 leaves 5, so 3 bytes bring it to 16. Alignments of zero or less give no
    // padding, which also avoids dividing by zero. The pair of -1 and -2147483648 would overflow
    // in a 32-bit division.
    struct Case
    {
        int mAlignment;
        std::int64_t mOffset;
        int mPadding;
    } cases[] = {{4, 0, 0},  {4, 5, 3},   {4, 8, 0},
                 {8, 13, 3}, {8, 16, 0},  {1, 7, 0},
                 {0, 5, 0},  {16, 1, 15}, {-1, -2147483648LL, 0},
                 {-4, 5, 0}};
    for (const Case& c : cases)
    {
        BoolType type("B", c.mAlignment);
        EXPECT_EQ(type.GetBinaryAlignmentSize(c.mOffset), c.mPadding) << c.mAlignment << " " << c.mOffset;
    }
}

TEST(TypeUses, ATypeUsesItselfExceptFromItsOwnFile)
{
    BuiltInTypes builtIn;
    Type& type = builtIn.mInt32;
    type.SetFileName("/models/Base.template");

    // The second argument names a file whose own types do not count as users. Null excludes
    // nothing, and the comparison with the type's file ignores case.
    EXPECT_TRUE(type.UsesType(&type, nullptr));
    EXPECT_TRUE(type.UsesType(&type, "/models/Other.template"));
    EXPECT_FALSE(type.UsesType(&type, "/MODELS/base.TEMPLATE"));
    EXPECT_FALSE(type.UsesType(&builtIn.mInt16, nullptr));
}

TEST(TypeFiles, NamesAreNormalisedAndSearchPathsPlaceThemInThePackageFolders)
{
    struct Case
    {
        const char* mType;
        const char* mFile; ///< set first, when not null
        const char* mRoot; ///< the search path set then, when not null
        const char* mExpected;
    };
    // The package's dots become folders below the search path, so geo.shapes.Point lands in
    // geo/shapes. A type without a package goes directly into the search path. A file name set
    // before is kept and only its folder changes, as "flags.template" shows; without one, the
    // short name is used. Dot segments and trailing slashes are removed.
    const Case cases[] = {
        {"geo.shapes.Point", nullptr, "/root", "/root/geo/shapes/Point.template"},
        {"geo.shapes.Point", "/a/Point.template", "/elsewhere/", "/elsewhere/geo/shapes/Point.template"},
        {"Flag", "/a/b/flags.template", "/root", "/root/flags.template"},
        {"Flag", "/no-such-root/./models/sub/../flags.template/", nullptr,
         "/no-such-root/models/flags.template"},
        {"Flag", "/no-such-root/flags.template", "/no-such-root/x/../search/",
         "/no-such-root/search/flags.template"},
    };
    for (const Case& c : cases)
    {
        BoolType type(c.mType, 1);
        // The order matters: the search path moves the file name that is already set, so the file
        // must come first.
        if (c.mFile)
            type.SetFileName(c.mFile);
        if (c.mRoot)
            type.SetSearchPath(c.mRoot);
        EXPECT_STREQ(type.GetFileName(), c.mExpected) << c.mType << " " << (c.mFile ? c.mFile : "");
    }
}

/// The registry counts the types of each file; a registered type that moves, by either way, is counted
/// under its new file at once, and thousands of them are added and moved without the registry slowing
/// down.
TEST(TypeFiles, RegisteredTypesThatMoveAreCountedUnderTheirNewFile)
{
    TemplateManager registry;
    auto* first = new BoolType("First", 1);
    auto* second = new BoolType("Second", 1);
    ASSERT_TRUE(registry.AddType(first) && registry.AddType(second));
    first->SetFileName("/no-such-root/a.template");
    second->SetFileName("/no-such-root/b.template");
    EXPECT_EQ(registry.GetTypesByFileName("/no-such-root/a.template", nullptr, false), 1u);

    *first = *second;
    // The assignment takes the source's file name with it, so First moves from a.template to
    // b.template without a call to SetFileName.
    EXPECT_EQ(registry.GetTypesByFileName("/no-such-root/a.template", nullptr, false), 0u);
    EXPECT_EQ(registry.GetTypesByFileName("/no-such-root/b.template", nullptr, false), 2u);

    // Looking through all the types at each of the 5000 moves would cost about 25 million steps,
    // which the time limit is meant to expose.
    const auto start = Testing::ProcessorClock::now();
    std::vector<Template*> many;
    for (int i = 0; i < 5000; ++i)
    {
        std::string name = "T";
        name += std::to_string(i);
        many.push_back(registry.CreateTemplate(name.c_str()));
    }
    for (Template* type : many)
        type->SetFileName("/no-such-root/many.template");
    EXPECT_EQ(registry.GetTypesByFileName("/no-such-root/many.template", nullptr, false), 5000u);
    EXPECT_LT(Testing::ProcessorClock::now() - start, std::chrono::seconds(3));
}

TEST(TypeCopy, CopyHasNoRegistryButAssignmentTakesTheSources)
{
    TemplateManager manager;
    TemplateManager* registry = &manager;
    BoolType registered("geo.Flag", 2);
    registered.SetTemplateManager(registry);
    registered.SetFileName("/f.template");
    registered.SetLabel("en", "Flag");

    // The copy takes names, file, label and alignment but stands outside the registry; assignment
    // below takes the registry link as well.
    const BoolType copy(registered);
    EXPECT_EQ(copy.GetTemplateManager(), nullptr);
    EXPECT_STREQ(copy.GetFullName(), "geo.Flag");
    EXPECT_STREQ(copy.GetFileName(), "/f.template");
    EXPECT_STREQ(copy.GetLabel("en"), "Flag");
    EXPECT_EQ(copy.GetAlignment(), 2);

    BoolType assigned("Other", 1);
    assigned = registered;
    EXPECT_EQ(assigned.GetTemplateManager(), registry);
    EXPECT_STREQ(assigned.GetFullName(), "geo.Flag");
    // Both objects were only linked to the manager and not added to it, so the links are removed
    // before the locals are destroyed.
    registered.SetTemplateManager(nullptr);
    assigned.SetTemplateManager(nullptr);
}

} // namespace
} // namespace QuorAssets2009
