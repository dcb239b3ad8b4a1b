/*
 * Checks how a TemplateManager keeps several numbered versions of one template name, using small
 * registries built fresh in each test. Creating a version copies the nearest lower one and moves
 * the latest number, which lookups without a version then follow, while properties and parents
 * given to one version spread to later ones. Ownership runs through most tests: what the registry
 * accepts it keeps, and what it refuses or hands back the test must delete. The last two tests
 * compare random changes with a simple model held beside the registry, and measure how the cost of
 * making versions grows.
 */
#include "support/Proportion.h"
#include "support/Seeds.h"

#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace QuorAssets2009;

namespace
{

// Returns a raw pointer that the caller owns until a registry accepts it. The type comes from the
// registry passed in, so pass the same one that will receive the property.
AttributeProperty* NewProperty(TemplateManager& registry, const char* name, int version)
{
    auto* property = new AttributeProperty(name, version);
    property->SetType(registry.GetType("INT32"));
    return property;
}

} // namespace

TEST(RegistryVersionsTest, ANewVersionCopiesTheNearestLowerOneAndBecomesTheLatest)
{
    TemplateManager registry;
    Template* first = registry.CreateTemplate("Point");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(registry.CreateTemplate("Point"), first);
    // Has to come before version 3 is made: x then reaches version 3 by copying, as a separate
    // object. Added afterwards, the same pointer would be listed in both versions.
    ASSERT_NE(registry.AddTemplateProperty("Point", NewProperty(registry, "x", 1)), nullptr);

    Template* third = registry.CreateTemplateVersion("Point", 3);
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(third->GetKey(), "Point#3");
    EXPECT_EQ(third->GetTemplateManager(), &registry);
    EXPECT_EQ(third->GetParentAt(0), registry.GetRoot());
    ASSERT_NE(third->GetProperty("x", false), nullptr);
    EXPECT_NE(third->GetProperty("x", false), first->GetProperty("x", false)); // a clone
    // Lookup by number is exact; a gap is not filled from a neighbouring version.
    EXPECT_EQ(registry.GetTemplateVersion("Point", 2), nullptr);
    EXPECT_EQ(first->GetLatestVersion(), 3);
    EXPECT_EQ(third->GetLatestVersion(), 3);
    EXPECT_EQ(registry.GetTemplate("Point"), third);
    // For a name that exists, creation returns the latest version, not version 1.
    EXPECT_EQ(registry.CreateTemplate("Point"), third);

    // Version 2 now copies version 1, and the latest stays 3.
    Template* second = registry.CreateTemplateVersion("Point", 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetLatestVersion(), 3);
    EXPECT_EQ(registry.CreateTemplateVersion("Point", 2), second);

    // A version far above the others costs no walk over the numbers between.
    Template* far = registry.CreateTemplateVersion("Point", 2000000000);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(first->GetLatestVersion(), 2000000000);
    EXPECT_EQ(registry.GetTemplate("Point"), far);
}

TEST(RegistryVersionsTest, RefusesWhatItCannotMake)
{
    TemplateManager registry;
    for (const char* name : {"", ".Point", "Point.", "a b"})
        EXPECT_EQ(registry.CreateTemplate(name), nullptr) << name;
    // With no version of the name to copy from, even number 1 is refused; the first version has to
    // come from CreateTemplate.
    for (int version : {1, 0, -1, 2})
        EXPECT_EQ(registry.CreateTemplateVersion("Missing", version), nullptr) << version;
    // A dot is refused at either end of a name but accepted inside it, and no template called geo
    // has to exist first.
    EXPECT_NE(registry.CreateTemplate("geo.Point"), nullptr);
    EXPECT_EQ(registry.GetTemplateCount(), 2u);
}

TEST(RegistryVersionsTest, TheUnversionedLookupFollowsVersionOne)
{
    TemplateManager registry;
    Template* first = registry.CreateTemplate("Point");
    Template* third = registry.CreateTemplateVersion("Point", 3);
    // Removal passes ownership to the caller, hence the delete that follows.
    ASSERT_TRUE(registry.RemoveTemplate(third));
    delete third;
    EXPECT_EQ(registry.GetTemplate("Point"), nullptr); // version 1 still names 3 as the latest

    // While version 1 is marked recycled, the lookup returns it instead of chasing the absent
    // version 3. CreateTemplate returns the same object and clears the mark, so the plain lookup
    // has to be checked before it.
    first->SetRecycled(true);
    EXPECT_EQ(registry.GetTemplate("Point"), first);
    EXPECT_EQ(registry.CreateTemplate("Point"), first);
    EXPECT_FALSE(first->IsRecycled());
}

TEST(RegistryVersionsTest, AVersionOfAFunctionIsAFunction)
{
    TemplateManager registry;
    auto* call = new Function("Call");
    call->SetInputType(registry.GetType("INT32"));
    ASSERT_TRUE(registry.AddTemplate(call));
    // The cast gives null if the copy were made as a plain Template, so it proves that the new
    // version keeps the class of the one it copies.
    auto* second = dynamic_cast<Function*>(registry.CreateTemplateVersion("Call", 2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetInputType(), registry.GetType("INT32"));
}

TEST(RegistryVersionsTest, ParentsAndPropertiesReachTheLaterVersions)
{
    TemplateManager registry;
    registry.CreateTemplate("Point");
    Template* second = registry.CreateTemplateVersion("Point", 2);
    // Version 3 must exist before the parent is added; otherwise it would get base by copying
    // version 2, and the spread to later versions would go untested.
    Template* third = registry.CreateTemplateVersion("Point", 3);
    Template* base = registry.CreateTemplate("Base");

    EXPECT_EQ(registry.AddTemplateParent("Point", 2, base), second);
    EXPECT_EQ(registry.GetTemplateVersion("Point", 1)->GetParentAt(0), registry.GetRoot());
    EXPECT_EQ(second->GetParentAt(0), base);
    EXPECT_EQ(third->GetParentAt(0), base);

    // Version 3 defines y anew; a y of version 1 stops before it.
    AttributeProperty* newer = NewProperty(registry, "y", 3);
    // The property's own version number picks the template version that receives it, and that
    // version is returned.
    ASSERT_EQ(registry.AddTemplateProperty("Point", newer), third);
    AttributeProperty* older = NewProperty(registry, "y", 1);
    Template* first = registry.AddTemplateProperty("Point", older);
    ASSERT_EQ(first, registry.GetTemplateVersion("Point", 1));
    EXPECT_EQ(first->GetProperty("y", false), older);
    EXPECT_EQ(older->GetTemplate(), first);
    // Version 2 lists the very object that version 1 owns, not a clone. That is why the removal
    // below has to clear both before older can be deleted.
    EXPECT_EQ(second->GetProperty("y", false), older);
    EXPECT_EQ(third->GetProperty("y", false), newer);

    // Removal takes it out of the same versions, and hands it back.
    EXPECT_EQ(registry.RemoveTemplateProperty("Point", older), first);
    EXPECT_EQ(first->GetProperty("y", false), nullptr);
    EXPECT_EQ(second->GetProperty("y", false), nullptr);
    EXPECT_EQ(third->GetProperty("y", false), newer);
    delete older;
}

TEST(RegistryVersionsTest, ARefusedPropertyIsListedNowhere)
{
    TemplateManager registry;
    registry.CreateTemplate("Point");
    Template* second = registry.CreateTemplateVersion("Point", 2);
    ASSERT_NE(registry.AddTemplateProperty("Point", NewProperty(registry, "x", 1)), nullptr);

    AttributeProperty* twin = NewProperty(registry, "x", 1);
    registry.AddTemplateProperty("Point", twin);
    EXPECT_EQ(twin->GetTemplate(), nullptr);
    // The refusal must hold for later versions too: if version 2 had listed twin, the delete below
    // would leave it with a dangling pointer.
    EXPECT_NE(second->GetProperty("x", false), twin);
    delete twin; // still the caller's
}

TEST(RegistryVersionsTest, RemovingFromAMissingVersionCreatesIt)
{
    TemplateManager registry;
    registry.CreateTemplate("Point");
    AttributeProperty property("x", 2);
    // Version 2 does not exist and nothing lists this property, yet the call makes the version and
    // returns it. The property stays on the stack because the registry never takes it.
    Template* second = registry.RemoveTemplateProperty("Point", &property);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetKey(), "Point#2");
}

TEST(RegistryVersionsTest, PropertiesAreFoundByPath)
{
    TemplateManager registry;
    AttributeProperty early("x", 1);
    EXPECT_EQ(registry.AddTemplateProperty("Point", &early), nullptr); // version 1 is not made here
    registry.CreateTemplate("Point");
    Property* x = NewProperty(registry, "x", 1);
    registry.AddTemplateProperty("Point", x);
    Template* second = registry.CreateTemplateVersion("Point", 2);
    Property* z = NewProperty(registry, "z", 2);
    registry.AddTemplateProperty("Point", z);
    // With geo registered, the null for geo.Point.w below comes from how the path is split, not
    // from a missing template.
    registry.CreateTemplate("geo");
    Template* geoPoint = registry.CreateTemplate("geo.Point");
    Property* w = NewProperty(registry, "w", 1);
    registry.AddTemplateProperty("geo.Point", w);

    // A path without a number goes to the latest version, here 2, the only one that has z.
    EXPECT_EQ(registry.GetProperty("Point.z"), z);
    EXPECT_EQ(registry.GetProperty("Point#1.x"), x);
    EXPECT_EQ(registry.GetProperty("Point#2.x"), second->GetProperty("x", true));
    EXPECT_EQ(registry.GetProperty("Point#1.z"), nullptr);
    EXPECT_EQ(registry.GetProperty("Point#x.y"), nullptr);
    EXPECT_EQ(registry.GetProperty("geo.Point.w"), nullptr); // the template part is "geo"
    // The number mark ends the template part, so dots before it belong to the name.
    EXPECT_EQ(registry.GetProperty("geo.Point#1.w"), w);
    EXPECT_EQ(geoPoint->GetProperty("w", false), w);
    for (const char* path : {"", "Point", "Point#1", "Point#", "Nothing.x"})
        EXPECT_EQ(registry.GetProperty(path), nullptr) << path;
}

TEST(RegistryVersionsTest, VersionsThatShareAPropertyComeApartInAnyOrder)
{
    // Version 1 owns x, which versions 2 and 3 also list; each order of taking them away frees x once.
    for (const int order : {123, 321, 213})
    {
        auto registry = std::make_unique<TemplateManager>();
        registry->CreateTemplate("Point");
        registry->CreateTemplateVersion("Point", 2);
        registry->CreateTemplateVersion("Point", 3);
        AttributeProperty* x = NewProperty(*registry, "x", 1);
        registry->AddTemplateProperty("Point", x);
        ASSERT_EQ(registry->GetTemplateVersion("Point", 3)->GetProperty("x", false), x);

        // Digits are taken from the right: 123 handles versions 3, 2, 1, while 213 handles 3, 1,
        // 2. In the latter the owner of x is deleted while version 2 still lists it, so clearing
        // version 2 must not touch x.
        for (int rest = order; rest > 0; rest /= 10)
        {
            Template* version = registry->GetTemplateVersion("Point", rest % 10);
            if (rest % 10 == 2)
            {
                version->clear();
                continue; // left to the registry
            }
            ASSERT_TRUE(registry->RemoveTemplate(version)) << order;
            delete version;
        }
        // Version 2, emptied but still registered, is destroyed here. No assertion covers this; a
        // second free of x would show only as a crash or in a memory checker.
        registry.reset();
    }
}

TEST(RegistryVersionsTest, ALongChainOfParentsBuildsAndComesApart)
{
    TemplateManager registry;
    Template* below = registry.CreateTemplate("T0");
    for (int i = 1; i < 1000; ++i)
    {
        std::string name = "T";
        name += std::to_string(i);
        Template* next = registry.CreateTemplate(name.c_str());
        ASSERT_EQ(registry.AddTemplateParent(name.c_str(), 1, below), next);
        below = next;
    }
    // T999 reaches the root only through all the other templates, so the walk covers the whole
    // chain.
    EXPECT_TRUE(below->IsDescendantOf(registry.GetRoot()));
    EXPECT_TRUE(registry.UsesType(registry.GetTemplate("T0"), nullptr));
    TemplateManager copy(registry);
    // Both sides are looked up in the copy, so its parent links must point at its own templates
    // and not at those of the source.
    EXPECT_EQ(copy.GetTemplate("T999")->GetParentAt(0), copy.GetTemplate("T998"));
}

// What a new version makes of the latest version numbers, worked out again the slow way: each registered
// version with a number up to the new one takes it. Versions set by hand, taken out, renamed and put back
// in between must come out the same.
TEST(RegistryVersionsTest, LatestVersionsFollowEveryChangeOfTheVersions)
{
    for (const std::uint32_t seed : Testing::SeedsToRun(40))
    {
        // Names the seed in any failure message; the seed fixes every choice made below.
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](int low, int high) {
            return std::uniform_int_distribution(low, high)(random);
        };

        TemplateManager registry;
        std::map<int, std::pair<Template*, int>> registered; // number: the version and its latest
        // Declared after the registry and so destroyed before it, which means the versions left
        // outside go first.
        std::vector<std::unique_ptr<Template>> outside;      // taken out: each keeps its number
        for (int step = 0; step < 400; ++step)
        {
            // Twelve numbers over 400 steps make gaps, repeats and collisions frequent.
            const int number = pick(1, 12);
            switch (pick(0, 5))
            {
            case 0:
            case 1: {
                Template* made = number == 1 && !registered.contains(1)
                                     ? registry.CreateTemplate("P")
                                     : registry.CreateTemplateVersion("P", number);
                if (registered.contains(number))
                {
                    EXPECT_EQ(made, registered[number].first);
                    break;
                }
                // The number is not registered here, so this finds the next higher version and the
                // entry before it is the one copied. If it is the first entry, nothing lower
                // exists and creation must fail.
                auto lower = registered.lower_bound(number);
                if (number > 1 && lower == registered.begin())
                {
                    EXPECT_EQ(made, nullptr);
                    break;
                }
                ASSERT_NE(made, nullptr);
                // Read before the new entry is inserted, since afterwards the entry before lower
                // would be the new one itself. If version 3 has latest 9, a new 5 takes 9 and
                // changes nothing else; if version 3 has latest 1, then 5 is higher and every
                // version up to 5 takes 5.
                const int latest = number == 1 ? 1 : std::prev(lower)->second.second;
                registered[number] = {made, latest};
                if (number > latest)
                    for (auto& [other, entry] : registered)
                        if (other <= number)
                            entry.second = number;
                break;
            }
            case 2:
                if (registered.contains(number))
                {
                    const int latest = pick(1, 12);
                    registered[number].first->SetLatestVersion(latest);
                    registered[number].second = latest;
                }
                break;
            case 3:
                if (registered.contains(number) && registry.RemoveTemplate(registered[number].first))
                {
                    // The registry has let go of the version, so the unique_ptr becomes its owner.
                    outside.emplace_back(registered[number].first);
                    registered.erase(number);
                }
                break;
            default:
                if (!outside.empty())
                {
                    std::unique_ptr<Template>& back =
                        outside[static_cast<std::size_t>(pick(0, static_cast<int>(outside.size()) - 1))];
                    if (pick(0, 1) == 0)
                        back->SetVersion(number);
                    const int version = back->GetVersion();
                    // Ownership is released only after AddTemplate accepts; a refused version
                    // stays outside and may be tried again.
                    if (!registered.contains(version) && registry.AddTemplate(back.get()))
                    {
                        registered[version] = {back.release(), 0};
                        // The model takes the latest number from the version itself instead of
                        // predicting it. The check after the switch still proves that no other
                        // version changed.
                        registered[version].second = registered[version].first->GetLatestVersion();
                        // Fills the emptied slot with the last element, so that no null pointer
                        // stays in the list.
                        back = std::move(outside.back());
                        outside.pop_back();
                    }
                }
            }
            // Runs after every step, so a mismatch is reported at the step that caused it.
            for (const auto& [version, entry] : registered)
                ASSERT_EQ(entry.first->GetLatestVersion(), entry.second)
                    << "version " << version << ", step " << step;
        }
    }
}

TEST(RegistryVersionsTest, ManyVersionsAreMadeInProportionalTime)
{
    const auto make = [](int count) {
        TemplateManager registry;
        registry.CreateTemplate("P");
        const std::clock_t start = std::clock();
        // Each version made is the new highest, so all earlier ones get a new latest number.
        // Writing it into each of them would take about 500,000 updates for 1000 versions and 50
        // million for 10,000, a hundredfold cost for ten times the items.
        for (int version = 2; version <= count; ++version)
            registry.CreateTemplateVersion("P", version);
        // Processor time, taken before the checks and before the registry is destroyed, so only
        // the creation is measured.
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_EQ(registry.GetTemplateVersion("P", 1)->GetLatestVersion(), count);
        EXPECT_EQ(registry.GetTemplate("P"), registry.GetTemplateVersion("P", count));
        return seconds;
    };
    Testing::ExpectTenTimesTheItemsToCostInProportion(make, 1000);
}
