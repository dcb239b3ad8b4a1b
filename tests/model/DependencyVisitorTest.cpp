/*
 * Checks the visitors that follow references between types, using small graphs built by hand in a
 * TemplateManager. GetUsedTypesVisitor goes down from a type to everything it needs and lists a
 * type after the ones it uses, except where a reference leads back. GetDependentFilesVisitor goes
 * the other way, from a file name to the files whose types use that file's types, and its list is
 * read after RunSearch. UsingPackageVisitor is passed to a type's Visit and collects package
 * names. Helpers turn the results into plain strings, so the expectations check order and
 * duplicates as well as content.
 */
#include "model/registry/GetDependentFilesVisitor.h"
#include "model/registry/GetUsedTypesVisitor.h"
#include "model/registry/UsingPackageVisitor.h"

#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace QuorAssets2009;

namespace
{

// Registers version 1 of a template, which is why expected keys read like "Inner#1". The caller
// gets a plain pointer for wiring up the graph and doesn't delete it. A failed registration is
// reported with EXPECT because ASSERT can't be used in a function that returns a value.
Template* AddTemplate(TemplateManager& registry, const char* name, const char* file)
{
    auto* type = new Template(name, 1);
    EXPECT_TRUE(registry.AddTemplate(type));
    type->SetFileName(file);
    return type;
}

void AddProperty(Template* owner, const char* name, Type* type)
{
    auto* property = new AttributeProperty(name, 1);
    property->SetType(type);
    EXPECT_TRUE(owner->AddProperty(property, -1));
}

// Lists keys in recorded order. A template's key carries its version, as in "Outer#1", while an
// alias or a reference type shows its bare name.
std::vector<std::string> Recorded(const GetUsedTypesVisitor& visitor)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < visitor.GetTypeCount(); ++i)
        names.emplace_back(visitor.GetTypeAt(i)->GetKey());
    return names;
}

std::vector<std::string> Files(const GetDependentFilesVisitor& visitor)
{
    std::vector<std::string> files;
    for (const String& file : visitor.GetFiles())
        files.emplace_back(file.View());
    return files;
}

// Passes an expected name through MakeFileName, so the comparison holds whatever form that
// function gives a path.
std::string Normal(const char* file)
{
    return std::string(MakeFileName(file).View());
}

} // namespace

TEST(DependencyVisitorTest, UsedTypesComeBeforeTheirUsers)
{
    TemplateManager registry;
    Template* inner = AddTemplate(registry, "Inner", "");
    AddProperty(inner, "value", registry.GetType("INT32"));
    Template* outer = AddTemplate(registry, "Outer", "");
    AddProperty(outer, "inner", inner);
    // A second property of the same type must not make Inner appear twice in the list.
    AddProperty(outer, "again", inner);
    auto* self = new ReferenceType("Outer*", outer);
    ASSERT_TRUE(registry.AddType(self));
    AddProperty(outer, "next", self); // refers back to Outer: recorded once, and the walk ends

    GetUsedTypesVisitor visitor;
    visitor.AddType(outer);
    // Adding a type that is already recorded must leave the list unchanged.
    visitor.AddType(outer);
    EXPECT_EQ(Recorded(visitor),
              (std::vector<std::string>{"Outer*", "INT32", "Inner#1", "Object#1", "Outer#1"}));

    auto* alias = new Alias("Number", registry.GetType("INT32"), 1);
    ASSERT_TRUE(registry.AddType(alias));
    // Empties the earlier results. INT32 was among them, so only a fresh list can show that the
    // alias doesn't bring in its base.
    visitor.Clear();
    visitor.AddType(alias);
    EXPECT_EQ(Recorded(visitor), (std::vector<std::string>{"Number"})); // its base is not followed
}

TEST(DependencyVisitorTest, DependentFilesAreFoundTransitively)
{
    TemplateManager registry;
    Template* a = AddTemplate(registry, "A", "a.template");
    Template* b = AddTemplate(registry, "B", "b.template");
    AddProperty(b, "a", a);
    Template* c = AddTemplate(registry, "C", "c.template");
    AddProperty(c, "b", b);
    Template* d = AddTemplate(registry, "D", "d.template"); // a child of a user is a user
    d->AddParent(c);
    AddTemplate(registry, "Unrelated", "e.template");

    // The searched file heads its own result. B is reached through its property of type A, C
    // through its property of type B, and D through its parent C, while e.template stays out
    // because nothing links it to A.
    GetDependentFilesVisitor visitor(&registry, "a.template");
    visitor.RunSearch();
    // C's children are listed before C's own properties are examined.
    EXPECT_EQ(Files(visitor), (std::vector<std::string>{Normal("a.template"), Normal("b.template"),
                                                        Normal("d.template"), Normal("c.template")}));

    // Changing the file also drops the previous results: after the next search none of the four
    // earlier names remain.
    visitor.ReplaceFile("e.template");
    visitor.RunSearch();
    EXPECT_EQ(Files(visitor), (std::vector<std::string>{Normal("e.template")}));

    // The copy must have a result list of its own. Its search finds c.template and d.template,
    // while the original still holds just e.template.
    GetDependentFilesVisitor copy(visitor);
    copy.ReplaceFile("c.template");
    copy.RunSearch();
    EXPECT_EQ(Files(copy).size(), 2u);
    EXPECT_EQ(Files(visitor).size(), 1u);
}

// Here an alias does count as a user of its base, unlike in the used-types walk, and so does an
// enumeration. Kind is based on the alias Number, so searching number.template finds
// kind.template.
TEST(DependencyVisitorTest, AnAliasOrEnumerationListsItsOwnFile)
{
    TemplateManager registry;
    Template* a = AddTemplate(registry, "A", "a.template");
    auto* alias = new Alias("Shape", a, 1);
    ASSERT_TRUE(registry.AddType(alias));
    alias->SetFileName("alias.template");
    auto* number = new Alias("Number", registry.GetType("INT32"), 1);
    ASSERT_TRUE(registry.AddType(number));
    number->SetFileName("number.template");
    auto* kind = new Enumeration("Kind", number, 1);
    ASSERT_TRUE(registry.AddEnumeration(kind));
    kind->SetFileName("kind.template");

    GetDependentFilesVisitor fromA(&registry, "a.template");
    fromA.RunSearch();
    EXPECT_EQ(Files(fromA), (std::vector<std::string>{Normal("a.template"), Normal("alias.template")}));

    GetDependentFilesVisitor fromNumber(&registry, "number.template");
    fromNumber.RunSearch();
    EXPECT_EQ(Files(fromNumber),
              (std::vector<std::string>{Normal("number.template"), Normal("kind.template")}));
}

TEST(DependencyVisitorTest, DeepLatticesAreWalkedOnce)
{
    // Each level has two parents that share the level before: paths double with each level.
    TemplateManager registry;
    // There are 2 to the power 40 paths from L40 down to L0, about a million million, so the test
    // can finish only if a visited type isn't walked again.
    Template* below = AddTemplate(registry, "L0", "base.template");
    for (int level = 1; level <= 40; ++level)
    {
        const std::string name = std::to_string(level);
        Template* left = AddTemplate(registry, ("A" + name).c_str(), "lattice.template");
        Template* right = AddTemplate(registry, ("B" + name).c_str(), "lattice.template");
        left->AddParent(below);
        right->AddParent(below);
        below = AddTemplate(registry, ("L" + name).c_str(), "lattice.template");
        below->AddParent(left);
        below->AddParent(right);
    }
    // Nothing uses the searched type, so every walk from the root goes all the way down.
    AddTemplate(registry, "Unused", "unused.template");
    GetDependentFilesVisitor visitor(&registry, "unused.template");
    visitor.RunSearch();
    // The one entry is the searched file itself.
    EXPECT_EQ(Files(visitor).size(), 1u);

    GetUsedTypesVisitor used;
    used.AddType(below);
    // Forty levels of A, B and L make 120 types; L0 and the built-in Object make 122.
    EXPECT_EQ(used.GetTypeCount(), 3u * 40 + 2);
}

namespace
{

std::string Numbered(char letter, int number)
{
    std::string name(1, letter);
    name += std::to_string(number);
    return name;
}

} // namespace

TEST(GetUsedTypesVisitor, AChainOfAnyLengthIsCollectedInOrder)
{
    // As deep as a generated file may nest its types: through parents, property types, array contents
    // and reference targets.
    constexpr int kLength = 200000;
    TemplateManager registry;
    // Owns the chain's types, which are never registered. It is declared after the registry, so
    // the INT32 they refer to outlives them.
    std::vector<std::unique_ptr<Type>> chain;
    Type* below = registry.GetType("INT32");
    for (int i = 0; i < kLength; ++i)
    {
        auto* type = new Template(Numbered('T', i).c_str(), 1);
        switch (i % 4)
        {
        case 0:
            AddProperty(type, "x", below);
            break;
        case 1:
            // AddParent needs a Template, but below is a plain Type pointer. The cast succeeds
            // here because the previous step always left a template.
            if (auto* parent = dynamic_cast<Template*>(below))
                type->AddParent(parent);
            break;
        case 2:
            // The array goes into the chain before the template that uses it, which keeps the
            // vector in dependency order. Steps 0 to 3 give T0, T1, A2, T2, R3, T3.
            chain.emplace_back(new ArrayType(Numbered('A', i).c_str(), below, 2));
            AddProperty(type, "x", chain.back().get());
            break;
        default:
            chain.emplace_back(new ReferenceType(Numbered('R', i).c_str(), below));
            AddProperty(type, "x", chain.back().get());
        }
        chain.emplace_back(type);
        below = type;
    }
    GetUsedTypesVisitor visitor;
    visitor.AddType(below);
    // Every four steps add six types, so the chain holds 300000 and INT32 makes one more. Object
    // is absent, as these templates were never registered. Stopping on a mismatch keeps the
    // indexing below within bounds.
    ASSERT_EQ(visitor.GetTypeCount(), chain.size() + 1);
    EXPECT_EQ(visitor.GetTypeAt(0), registry.GetType("INT32"));
    EXPECT_EQ(visitor.GetTypeAt(visitor.GetTypeCount() - 1), below);
    // Each comes after what it uses.
    for (std::size_t i = 1; i < visitor.GetTypeCount(); ++i)
        ASSERT_EQ(visitor.GetTypeAt(i), chain[i - 1].get()) << i;
    // Deleted from the top down, as each is the last to use the one below.
    while (!chain.empty())
        chain.pop_back();
}

TEST(DependencyVisitorTest, AVersionThatListsAnOlderAndANewerDefinitionOfANameUsesBoth)
{
    // Version 2 of T lists x of version 1 and its own newer x, of type geo.B: two declared properties
    // under one name. What the newer one uses counts as much.
    TemplateManager registry;
    Template* b = AddTemplate(registry, "geo.B", "b.template");
    Template* first = registry.CreateTemplate("T");
    ASSERT_NE(first, nullptr);
    first->SetFileName("t.template");
    auto* older = new AttributeProperty("x", 1);
    older->SetType(registry.GetType("INT8"));
    ASSERT_NE(registry.AddTemplateProperty("T", older), nullptr);
    Template* second = registry.CreateTemplateVersion("T", 2);
    ASSERT_NE(second, nullptr);
    second->SetFileName("t.template");
    auto* newer = new AttributeProperty("x", 2);
    newer->SetType(b);
    // With two versions of T present, the property must go to version 2, the one returned.
    ASSERT_EQ(registry.AddTemplateProperty("T", newer), second);
    // Confirms the setup: the newer x sits at index 1, so it was added beside another property and
    // did not replace it.
    ASSERT_EQ(second->GetPropertyAt(1, false), newer);

    GetUsedTypesVisitor used;
    used.AddType(second);
    // INT8 comes from the older x and geo.B from the newer one, so losing either property would
    // shorten this list.
    EXPECT_EQ(Recorded(used), (std::vector<std::string>{"geo.B#1", "INT8", "Object#1", "T#2"}));

    GetDependentFilesVisitor dependents(&registry, "b.template");
    dependents.RunSearch();
    // The newer x is the sole link from T to geo.B, so t.template appears only if that property is
    // examined.
    EXPECT_EQ(Files(dependents), (std::vector<std::string>{Normal("b.template"), Normal("t.template")}));

    UsingPackageVisitor packages;
    second->Visit(&packages);
    ASSERT_EQ(packages.GetPackageCount(), 2u);
    // The package is the part of "geo.B" before the dot. The entry at index 0 is counted but not
    // checked.
    EXPECT_EQ(std::string(packages.GetPackageAt(1).View()), "geo");
}
