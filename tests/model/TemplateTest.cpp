/*
 * Checks templates, the record types that inherit from parents and list properties: parent links,
 * property lists, sizes and alignment, queries about use and compatibility, and ownership. The
 * tests build types from a BuiltInTypes set or a registry, make properties with Member and hand
 * them over through AddProperty, which takes them only when it returns true. Parents are linked
 * from the child's side, and the link goes when either end is destroyed. Long chains and timed
 * runs show that a query does not recurse per link or repeat its walks, and seeded random
 * sequences are compared with plain standard containers.
 */
#include "support/BuiltInTypes.h"
#include "support/ProcessorClock.h"
#include "support/Proportion.h"
#include "support/Seeds.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IValue.h>
#include <QuorAssets/model/values/Instance.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::BuiltInTypes;

// The caller owns the result until AddProperty accepts it; a test that expects a refusal keeps it
// in a unique_ptr, or deletes it, for that reason.
AttributeProperty* Member(const char* name, Type* type, int version = 1)
{
    auto* property = new AttributeProperty(name, version);
    property->SetType(type);
    return property;
}

// Full names carry the template that declares the property, as in C.c, so a test can tell an
// inherited property from an override of the same name.
std::vector<std::string> InheritedNames(const Template& type)
{
    Vector<Property*> list;
    type.GetInheritedProperties(list);
    std::vector<std::string> names;
    for (const Property* property : list)
        names.push_back(property->GetFullName());
    return names;
}

TEST(TemplateInheritance, ListsAncestorsFirstAndDiamondsTwice)
{
    BuiltInTypes builtIn;
    Template c("C", 1), a("A", 1), b("B", 1), t("T", 1);
    c.AddProperty(Member("c", &builtIn.mInt32), -1);
    a.AddProperty(Member("a", &builtIn.mInt32), -1);
    b.AddProperty(Member("b", &builtIn.mInt32), -1);
    t.AddProperty(Member("t", &builtIn.mInt32), -1);
    ASSERT_TRUE(a.AddParent(&c));
    ASSERT_TRUE(b.AddParent(&c));
    ASSERT_TRUE(t.AddParent(&a));
    ASSERT_TRUE(t.AddParent(&b));

    // A is the first parent, and its own parent C comes before it: C.c, A.a. B then brings C.c
    // once more before B.b, and the template's own t is last.
    EXPECT_EQ(InheritedNames(t), (std::vector<std::string>{"C.c", "A.a", "C.c", "B.b", "T.t"}));
    Vector<Property*> list;
    // The result is added behind what the list already holds, and the count returned is that of
    // the whole list: the null entry plus five properties.
    list.Add(nullptr);
    EXPECT_EQ(t.GetInheritedProperties(list), 6u);
}

TEST(TemplateInheritance, OverrideTakesThePlaceOfTheInheritedProperty)
{
    BuiltInTypes builtIn;
    Template base("Base", 1), derived("Derived", 1);
    base.AddProperty(Member("x", &builtIn.mInt32), -1);
    base.AddProperty(Member("y", &builtIn.mInt32), -1);
    derived.AddParent(&base);
    auto* override_ = new PropertyOverride("x", 1);
    override_->SetType(&builtIn.mInt32);
    derived.AddProperty(override_, -1);
    // An override that matches no inherited property is left out of the result.
    derived.AddProperty(new PropertyOverride("nothing", 1), -1);

    EXPECT_EQ(InheritedNames(derived), (std::vector<std::string>{"Derived.x", "Base.y"}));
    // The override takes no room: the record is as large as its parent's.
    EXPECT_EQ(derived.GetValueSize(), base.GetValueSize());
}

TEST(TemplateInheritance, InheritedPropertiesFollowChangesOfTheModel)
{
    BuiltInTypes builtIn;
    Template base("Base", 1), derived("Derived", 1);
    derived.AddParent(&base);
    // The list is asked for before each change too, so an answer kept from an earlier call would
    // show up as wrong.
    EXPECT_TRUE(InheritedNames(derived).empty());

    base.AddProperty(Member("x", &builtIn.mInt32), -1);
    EXPECT_EQ(InheritedNames(derived), (std::vector<std::string>{"Base.x"}));
    derived.RemoveParent(&base);
    EXPECT_TRUE(InheritedNames(derived).empty());
}

TEST(TemplateParents, LongLinesOfParentsAndMembersAreWalkedWithoutADeepStack)
{
    // 50,000 parents in a line, and 20,000 templates each holding an array of the one before it: every
    // question about the last walks the whole chain, and none of them may recurse once per link.
    BuiltInTypes builtIn;
    std::vector<std::unique_ptr<Template>> line;
    line.push_back(std::make_unique<Template>("P0", 1));
    // The only member of the whole line sits in P0, so size 4, alignment 4 and the attribute x at
    // the far end all have to come from there.
    line.back()->AddProperty(Member("x", &builtIn.mInt32), -1);
    for (int index = 1; index < 50000; ++index)
    {
        std::string name = "P";
        name += std::to_string(index);
        line.push_back(std::make_unique<Template>(name.c_str(), 1));
        ASSERT_TRUE(line.back()->AddParent(line[line.size() - 2].get()));
    }
    EXPECT_TRUE(line.back()->IsDescendantOf(line.front().get()));
    EXPECT_FALSE(line.front()->IsDescendantOf(line.back().get()));
    EXPECT_EQ(line.back()->GetValueSize(), 4u);
    EXPECT_EQ(line.back()->GetAlignment(), 4);
    EXPECT_TRUE(line.back()->UsesType(line.front().get(), nullptr));
    EXPECT_TRUE(line.back()->IsBinaryCompatible(line[line.size() - 2].get())) << "the same members";
    const std::unique_ptr<IInstance> record(line.back()->NewValue());
    EXPECT_NE(record->GetAttributeInstance("x"), nullptr);

    std::vector<std::unique_ptr<Template>> holders;
    std::vector<std::unique_ptr<ArrayType>> arrays;
    holders.push_back(std::make_unique<Template>("H0", 1));
    holders.back()->AddProperty(Member("x", &builtIn.mInt16), -1);
    for (int index = 1; index < 20000; ++index)
    {
        // Each array holds two of the holder before, so sizes double with every link, from 2 bytes
        // at H0 to 4 at H1, and would pass 64 bits at H63. The questions below ask for alignment
        // and uses instead.
        arrays.push_back(std::make_unique<ArrayType>("pair", holders.back().get(), 2));
        std::string name = "H";
        name += std::to_string(index);
        holders.push_back(std::make_unique<Template>(name.c_str(), 1));
        holders.back()->AddProperty(Member("previous", arrays.back().get()), -1);
    }
    EXPECT_EQ(holders.back()->GetAlignment(), 2);
    EXPECT_TRUE(holders.back()->UsesType(holders.front().get(), nullptr));
    EXPECT_TRUE(holders.back()->UsesType(&builtIn.mInt16, nullptr));
    EXPECT_FALSE(holders.back()->UsesType(&builtIn.mInt32, nullptr));
    // The refused property stays with this unique_ptr. H0 would hold H19999, which holds H0
    // through the chain of arrays.
    const std::unique_ptr<AttributeProperty> loop(Member("loop", holders.back().get()));
    EXPECT_FALSE(holders.front()->AddProperty(loop.get(), -1)) << "a record that would hold itself";
    // Taken apart from the end, so that no template is asked about what is already gone.
    while (!holders.empty())
    {
        // A holder goes before the array that it lists.
        holders.pop_back();
        if (!arrays.empty())
            arrays.pop_back();
    }
}

TEST(TemplateParents, LongChainsOfMembersAndAliasesAreComparedWithoutADeepStack)
{
    // Chains of 50,000 templates, each holding the one before, compare member by member down to the
    // bottom, where one differs from the others or ends in a chain of 200,000 aliases. A walk that
    // recursed once per link would run out of stack long before.
    constexpr int kLength = 50000;
    constexpr int kAliases = 200000;
    BuiltInTypes builtIn;
    std::vector<std::unique_ptr<Alias>> aliases;
    aliases.push_back(std::make_unique<Alias>("A0", &builtIn.mInt16, 1));
    for (int index = 1; index < kAliases; ++index)
        aliases.push_back(std::make_unique<Alias>("A", aliases.back().get(), 1));
    EXPECT_EQ(aliases.back()->GetAlignment(), 2);
    EXPECT_EQ(aliases.back()->GetValueSize(), 2u);
    // Only A0 is changed; the alias at the top has already answered 2, so a remembered answer has
    // to be dropped across 200,000 links.
    aliases.front()->SetBaseType(&builtIn.mInt64);
    EXPECT_EQ(aliases.back()->GetAlignment(), 8) << "a change at the bottom is seen at the top";
    EXPECT_EQ(aliases.back()->GetValueSize(), 8u);
    EXPECT_TRUE(aliases.back()->IsA(&builtIn.mInt64));
    EXPECT_TRUE(aliases.back()->IsA(aliases.front().get()));
    // IsA follows the bases downwards, so the bottom alias is not one of those built on it.
    EXPECT_FALSE(aliases.front()->IsA(aliases.back().get()));
    EXPECT_TRUE(aliases.back()->IsBinaryCompatible(&builtIn.mInt64));
    EXPECT_FALSE(aliases.back()->IsBinaryCompatible(&builtIn.mInt32));
    const std::unique_ptr<IValue> aliased(aliases.back()->NewValue());
    ASSERT_NE(aliased, nullptr);
    EXPECT_EQ(aliased->GetType(), aliases.front().get()) << "each alias hands itself to its base";

    // Enumerations of enumerations answer through their bases the same way.
    std::vector<std::unique_ptr<Enumeration>> enumerations;
    enumerations.push_back(std::make_unique<Enumeration>("E0", &builtIn.mInt16, 1));
    for (int index = 1; index < kAliases; ++index)
        enumerations.push_back(std::make_unique<Enumeration>("E", enumerations.back().get(), 1));
    EXPECT_EQ(enumerations.back()->GetValueSize(), 2u);
    EXPECT_TRUE(enumerations.back()->IsA(&builtIn.mInt16));
    EXPECT_TRUE(enumerations.back()->IsBinaryCompatible(&builtIn.mInt16));
    const std::unique_ptr<IValue> enumerated(enumerations.back()->NewValue());
    ASSERT_NE(enumerated, nullptr);
    EXPECT_EQ(enumerated->GetType(), enumerations.front().get());

    // Arrays of arrays and references to references compare a level at a time too, down to what they
    // hold or lead to; one more level on either side, or another bottom, tells them apart.
    const auto arrays = [](Type* bottom, int levels) {
        std::vector<std::unique_ptr<ArrayType>> made;
        // Only the bottom array has two elements; the levels above hold one each, so the size does
        // not grow with the depth.
        made.push_back(std::make_unique<ArrayType>("R", bottom, 2));
        for (int index = 1; index < levels; ++index)
            made.push_back(std::make_unique<ArrayType>("R", made.back().get(), 1));
        return made;
    };
    const auto references = [](Type* bottom, int levels) {
        std::vector<std::unique_ptr<ReferenceType>> made;
        made.push_back(std::make_unique<ReferenceType>("P", bottom));
        for (int index = 1; index < levels; ++index)
            made.push_back(std::make_unique<ReferenceType>("P", made.back().get()));
        return made;
    };
    const auto sameLength = arrays(&builtIn.mInt32, kAliases), other = arrays(&builtIn.mInt32, kAliases);
    EXPECT_TRUE(sameLength.back()->IsA(other.back().get()));
    // The vector returned by the lambda is a temporary that lives until the comparison is done.
    EXPECT_FALSE(sameLength.back()->IsA(arrays(&builtIn.mInt32, kAliases + 1).back().get()));
    EXPECT_FALSE(sameLength.back()->IsA(arrays(&builtIn.mInt16, kAliases).back().get()));
    const auto led = references(&builtIn.mInt32, kAliases), alsoLed = references(&builtIn.mInt32, kAliases);
    EXPECT_TRUE(led.back()->IsA(alsoLed.back().get()));
    EXPECT_FALSE(led.back()->IsA(references(&builtIn.mInt32, kAliases + 1).back().get()));
    EXPECT_FALSE(led.back()->IsA(references(&builtIn.mInt16, kAliases).back().get()));

    const auto chain = [](Type* bottom) {
        std::vector<std::unique_ptr<Template>> made;
        made.push_back(std::make_unique<Template>("C0", 1));
        // Two such chains differ only in the type at the bottom, so a comparison has to go all the
        // way down to tell them apart.
        made.back()->AddProperty(Member("x", bottom), -1);
        for (int index = 1; index < kLength; ++index)
        {
            Template* previous = made.back().get();
            made.push_back(std::make_unique<Template>("C", 1));
            made.back()->AddProperty(Member("previous", previous), -1);
        }
        return made;
    };
    auto sixteen = chain(&builtIn.mInt16), alsoSixteen = chain(&builtIn.mInt16);
    auto thirtyTwo = chain(&builtIn.mInt32), sixtyFour = chain(&builtIn.mInt64);
    // The bottom member has the alias at the top of the 200,000, which by now leads to INT64; that
    // is why this chain matches sixtyFour.
    auto alias = chain(aliases.back().get());
    EXPECT_TRUE(sixteen.back()->IsBinaryCompatible(alsoSixteen.back().get()));
    EXPECT_FALSE(sixteen.back()->IsBinaryCompatible(thirtyTwo.back().get()));
    EXPECT_TRUE(alias.back()->IsBinaryCompatible(sixtyFour.back().get())) << "an alias compares by its base";
    EXPECT_TRUE(sixteen.back()->UsesType(&builtIn.mInt16, nullptr));
    EXPECT_FALSE(sixteen.back()->UsesType(&builtIn.mInt32, nullptr));
    // The base of the topmost alias is the alias below it, so INT64 does not count as used.
    EXPECT_FALSE(alias.back()->UsesType(&builtIn.mInt64, nullptr)) << "an alias uses its base only";
    EXPECT_EQ(alias.back()->GetAlignment(), 8);
    // One member per template and no padding: the 4 bytes of the bottom member are the size at
    // each level.
    EXPECT_EQ(thirtyTwo.back()->GetValueSize(), 4u);
    // Taken apart from the end, so that no template is asked about what is already gone.
    for (auto* made : {&sixteen, &alsoSixteen, &thirtyTwo, &sixtyFour, &alias})
        while (!made->empty())
            made->pop_back();
}

TEST(TemplateParents, RefusesItselfItsDescendantsAndParentsItHas)
{
    Template a("A", 1), b("B", 1), c("C", 1);
    ASSERT_TRUE(b.AddParent(&a));
    ASSERT_TRUE(c.AddParent(&b));
    // With A above B above C, the three refusals are a template as its own parent, a descendant as
    // parent, and a parent that is there already. The counts below show that a refused link leaves
    // neither end changed.
    EXPECT_FALSE(a.AddParent(&a));
    EXPECT_FALSE(a.AddParent(&c));
    EXPECT_FALSE(c.AddParent(&b));
    EXPECT_EQ(a.GetParentCount(), 0u);
    EXPECT_EQ(c.GetParentCount(), 1u);
    EXPECT_EQ(b.GetChildCount(), 1u);

    EXPECT_TRUE(c.IsDescendantOf(&a));
    EXPECT_TRUE(c.IsA(&a));
    EXPECT_FALSE(a.IsA(&c));
    EXPECT_TRUE(c.IsChildOf(&b));
    // IsChildOf asks for a direct parent, while IsDescendantOf and IsA follow the whole line.
    EXPECT_FALSE(c.IsChildOf(&a));

    EXPECT_TRUE(c.RemoveParent(&b));
    EXPECT_FALSE(c.RemoveParent(&b));
    EXPECT_EQ(b.GetChildCount(), 0u);
}

TEST(TemplateParents, ParentsAreFoundByShortNameAndChildrenByVersionedKey)
{
    Template first("geo.First", 1), second("geo.Second", 1), child("Child", 1);
    child.AddParent(&first);
    child.AddParent(&second);
    // A parent is looked up by the part of its name after the last dot, a child by its name with
    // the version behind #, as in Child#1.
    EXPECT_EQ(child.GetParent("Second"), &second);
    EXPECT_EQ(child.GetParent("geo.Second"), nullptr);
    EXPECT_EQ(child.GetParent("Third"), nullptr);
    EXPECT_EQ(first.GetChild("Child#1"), &child);
    EXPECT_EQ(first.GetChild("Child"), nullptr);
    EXPECT_EQ(first.GetChildAt(0), &child);
}

// Parents added, removed and deleted in a generated order: the template lists those it has in the order
// they came, one parent or several, and each parent lists it as a child while it is one.
TEST(TemplateParents, AGeneratedSequenceOfParentsKeepsTheirOrder)
{
    for (const std::uint32_t seed : Testing::SeedsToRun(30))
    {
        // A failure names its seed. The generator gives the same numbers for a seed everywhere,
        // but the distribution may differ between standard libraries, so a sequence repeats for
        // certain only with the same one.
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        std::mt19937 random(seed);
        // Count must be at least 1: the subtraction would wrap round at 0.
        const auto pick = [&random](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        std::vector<std::unique_ptr<Template>> pool;
        for (int i = 0; i < 5; ++i)
            pool.push_back(std::make_unique<Template>(std::string("P").append(std::to_string(i)).c_str(), 1));
        // Declared after the pool, so it is destroyed first and takes its links out of the parents
        // that remain.
        Template child("Child", 1);
        std::vector<const Template*> expected;
        for (int step = 0; step < 60; ++step)
        {
            std::unique_ptr<Template>& parent = pool[pick(pool.size())];
            // Whether the parent is listed has to be settled before the switch, since its cases
            // change the expected list.
            const bool listed = std::find(expected.begin(), expected.end(), parent.get()) != expected.end();
            switch (pick(3))
            {
            case 0:
                EXPECT_EQ(child.AddParent(parent.get()), !listed);
                if (!listed)
                    expected.push_back(parent.get());
                break;
            case 1:
                EXPECT_EQ(child.RemoveParent(parent.get()), listed);
                std::erase(expected, parent.get());
                break;
            default:
                // A parent that goes takes itself out of the list.
                std::erase(expected, parent.get());
                // The new template is built, with the old one's name, before the old one is
                // destroyed; it starts without children, so it is not in the expected list.
                parent = std::make_unique<Template>(parent->GetName(), 1);
            }
            ASSERT_EQ(child.GetParentCount(), expected.size()) << step;
            for (std::size_t i = 0; i < expected.size(); ++i)
            {
                EXPECT_EQ(child.GetParentAt(i), expected[i]) << step;
                EXPECT_TRUE(child.IsChildOf(expected[i])) << step;
                EXPECT_EQ(expected[i]->GetChildAt(0), &child) << step;
            }
            // An index past the end gives null.
            EXPECT_EQ(child.GetParentAt(expected.size()), nullptr);
        }
    }
}

TEST(TemplateParents, ChildrenLeaveInAnyOrderAtACostInProportionAndKeepTheirOrder)
{
    // Children that leave in an order of their own, as when the files of a folder are unloaded in
    // another order than they were read; those that stay keep the order in which they came.
    Testing::ExpectTenTimesTheItemsToCostInProportion(
        [](int count) {
            Template parent("Parent", 1);
            std::vector<std::unique_ptr<Template>> children;
            for (int i = 0; i < count; ++i)
            {
                children.push_back(
                    std::make_unique<Template>(std::string("C").append(std::to_string(i)).c_str(), 1));
                children.back()->AddParent(&parent);
            }
            // The clock starts after the children are made, so their cost stays out of the result.
            const auto start = Testing::ProcessorClock::now();
            // Every other child, from the middle of the list on and then from its start, so that each is
            // far from both ends; the list is read in order half way.
            std::vector<int> leaving;
            // For a count of 8 the order is 5, 7, 1, 3, and 0, 2, 4, 6 stay. Half the count has to
            // be even: with 6 children the first loop would begin at 4, an even one.
            for (int i = count / 2 + 1; i < count; i += 2)
                leaving.push_back(i);
            for (int i = 1; i < count / 2; i += 2)
                leaving.push_back(i);
            for (const int i : leaving)
            {
                EXPECT_TRUE(children[static_cast<std::size_t>(i)]->RemoveParent(&parent));
                // Child 1 is the first of the second loop, so the upper half is done by now and
                // child 0 must still be the first in the list.
                if (i == 1)
                {
                    EXPECT_EQ(parent.GetChildAt(0), children[0].get());
                }
            }
            const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
            EXPECT_FALSE(children[1]->RemoveParent(&parent));
            EXPECT_EQ(parent.GetChildCount(), static_cast<std::size_t>(count - count / 2));
            // The children that stay are the even ones, so position i holds child 2 * i.
            for (int i = 0; i < count / 2; ++i)
                EXPECT_EQ(parent.GetChildAt(i), children[static_cast<std::size_t>(2 * i)].get()) << i;
            return seconds.count();
        },
        20000);
}

TEST(TemplateParents, DestroyingEitherEndUnlinksTheOther)
{
    auto parent = std::make_unique<Template>("Parent", 1);
    auto child = std::make_unique<Template>("Child", 1);
    child->AddParent(parent.get());
    // The child goes on living, so its list must not keep the address of the parent.
    parent.reset();
    EXPECT_EQ(child->GetParentCount(), 0u);

    parent = std::make_unique<Template>("Parent", 1);
    child->AddParent(parent.get());
    child.reset();
    EXPECT_EQ(parent->GetChildCount(), 0u);

    // Also when the parent goes with its registry: a child of another registry then has that one's root,
    // and a child of none has no parent left.
    TemplateManager home;
    Template* registered = home.CreateTemplate("Registered");
    Template unregistered("Unregistered", 1);
    {
        TemplateManager other;
        Template* far = other.CreateTemplate("Far");
        // Far belongs to the registry other, which is destroyed at the end of this block, while
        // both children outlive it.
        ASSERT_TRUE(registered->AddParent(far));
        ASSERT_TRUE(unregistered.AddParent(far));
        ASSERT_TRUE(unregistered.AddParent(other.GetRoot()));
    }
    ASSERT_EQ(registered->GetParentCount(), 1u);
    EXPECT_EQ(registered->GetParentAt(0), home.GetRoot());
    EXPECT_EQ(unregistered.GetParentCount(), 0u);
}

TEST(TemplateProperties, SecondPropertyOfANameAndVersionIsRefused)
{
    BuiltInTypes builtIn;
    Template type("T", 1);
    ASSERT_TRUE(type.AddProperty(Member("x", &builtIn.mInt32), -1));
    const std::unique_ptr<AttributeProperty> again(Member("x", &builtIn.mInt16));
    EXPECT_FALSE(type.AddProperty(again.get(), -1));
    EXPECT_EQ(type.GetPropertyCount(), 1u);
    // The first property, an INT32 of 4 bytes, is still there; the refused one has 2 bytes and no
    // template.
    EXPECT_EQ(type.GetProperty("x", false)->GetSize(), 4u);
    EXPECT_EQ(again->GetTemplate(), nullptr);
}

TEST(TemplateProperties, DeclarationAndNameOrdersAreKeptApart)
{
    BuiltInTypes builtIn;
    Template type("T", 1);
    type.AddProperty(Member("b", &builtIn.mInt32), -1);
    type.AddProperty(Member("c", &builtIn.mInt32), -1);
    // Index 1 in declaration order puts a between b and c, while the order by name is a, b, c.
    type.AddProperty(Member("a", &builtIn.mInt32), 1);
    EXPECT_STREQ(type.GetPropertyAt(0, true)->GetName(), "a");
    EXPECT_STREQ(type.GetPropertyAt(2, true)->GetName(), "c");
    EXPECT_STREQ(type.GetPropertyAt(0, false)->GetName(), "b");
    EXPECT_STREQ(type.GetPropertyAt(1, false)->GetName(), "a");

    const std::unique_ptr<Template> copy(type.Clone());
    // A clone lists its properties by name: the original declares b, a, c, the copy a, b, c.
    EXPECT_STREQ(copy->GetPropertyAt(0, false)->GetName(), "a");
    EXPECT_STREQ(copy->GetPropertyAt(2, false)->GetName(), "c");
    EXPECT_NE(copy->GetProperty("a", false), type.GetProperty("a", false));
    EXPECT_EQ(copy->GetProperty("a", false)->GetTemplate(), copy.get());
    EXPECT_EQ(copy->GetPreviousVersion(), &type);
}

TEST(TemplateProperties, LaterVersionJoinsTheChainOfVersions)
{
    BuiltInTypes builtIn;
    Template version1("T", 1), version2(version1);
    version2.SetVersion(2);
    EXPECT_STREQ(version2.GetKey(), "T#2");

    AttributeProperty* first = Member("x", &builtIn.mInt32, 1);
    AttributeProperty* second = Member("x", &builtIn.mInt64, 2);
    ASSERT_TRUE(version1.AddProperty(first, -1));
    // Both versions may list the same property object; its GetTemplate stays the one that listed
    // it first.
    ASSERT_TRUE(version2.AddProperty(first, -1));
    // A later version of a listed name is accepted where the same version would be refused. It
    // takes the place of the older one, so the count stays at 1.
    ASSERT_TRUE(version2.AddProperty(second, -1));
    EXPECT_EQ(second->GetPreviousVersion(), first);
    EXPECT_EQ(version2.GetProperty("x", false), second);
    EXPECT_EQ(version2.GetPropertyCount(), 1u);
    EXPECT_EQ(first->GetTemplate(), &version1);
    EXPECT_EQ(second->GetTemplate(), &version2);
}

TEST(TemplateProperties, RemovedPropertyIsTheCallersAgain)
{
    BuiltInTypes builtIn;
    Template type("T", 1);
    AttributeProperty* property = Member("x", &builtIn.mInt32);
    type.AddProperty(property, -1);
    // Removal hands the property back, so the test deletes it; the second call has to come before
    // that because it is given the same pointer.
    EXPECT_TRUE(type.RemoveProperty(property));
    EXPECT_FALSE(type.RemoveProperty(property));
    EXPECT_EQ(type.GetPropertyCount(), 0u);
    delete property;

    // A property that another template lists stays that template's.
    Template other("Other", 1);
    AttributeProperty* kept = Member("y", &builtIn.mInt32);
    other.AddProperty(kept, -1);
    // A template gives back only what it lists, and the refusal leaves the hold of Other as it
    // was.
    EXPECT_FALSE(type.RemoveProperty(kept));
    EXPECT_TRUE(Anchor::IsShared(*kept));
}

/// A property that several versions list lives until the last of them lets it go, in either order.
TEST(TemplateOwnership, SharedPropertyOutlivesWhicheverVersionGoesFirst)
{
    BuiltInTypes builtIn;
    // Both orders are run because version1 listed the property first and is its GetTemplate; the
    // two ends are not alike.
    for (const bool ownerFirst : {true, false})
    {
        auto version1 = std::make_unique<Template>("T", 1);
        auto version2 = std::make_unique<Template>(*version1);
        version2->SetVersion(2);
        AttributeProperty* shared = Member("x", &builtIn.mInt32, 1);
        ASSERT_TRUE(version1->AddProperty(shared, -1));
        ASSERT_TRUE(version2->AddProperty(shared, -1));

        (ownerFirst ? version1 : version2).reset();
        Template& survivor = ownerFirst ? *version2 : *version1;
        ASSERT_EQ(survivor.GetProperty("x", false), shared);
        EXPECT_EQ(shared->GetSize(), 4u);
        // When the first lister goes, the property reports no template; the survivor does not take
        // its place.
        EXPECT_EQ(shared->GetTemplate(), ownerFirst ? nullptr : &survivor);
        survivor.clear();
        EXPECT_EQ(survivor.GetPropertyCount(), 0u);
    }
}

TEST(TemplateOwnership, ReplacedPropertyLivesAsLongAsTheTemplateListsIt)
{
    BuiltInTypes builtIn;
    auto version2 = std::make_unique<Template>("T", 1);
    version2->SetVersion(2);
    AttributeProperty* older = Member("x", &builtIn.mInt32, 1);
    AttributeProperty* newer = Member("x", &builtIn.mInt16, 2);
    ASSERT_TRUE(version2->AddProperty(older, -1));
    ASSERT_TRUE(version2->AddProperty(newer, -1));
    // The declaration order still shows the older property although the newer one has replaced it,
    // and the newer one points to it as its previous version. Both have to live until the template
    // goes.
    EXPECT_EQ(version2->GetPropertyAt(0, false), older);
    EXPECT_EQ(newer->GetPreviousVersion(), older);
    version2.reset();
}

TEST(TemplateOwnership, PropertyDeletedWhileAnotherVersionListsItReadsAsGone)
{
    BuiltInTypes builtIn;
    Template version1("T", 1), version2("T", 1);
    version2.SetVersion(2);
    AttributeProperty* property = Member("x", &builtIn.mInt32, 1);
    version1.AddProperty(property, -1);
    version2.AddProperty(property, -1);
    // version1 listed the property first and gives it back, so the test deletes it while version2
    // still has it in its lists.
    ASSERT_TRUE(version1.RemoveProperty(property));
    delete property;

    EXPECT_EQ(version2.GetProperty("x", true), nullptr);
    // The slot reads as null, and sizes, uses, new values and clones pass over it.
    EXPECT_EQ(version2.GetPropertyAt(0, false), nullptr);
    EXPECT_EQ(version2.GetValueSize(), 0u);
    EXPECT_FALSE(version2.UsesType(&builtIn.mInt32, nullptr));
    const std::unique_ptr<IInstance> value(version2.NewValue());
    EXPECT_EQ(value->GetAttributeInstanceCount(), 0u);
    const std::unique_ptr<Template> copy(version2.Clone());
    EXPECT_EQ(copy->GetPropertyCount(), 0u);
}

TEST(TemplateLayout, SizesPadEachPropertyToItsTypesStoredAlignment)
{
    BuiltInTypes builtIn;
    ArrayType six("Six", &builtIn.mInt16, 3);
    ArrayType three("Three", &builtIn.mInt8, 3);
    Template first("First", 1), second("Second", 1), record("Record", 1);
    first.AddProperty(Member("a", &six), -1);
    second.AddProperty(Member("b", &three), -1);
    record.AddParent(&first);
    record.AddParent(&second);
    record.AddProperty(Member("c", &builtIn.mInt8), -1);
    record.AddProperty(Member("d", &builtIn.mInt32), -1);
    // The parts lie at 0 to 6 for a, 6 to 9 for b and 9 to 10 for c; d needs a multiple of 4, so
    // it starts at 12 and ends at 16.
    EXPECT_EQ(record.GetValueSize(), 16u);
    EXPECT_EQ(record.GetAlignment(), 4);

    Template small("Small", 1), wide("Wide", 1);
    small.AddProperty(Member("x", &three), -1);
    wide.AddParent(&small);
    wide.AddProperty(Member("y", &builtIn.mInt64), -1);
    // x takes 3 bytes, y moves up to 8 and ends at 16.
    EXPECT_EQ(wide.GetValueSize(), 16u);
    EXPECT_EQ(wide.GetAlignment(), 8);

    const Template empty("Empty", 1);
    EXPECT_EQ(empty.GetValueSize(), 0u);
    // A template without members has alignment 0, not 1.
    EXPECT_EQ(empty.GetAlignment(), 0);
}

TEST(TemplateLayout, FollowsTheTypesOfAnotherRegistryThatItUses)
{
    // Each registry counts its own changes; a template that uses another registry's types must hear of
    // theirs, through a member, a parent or a type of no registry in between, and of their end.
    TemplateManager home;
    auto other = std::make_unique<TemplateManager>();
    Template* inner = other->CreateTemplate("Inner");
    inner->AddProperty(Member("p", other->GetType("INT32")), -1);
    const auto between = std::make_unique<Alias>("Between", inner, 0);
    Template* outer = home.CreateTemplate("Outer");
    outer->AddProperty(Member("m", inner), -1);
    outer->AddProperty(Member("z", home.GetType("INT8")), -1);
    Template* viaAlias = home.CreateTemplate("ViaAlias");
    viaAlias->AddProperty(Member("m", between.get()), -1);
    Template* derived = home.CreateTemplate("Derived");
    derived->AddParent(inner);
    EXPECT_EQ(outer->GetAlignment(), 4);
    // Inner takes 4 bytes and z one more. The end is not padded to the alignment of 4, or this
    // would be 8.
    EXPECT_EQ(outer->GetValueSize(), 5u);
    EXPECT_EQ(viaAlias->GetAlignment(), 4);
    EXPECT_EQ(InheritedNames(*derived), (std::vector<std::string>{"Inner.p"}));

    inner->AddProperty(Member("q", other->GetType("DOUBLE")), -1);
    EXPECT_EQ(outer->GetAlignment(), 8);
    // Inner now has p at 0 and q at 8, which makes 16 bytes, and z follows as the 17th.
    EXPECT_EQ(outer->GetValueSize(), 17u);
    EXPECT_EQ(viaAlias->GetAlignment(), 8);
    EXPECT_EQ(InheritedNames(*derived), (std::vector<std::string>{"Inner.p", "Inner.q"}));

    other.reset();
    // With inner gone only z is left, an INT8, and the alignment falls back to 1.
    EXPECT_EQ(outer->GetAlignment(), 1);
    EXPECT_TRUE(InheritedNames(*derived).empty());
}

TEST(TemplateLayout, ReferencesAndOverridesTakeNoRoom)
{
    BuiltInTypes builtIn;
    Template type("T", 1);
    ReferenceType reference("R", &builtIn.mInt64);
    type.AddProperty(Member("a", &builtIn.mInt8), -1);
    type.AddProperty(new PropertyOverride("b", 1), -1);
    type.AddProperty(Member("r", &reference), -1);
    type.AddProperty(Member("c", &builtIn.mInt8), -1);
    // Only a and c count. If the reference or its INT64 target took part, c would lie further back
    // than offset 1.
    EXPECT_EQ(type.GetValueSize(), 2u);
}

TEST(TemplateUses, ParentsAndPropertiesButNotFromTheTemplatesOwnFile)
{
    BuiltInTypes builtIn;
    Template base("Base", 1), point("Point", 1), user("User", 1);
    point.AddParent(&base);
    point.AddProperty(Member("x", &builtIn.mInt32), -1);
    point.SetFileName("/points.template");
    user.AddProperty(Member("p", &point), -1);
    user.SetFileName("/users.template");

    EXPECT_TRUE(point.UsesType(&base, nullptr));
    EXPECT_TRUE(point.UsesType(&builtIn.mInt32, nullptr));
    EXPECT_TRUE(user.UsesType(&base, nullptr));
    // Uses do not count when the template itself comes from the named file, and letter case is
    // ignored in that test: POINTS matches points.
    EXPECT_FALSE(point.UsesType(&base, "/POINTS.template"));
    // User is from another file, so its use of Point counts.
    EXPECT_TRUE(user.UsesType(&point, "/points.template"));
    EXPECT_FALSE(base.UsesType(&point, nullptr));
}

TEST(TemplateProperties, RecordThatWouldContainItselfIsRefused)
{
    Template type("T", 1);
    ArrayType array("TArray", &type, 2);
    Alias alias("TAlias", &type, 1);
    // The template is reached directly, as the content of an array and through an alias; each way
    // gives a record that holds itself.
    for (Type* content : std::initializer_list<Type*>{&type, &array, &alias})
    {
        const std::unique_ptr<AttributeProperty> property(Member("self", content));
        EXPECT_FALSE(type.AddProperty(property.get(), -1)) << content->GetName();
    }
    EXPECT_EQ(type.GetPropertyCount(), 0u);
}

TEST(TemplateParents, ParentThatHoldsTheTemplateIsRefused)
{
    Template node("Node", 1), holder("Holder", 1);
    ArrayType nodes("Node[2]", &node, 2);
    ASSERT_TRUE(holder.AddProperty(Member("nodes", &nodes), -1));
    // A child contains what its parent contains, so Node would hold two Nodes.
    EXPECT_FALSE(node.AddParent(&holder));
    EXPECT_EQ(node.GetParentCount(), 0u);
}

/// The check may skip its walk for a type that nothing holds: a type held only through a copy, an
/// assignment or a function's end must still count as held.
TEST(TemplateParents, CyclesThroughCopiesAssignmentsAndFunctionEndsAreRefused)
{
    Template part("Part", 1);
    std::unique_ptr<Template> copy;
    {
        Template holder("Holder", 1);
        ASSERT_TRUE(holder.AddProperty(Member("part", &part), -1));
        // The clone outlives Holder, so afterwards Part is held by the copy alone.
        copy.reset(holder.Clone());
    }
    EXPECT_FALSE(part.AddParent(copy.get()));

    BuiltInTypes builtIn;
    Template inner("Inner", 1);
    Alias alias("Alias", &builtIn.mInt8, 1);
    {
        const Alias source("Source", &inner, 1);
        // The assignment gives alias the base Inner, and the source is gone after the block. What
        // has to be noticed is the link made by the assignment.
        alias = source;
    }
    const std::unique_ptr<AttributeProperty> member(Member("alias", &alias));
    EXPECT_FALSE(inner.AddProperty(member.get(), -1));

    Function call("Call");
    Template argument("Argument", 1);
    call.SetOutputType(&argument);
    // Argument would inherit from Call, whose output is Argument.
    EXPECT_FALSE(argument.AddParent(&call));
    EXPECT_EQ(argument.GetParentCount(), 0u);
}

TEST(TemplateProperties, TypeThatWouldHoldALaterVersionListingThePropertyIsRefused)
{
    BuiltInTypes builtIn;
    Template first("T", 1), later("T", 1);
    later.SetVersion(2);
    AttributeProperty* shared = Member("shared", &builtIn.mInt32);
    ASSERT_TRUE(first.AddProperty(shared, -1));
    ASSERT_TRUE(later.AddProperty(shared, -1));
    ASSERT_EQ(shared->GetTemplate(), &first);

    const ArrayType laters("T[2]", &later, 2);
    // GetTemplate names first alone, so a check that looked only there would let this pass; each
    // template that lists the property has to be asked.
    EXPECT_FALSE(shared->SetType(&later));
    EXPECT_FALSE(shared->SetType(const_cast<ArrayType*>(&laters)));
    EXPECT_EQ(shared->GetType(), &builtIn.mInt32);

    // Once the later version hands it back, it holds nothing of the property's type.
    ASSERT_TRUE(later.RemoveProperty(shared));
    const std::unique_ptr<AttributeProperty> returned(shared);
    EXPECT_TRUE(shared->SetType(&later));
    // later has no properties left and first has one of its type, so both sizes are 0.
    EXPECT_EQ(first.GetValueSize(), later.GetValueSize());
}

TEST(TemplateProperties, ALaterVersionStillListsThePropertyThatItsFirstListerHandedBack)
{
    BuiltInTypes builtIn;
    Template first("T", 1), later("T", 1);
    later.SetVersion(2);
    AttributeProperty* shared = Member("shared", &builtIn.mInt32);
    ASSERT_TRUE(first.AddProperty(shared, -1));
    ASSERT_TRUE(later.AddProperty(shared, -1));

    ASSERT_TRUE(first.RemoveProperty(shared));
    // first has let the property go, but later would still hold itself through it.
    EXPECT_FALSE(shared->SetType(&later));
    ASSERT_TRUE(later.RemoveProperty(shared));
    const std::unique_ptr<AttributeProperty> returned(shared);
    EXPECT_FALSE(later.RemoveProperty(shared));
}

/// An assignment takes each link that a setter would take, and refuses those that would close a loop.
TEST(TemplateParents, AssignmentsDoNotCloseLoopsOfValues)
{
    BuiltInTypes builtIn;
    Alias first("First", &builtIn.mInt8, 1);
    ArrayType firsts("Firsts", &first, 2);
    // The base would be Firsts, an array of First itself, so First keeps INT8.
    first = Alias("Source", &firsts, 1);
    EXPECT_EQ(first.GetBaseType(), &builtIn.mInt8);

    ArrayType numbers("Numbers", &builtIn.mInt32, 2);
    Alias alias("Alias", &numbers, 1);
    numbers = ArrayType("Source", &alias, 3);
    EXPECT_EQ(numbers.GetContentType(), &builtIn.mInt32);
    // Refusing the content does not undo the rest of the assignment: the dimension 3 is taken.
    EXPECT_EQ(numbers.GetDimension(), 3u);

    Function call("Call");
    Template holder("Holder", 1);
    ASSERT_TRUE(holder.AddProperty(Member("call", &call), -1));
    Function source("Source");
    source.SetInputType(&holder);
    source.SetOutputType(&builtIn.mInt8);
    call = source;
    // Holder has a member of type Call, so it cannot be the input of Call, which stays unset; the
    // output closes no loop and is copied.
    EXPECT_EQ(call.GetInputType(), nullptr);
    EXPECT_EQ(call.GetOutputType(), &builtIn.mInt8);

    Template record("Record", 1);
    AttributeProperty* member = Member("member", &builtIn.mInt32);
    ASSERT_TRUE(record.AddProperty(member, -1));
    // This property is listed by no template, so it may have the type record; the one in the
    // record may not take that type from it.
    const std::unique_ptr<AttributeProperty> other(Member("other", &record));
    *member = *other;
    EXPECT_EQ(member->GetType(), &builtIn.mInt32);
    EXPECT_EQ(record.GetValueSize(), 4u);
}

TEST(TemplateProperties, TypeThatWouldHoldTheRecordThroughAnAliasIsRefused)
{
    Template type("T", 1);
    ArrayType array("T[2]", &type, 2);
    Alias alias("Ts", &array, 1);
    const std::unique_ptr<AttributeProperty> direct(Member("direct", &alias));
    EXPECT_FALSE(type.AddProperty(direct.get(), -1));

    auto* later = new AttributeProperty("later", 1);
    // A property may join without a type, so the check has to be made again when SetType comes
    // later.
    ASSERT_TRUE(type.AddProperty(later, -1));
    EXPECT_FALSE(later->SetType(&alias));
    EXPECT_EQ(later->GetType(), nullptr);
}

TEST(TemplateCompatibility, SameLayoutsOfInheritedProperties)
{
    BuiltInTypes builtIn;
    Template a("A", 1), b("B", 1), c("C", 1);
    a.AddProperty(Member("x", &builtIn.mInt32), -1);
    b.AddProperty(Member("y", &builtIn.mInt32), -1);
    c.AddProperty(Member("z", &builtIn.mInt16), -1);
    EXPECT_TRUE(a.IsBinaryCompatible(&a));
    EXPECT_TRUE(a.IsBinaryCompatible(&b)); // names do not count
    EXPECT_FALSE(a.IsBinaryCompatible(&c));
    // Having one INT32 member does not make a template compatible with INT32 itself.
    EXPECT_FALSE(a.IsBinaryCompatible(&builtIn.mInt32));
    const std::unique_ptr<Template> copy(a.Clone());
    EXPECT_TRUE(a.IsBinaryCompatible(copy.get()));
}

TEST(TemplateCompatibility, AliasesCompareByTheirBasesOnBothSides)
{
    BuiltInTypes builtIn;
    Enumeration kind("Kind", &builtIn.mInt32, 4), other("Other", &builtIn.mInt32, 4);
    Enumeration small("Small", &builtIn.mInt16, 2);
    Alias alias("Named", &kind, 1), untyped("Untyped", nullptr, 1);
    const std::unique_ptr<Type> copy(kind.Clone());
    // The relation is not symmetric: an enumeration of INT32 matches INT32, but INT32 does not
    // match the enumeration, so the order within a row matters.
    const struct
    {
        const Type* mine;
        const Type* theirs;
        bool compatible;
    } cases[] = {
        {&kind, &kind, true},
        {&kind, copy.get(), true},
        {copy.get(), &kind, true},
        {&alias, &other, true},
        {&kind, &builtIn.mInt32, true},
        {&kind, &small, false},
        {&alias, &small, false},
        {&untyped, &untyped, true},
        {&untyped, &kind, false},
        // A plain type is compatible with itself alone.
        {&builtIn.mInt32, &kind, false},
    };
    for (const auto& [mine, theirs, compatible] : cases)
        EXPECT_EQ(mine->IsBinaryCompatible(theirs), compatible)
            << mine->GetName() << " " << theirs->GetName();

    // So a template that holds an enumeration is compatible with one that holds a copy of it.
    Template holder("Holder", 1), copyHolder("CopyHolder", 1), smallHolder("SmallHolder", 1);
    holder.AddProperty(Member("k", &kind), -1);
    copyHolder.AddProperty(Member("k", copy.get()), -1);
    smallHolder.AddProperty(Member("k", &small), -1);
    EXPECT_TRUE(holder.IsBinaryCompatible(&copyHolder));
    EXPECT_TRUE(copyHolder.IsBinaryCompatible(&holder));
    EXPECT_FALSE(holder.IsBinaryCompatible(&smallHolder));
}

/// Forty levels, each with two properties of the level below: each walk must visit each level once.
TEST(TemplateCost, WalksVisitEachTemplateOnce)
{
    BuiltInTypes builtIn;
    std::vector<std::unique_ptr<Template>> levels;
    levels.push_back(std::make_unique<Template>("Level0", 1));
    levels[0]->AddProperty(Member("value", &builtIn.mInt32), -1);
    const auto start = Testing::ProcessorClock::now();
    for (int level = 1; level < 40; ++level)
    {
        Template* below = levels.back().get();
        levels.push_back(std::make_unique<Template>(("Level" + std::to_string(level)).c_str(), 1));
        ASSERT_TRUE(levels.back()->AddProperty(Member("left", below), -1));
        ASSERT_TRUE(levels.back()->AddProperty(Member("right", below), -1));
    }
    const Template& top = *levels.back();
    // Level 0 has 4 bytes and each level doubles that, so level 39 has 4 * 2^39 bytes, more than
    // 32 bits can count.
    EXPECT_EQ(top.GetValueSize(), std::size_t(4) << 39);
    EXPECT_EQ(top.GetAlignment(), 4);
    // A walk that followed each path on its own would reach Level0 2^39 times.
    EXPECT_TRUE(top.UsesType(&builtIn.mInt32, nullptr));
    EXPECT_FALSE(top.UsesType(&builtIn.mInt16, nullptr));
    EXPECT_LT(Testing::ProcessorClock::now() - start, std::chrono::seconds(2));

    // A value of it makes its members only when they are asked for.
    const std::unique_ptr<IInstance> value(top.NewValue());
    EXPECT_EQ(value->GetAttributeInstanceCount(), 2u);
    // The value is still alive here and is destroyed after the templates it was made from.
    levels.clear();
}

TEST(TemplateCost, FunctionsThatTakeEachOtherAreAskedOncePerLink)
{
    // Each function takes the one before as its input: whether the last uses the first is one walk down
    // the chain, not one for each function on the way.
    BuiltInTypes builtIn;
    std::vector<std::unique_ptr<Function>> chain;
    chain.push_back(std::make_unique<Function>("F0"));
    chain.back()->SetInputType(&builtIn.mInt32);
    for (int index = 1; index < 1000; ++index)
    {
        // The parity of the index decides the end: odd functions take the previous one as input,
        // even ones give it as output.
        Function* previous = chain.back().get();
        std::string name = "F";
        name += std::to_string(index);
        chain.push_back(std::make_unique<Function>(name.c_str()));
        (index % 2 ? chain.back()->SetInputType(previous) : chain.back()->SetOutputType(previous));
    }
    const auto start = Testing::ProcessorClock::now();
    EXPECT_TRUE(chain.back()->UsesType(chain.front().get(), nullptr));
    EXPECT_TRUE(chain.back()->UsesType(&builtIn.mInt32, nullptr));
    EXPECT_FALSE(chain.back()->UsesType(&builtIn.mInt16, nullptr));
    EXPECT_FALSE(chain.front()->UsesType(chain.back().get(), nullptr));
    EXPECT_LT(Testing::ProcessorClock::now() - start, std::chrono::seconds(1));
    while (!chain.empty())
        chain.pop_back();
}

TEST(TemplateCost, ChainOfAThousandParents)
{
    BuiltInTypes builtIn;
    std::vector<std::unique_ptr<Template>> chain;
    for (int level = 0; level < 1000; ++level)
    {
        chain.push_back(std::make_unique<Template>(("Level" + std::to_string(level)).c_str(), 1));
        chain.back()->AddProperty(Member("v", &builtIn.mInt8), -1);
        if (level > 0)
        {
            ASSERT_TRUE(chain.back()->AddParent(chain[chain.size() - 2].get()));
        }
    }
    const Template& bottom = *chain.back();
    EXPECT_TRUE(bottom.IsDescendantOf(chain.front().get()));
    EXPECT_FALSE(chain.front()->AddParent(chain.back().get()));
    EXPECT_EQ(bottom.GetValueSize(), 1000u);
    EXPECT_EQ(bottom.GetAlignment(), 1);
    // Each level has its own v, and the one that the template itself declares is found whether or
    // not the flag is set.
    EXPECT_EQ(bottom.GetProperty("v", true), bottom.GetProperty("v", false));
    Vector<Property*> inherited;
    // Properties of the same name in different parents do not replace each other; only an override
    // does that, so all 1,000 are listed.
    EXPECT_EQ(bottom.GetInheritedProperties(inherited), 1000u);
    const std::unique_ptr<IInstance> value(bottom.NewValue());
    EXPECT_EQ(value->GetAttributeInstanceCount(), 1000u);
    EXPECT_EQ(value->GetSize(), 1000u);
    // Destroyed from the root down, so that every child in turn loses its parent.
    for (auto& level : chain)
        level.reset();
}

// Properties added and removed in a generated order, enough of them for the by-name list to split into
// blocks and to lose its first ones: both lists stay as a plain ordered map and list would have them.
TEST(TemplateProperties, AGeneratedSequenceOfAddsAndRemovesKeepsBothOrders)
{
    BuiltInTypes builtIn;
    for (const std::uint32_t seed : Testing::SeedsToRun(6))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](int low, int high) {
            return std::uniform_int_distribution(low, high)(random);
        };
        Template holder("Holder", 1);
        // The map and the vector are the reference: names in sorted order and properties in
        // declared order, changed alongside the template.
        std::map<std::string, const Property*> byName;
        std::vector<const Property*> declared;
        const auto check = [&](int step) {
            // ASSERT leaves this lambda only, so the test itself goes on after a failure here.
            ASSERT_EQ(holder.GetPropertyCount(), byName.size()) << step;
            std::size_t index = 0;
            for (const auto& [name, property] : byName)
            {
                EXPECT_EQ(holder.GetPropertyAt(index++, true), property) << step << " " << name;
                EXPECT_EQ(holder.GetProperty(name.c_str(), false), property) << step;
            }
            EXPECT_EQ(holder.GetPropertyAt(index, true), nullptr) << step;
            for (std::size_t at = 0; at < declared.size(); ++at)
                EXPECT_EQ(holder.GetPropertyAt(at, false), declared[at]) << step;
        };
        std::size_t most = 0;
        for (int step = 0; step < 3000; ++step)
        {
            // Mostly adds at first, so that the list grows past a few blocks; then as many removes as adds,
            // and now and then a run of the lowest names, which empties the first blocks.
            const bool run = step >= 1500 && step % 100 == 99;
            // Before step 1500 nine steps in ten add, afterwards five in ten. Runs fall on steps
            // 1599, 1699 and so on up to 2999.
            if (!run && pick(0, 9) < (step < 1500 ? 9 : 5))
            {
                // With 3,000 possible names some are drawn again, which exercises the refusal; the
                // five digits keep the order of the texts the same as that of the numbers.
                const std::string name = std::string("p").append(std::to_string(pick(10000, 12999)));
                auto* property = Member(name.c_str(), &builtIn.mInt8);
                // -1 appends, and so does an index equal to the size; lower ones insert before
                // that position.
                const int at = pick(-1, static_cast<int>(declared.size()));
                const bool taken = byName.count(name) != 0;
                EXPECT_EQ(holder.AddProperty(property, at), !taken) << step;
                if (taken)
                {
                    delete property;
                    continue;
                }
                byName[name] = property;
                declared.insert(at < 0 ? declared.end() : declared.begin() + at, property);
                most = std::max(most, byName.size());
            }
            else
            {
                for (int count = run ? pick(1, 300) : 1; count > 0 && !byName.empty(); --count)
                {
                    // A run takes from the front of the names; a single removal takes any one.
                    auto gone = run ? byName.begin()
                                    : std::next(byName.begin(), pick(0, static_cast<int>(byName.size()) - 1));
                    // The map stores const pointers, and the template wants a mutable one to give
                    // the property back. It is deleted last, once neither the template nor the
                    // reference lists have it.
                    Property* property = const_cast<Property*>(gone->second);
                    ASSERT_TRUE(holder.RemoveProperty(property));
                    std::erase(declared, property);
                    byName.erase(gone);
                    delete property;
                }
            }
            // A full check visits each property, so it is kept for the runs and for steps that are
            // multiples of 100.
            if (run || step % 100 == 0)
                check(step);
        }
        // Well past what one block holds (512), so that blocks were split and emptied.
        EXPECT_GT(most, 800u);
        check(3000);
    }
}

// Properties that come in no order of their names, as a file may list them: each is filed by its name at
// a cost that does not grow with the properties filed before it, and the template lists them by name.
TEST(TemplateCost, PropertiesAddedInAnyOrderOfTheirNamesCostInProportion)
{
    BuiltInTypes builtIn;
    // Padding to six digits makes 42 into p000042, so the order by name is the order by number.
    // The number must have no more than six digits, as 6 - digits.size() would wrap.
    const auto nameOf = [](int i) {
        const std::string digits = std::to_string(i);
        std::string name = "p";
        return name.append(6 - digits.size(), '0').append(digits);
    };
    for (const bool descending : {true, false})
    {
        SCOPED_TRACE(descending ? "names in descending order" : "names in a scattered order");
        Testing::ExpectTenTimesTheItemsToCostInProportion(
            [&](int count) {
                Template holder("Holder", 1);
                // 7,919 is prime, so its multiples modulo the count visit every number below it once.
                const auto numberAt = [&](int i) {
                    // The product is made in 64 bits, since i * 7919 passes the range of a 32-bit
                    // int from i = 271,182 on. The count must not be a multiple of 7,919.
                    return descending ? count - 1 - i : int(std::int64_t(i) * 7919 % count);
                };
                const auto start = Testing::ProcessorClock::now();
                for (int i = 0; i < count; ++i)
                    EXPECT_TRUE(holder.AddProperty(Member(nameOf(numberAt(i)).c_str(), &builtIn.mInt8), -1));
                // The look-ups below are left out of the time.
                const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
                EXPECT_EQ(holder.GetPropertyCount(), static_cast<std::size_t>(count));
                for (int i = 0; i < count; ++i)
                {
                    const Property* byName = holder.GetPropertyAt(static_cast<std::size_t>(i), true);
                    // Number i must be in place i whatever the order of adding; the comparison
                    // with a std::string is by contents.
                    EXPECT_TRUE(byName && byName->GetName() == nameOf(i)) << i;
                    EXPECT_EQ(holder.GetProperty(nameOf(i).c_str(), false), byName);
                    const Property* declared = holder.GetPropertyAt(static_cast<std::size_t>(i), false);
                    EXPECT_TRUE(declared && declared->GetName() == nameOf(numberAt(i))) << i;
                }
                EXPECT_EQ(holder.GetPropertyAt(static_cast<std::size_t>(count), true), nullptr);
                // A second property of a name taken is refused and stays the caller's.
                const std::unique_ptr<AttributeProperty> again(
                    Member(nameOf(count / 2).c_str(), &builtIn.mInt8));
                EXPECT_FALSE(holder.AddProperty(again.get(), -1));
                return seconds.count();
            },
            1000);
    }
}

} // namespace
} // namespace QuorAssets2009
