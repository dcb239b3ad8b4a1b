#include "support/FileTree.h"
#include "support/ProcessorClock.h"
#include "support/Proportion.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

using namespace QuorAssets2009;

namespace
{

std::vector<std::string> TypeNames(const TemplateManager& registry)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < registry.GetTypeCount(); ++i)
        names.emplace_back(registry.GetTypeAt(i)->GetKey());
    return names;
}

/// A template that the registry accepted, for the tests to hold by pointer.
Template* Register(TemplateManager& registry, const char* name, const char* file = "")
{
    auto* type = new Template(name, 1);
    type->SetFileName(file);
    EXPECT_TRUE(registry.AddTemplate(type));
    return type;
}

} // namespace

TEST(RegistryTest, StartsWithTheRootAndTheBuiltInTypesInKeyOrder)
{
    TemplateManager registry;
    ASSERT_EQ(registry.GetTemplateCount(), 1u);
    Template* root = registry.GetRoot();
    EXPECT_EQ(registry.GetTemplateAt(0), root);
    EXPECT_STREQ(root->GetKey(), "Object#1");
    EXPECT_EQ(root->GetParentCount(), 0u);
    EXPECT_EQ(root->GetTemplateManager(), &registry);
    EXPECT_EQ(registry.GetTemplate("Object"), root);

    EXPECT_EQ(TypeNames(registry),
              (std::vector<std::string>{"BOOL", "DOUBLE", "FLOAT", "INT16", "INT32", "INT64", "INT8",
                                        "STRING", "UINT16", "UINT32", "UINT64", "UINT8", "VOID"}));
    EXPECT_NE(dynamic_cast<NumericType<signed char>*>(registry.GetType("INT8")), nullptr);
    EXPECT_NE(dynamic_cast<StringType*>(registry.GetType("VOID")), nullptr);
    EXPECT_EQ(registry.GetType("INT64")->GetAlignment(), 8);
    EXPECT_EQ(registry.GetEnumerationCount(), 0u);
    EXPECT_EQ(registry.GetLODCount(), 0u);
    EXPECT_EQ(registry.GetErrorManager(), nullptr);
    ASSERT_NE(registry.GetAssetManager(), nullptr);
    EXPECT_EQ(registry.GetAssetManager()->GetTemplateManager(), &registry);
}

TEST(RegistryTest, AddingRoutesByKindAndRefusesWhatItCannotTake)
{
    TemplateManager registry;
    EXPECT_FALSE(registry.AddType(nullptr));

    Template* point = Register(registry, "geo.Point");
    EXPECT_EQ(point->GetParentCount(), 1u);
    EXPECT_EQ(point->GetParentAt(0), registry.GetRoot());
    EXPECT_EQ(registry.GetTemplateCount(), 2u);
    EXPECT_EQ(registry.GetTypeCount(), 13u);

    auto* kind = new Enumeration("geo.Kind", registry.GetType("INT32"), 4);
    EXPECT_TRUE(registry.AddType(kind));
    EXPECT_EQ(registry.GetEnumeration("geo.Kind"), kind);
    EXPECT_EQ(registry.GetTypeCount(), 13u);

    // A type with a registry, and a type whose key is taken, stay the caller's.
    TemplateManager other;
    EXPECT_FALSE(other.AddTemplate(point));
    Template twin("geo.Point", 1);
    EXPECT_FALSE(registry.AddTemplate(&twin));
    EXPECT_EQ(twin.GetTemplateManager(), nullptr);
    EXPECT_EQ(twin.GetParentCount(), 0u);
    BoolType flag("BOOL", 1);
    EXPECT_FALSE(registry.AddType(&flag));

    // A template that has a parent keeps it.
    auto* child = new Template("Child", 1);
    child->AddParent(point);
    EXPECT_TRUE(registry.AddTemplate(child));
    EXPECT_EQ(child->GetParentCount(), 1u);
    EXPECT_EQ(child->GetParentAt(0), point);
}

TEST(RegistryTest, NullNamesPropertiesAndVisitorsFindAndChangeNothing)
{
    TemplateManager registry;
    Template* point = registry.CreateTemplate("Point");
    EXPECT_EQ(registry.GetType(nullptr), nullptr);
    EXPECT_EQ(registry.GetEnumeration(nullptr), nullptr);
    EXPECT_EQ(registry.ResolveLoadedType(nullptr), nullptr);
    Vector<String> usings;
    usings.Add(String(""));
    usings.Add(String("geo"));
    for (const Vector<String>* list :
         {static_cast<const Vector<String>*>(nullptr), static_cast<const Vector<String>*>(&usings)})
    {
        EXPECT_EQ(registry.ResolveLoadedType(nullptr, list), nullptr);
        EXPECT_EQ(registry.ResolveType(nullptr, list), nullptr);
    }
    EXPECT_EQ(registry.AddTemplateProperty("Point", nullptr), nullptr);
    EXPECT_EQ(registry.RemoveTemplateProperty("Point", nullptr), nullptr);
    EXPECT_EQ(point->GetPropertyCount(), 0u);
    EXPECT_FALSE(registry.VisitTypes(nullptr));
    EXPECT_FALSE(registry.VisitTemplates(nullptr));
    EXPECT_FALSE(registry.VisitEnumerations(nullptr));
    EXPECT_EQ(registry.GetTypeCount(), 13u);
    EXPECT_EQ(registry.GetTemplateCount(), 2u);
}

TEST(RegistryTest, KeysOrderAsUnsignedBytes)
{
    TemplateManager registry;
    for (const char* name : {"AB", "A.B", "a", "A"})
        Register(registry, name);
    auto* ten = new Template("A", 1);
    ten->SetVersion(10);
    ASSERT_TRUE(registry.AddTemplate(ten));

    std::vector<std::string> keys;
    for (std::size_t i = 0; i < registry.GetTemplateCount(); ++i)
        keys.emplace_back(registry.GetTemplateAt(i)->GetKey());
    EXPECT_EQ(keys, (std::vector<std::string>{"A#1", "A#10", "A.B#1", "AB#1", "Object#1", "a#1"}));
}

TEST(RegistryTest, RenamingMovesATypeToItsNewPlace)
{
    TemplateManager registry;
    auto* alias = new Alias("Zeta", registry.GetType("INT32"), 1);
    ASSERT_TRUE(registry.AddType(alias));
    EXPECT_EQ(registry.GetTypeAt(registry.GetTypeCount() - 1), alias);

    ASSERT_TRUE(alias->SetName("Alpha"));
    EXPECT_EQ(registry.GetTypeAt(0), alias);
    EXPECT_EQ(registry.GetType("Alpha"), alias);
    EXPECT_EQ(registry.GetType("Zeta"), nullptr);

    Template* point = Register(registry, "Point");
    point->SetPackageName("geo");
    EXPECT_EQ(registry.GetTemplate("geo.Point"), point);
    EXPECT_EQ(registry.GetTemplateAt(1), point); // after "Object#1": upper case sorts first
}

TEST(RegistryTest, RemovingHandsBackAndForgetsAFileWithNothingLeft)
{
    TemplateManager registry;
    Template* a = Register(registry, "A", "shapes.template");
    Template* b = Register(registry, "B", "shapes.template");
    Vector<Type*> found;
    EXPECT_EQ(registry.GetTypesByFileName("SHAPES.template", &found, false), 2u);

    ASSERT_TRUE(registry.AddView(new View("Main", a)));
    ASSERT_TRUE(registry.AddBindingSet(new BindingSet("Keys", a)));

    ASSERT_TRUE(registry.RemoveTemplate(a)); // the view and the binding set are deleted with it
    std::unique_ptr<Template> removed(a);
    EXPECT_EQ(a->GetTemplateManager(), nullptr);
    EXPECT_EQ(registry.GetViewCount(a), 0u);
    EXPECT_EQ(registry.GetBindingSetCount(a), 0u);
    EXPECT_FALSE(registry.RemoveTemplate(a));
    EXPECT_EQ(registry.GetTypesByFileName("shapes.template", nullptr, false), 1u);
    EXPECT_FALSE(registry.RemoveType(registry.GetRoot())); // it stays for the templates yet to come
    EXPECT_EQ(registry.GetRoot()->GetTemplateManager(), &registry);

    // The file counts as loaded while a type of it is registered.
    registry.MarkTemplateFileAsLoaded("shapes.template");
    auto* other = new Alias("Other", registry.GetType("INT8"), 1);
    ASSERT_TRUE(registry.AddType(other));
    other->SetFileName("shapes.template");
    ASSERT_TRUE(registry.RemoveType(other));
    std::unique_ptr<Type> removedAlias(other);
    EXPECT_EQ(registry.GetTypesByFileName("shapes.template", nullptr, false), 1u);
    ASSERT_TRUE(registry.RemoveType(b));
    std::unique_ptr<Template> removedB(b);
    EXPECT_EQ(registry.GetTypesByFileName("shapes.template", nullptr, false), 0u);
}

TEST(RegistryTest, ARemovedTypeIsNotConfusedWithOneThatTookItsKey)
{
    TemplateManager registry;
    auto* first = new Alias("First", registry.GetType("INT8"), 1);
    auto* second = new Alias("Second", registry.GetType("INT8"), 1);
    ASSERT_TRUE(registry.AddType(first));
    ASSERT_TRUE(registry.AddType(second));
    ASSERT_TRUE(second->SetName("First")); // two keys alike: a rename may do that

    ASSERT_TRUE(registry.RemoveType(second));
    std::unique_ptr<Type> removed(second);
    EXPECT_EQ(registry.GetType("First"), first);
    EXPECT_EQ(first->GetTemplateManager(), &registry);
}

TEST(RegistryTest, TypesOfAFileComeInTheOrderOfTheirContainers)
{
    TemplateManager registry;
    for (const char* name : {"Z", "Y"})
        Register(registry, name, "lib/f.template");
    auto* alias = new Alias("X", registry.GetType("INT8"), 1);
    ASSERT_TRUE(registry.AddType(alias));
    alias->SetFileName("lib/F.TEMPLATE");
    auto* kind = new Enumeration("W", registry.GetType("INT8"), 1);
    ASSERT_TRUE(registry.AddEnumeration(kind));
    kind->SetFileName("lib/f.template");
    Register(registry, "V", "lib/other.template");
    ASSERT_NE(registry.CreateTemplateVersion("Y", 2), nullptr);

    Vector<Type*> found;
    ASSERT_EQ(registry.GetTypesByFileName("lib/f.template", &found, false), 5u);
    std::vector<std::string> keys;
    for (Type* type : found)
        keys.emplace_back(type->GetKey());
    EXPECT_EQ(keys, (std::vector<std::string>{"X", "Y#1", "Y#2", "Z#1", "W"}));

    // Moving a type to another file moves it in the count, and the emptied file stops counting as loaded.
    alias->SetFileName("lib/g.template");
    EXPECT_EQ(registry.GetTypesByFileName("lib/f.template", nullptr, false), 4u);
    EXPECT_EQ(registry.GetTypesByFileName("lib/g.template", nullptr, false), 1u);
}

TEST(RegistryTest, RemovingTheTypesOfABigFileTakesLinearTime)
{
    // Each removal asks whether the file still has a type; walking the file's types for that would take
    // minutes here.
    constexpr int kCount = 40000;
    TemplateManager registry;
    std::vector<Type*> types;
    types.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "T%06d", i);
        auto* alias = new Alias(name, registry.GetType("INT32"), 1);
        ASSERT_TRUE(registry.AddType(alias));
        alias->SetFileName("big.template");
        types.push_back(alias);
    }
    registry.MarkTemplateFileAsLoaded("big.template");
    ASSERT_EQ(registry.GetTypesByFileName("big.template", nullptr, false), std::size_t{kCount});
    const auto start = Testing::ProcessorClock::now();
    for (auto type = types.rbegin(); type != types.rend(); ++type)
    {
        ASSERT_TRUE(registry.RemoveType(*type));
        delete *type;
    }
    EXPECT_LT(std::chrono::duration<double>(Testing::ProcessorClock::now() - start).count(), 5.0);
    EXPECT_EQ(registry.GetTypesByFileName("big.template", nullptr, false), 0u);
}

TEST(RegistryTest, RemovingManyTemplatesInTheOrderTheyCameTakesLinearTime)
{
    // The registry's list and the root's children each gave up their first place in time proportional to
    // their length; for this many templates that took a quarter of a minute.
    constexpr int kCount = 80000;
    TemplateManager registry;
    std::vector<Template*> types;
    types.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "T%06d", i);
        types.push_back(Register(registry, name));
    }
    const auto start = Testing::ProcessorClock::now();
    for (Template* type : types)
    {
        ASSERT_TRUE(registry.RemoveTemplate(type));
        delete type;
    }
    EXPECT_LT(std::chrono::duration<double>(Testing::ProcessorClock::now() - start).count(), 8.0);
    EXPECT_EQ(registry.GetTemplateCount(), 1u);
    EXPECT_EQ(registry.GetRoot()->GetChildCount(), 0u);
}

TEST(RegistryTest, ManyTemplatesGoWithTheirRegistryAsFastWhereverTheirKeysSort)
{
    // Once the key order was asked for, each template whose key sorts before the root's went out of the
    // root's list of children by a search of that list: ten times as slow as those after it, here, and
    // slower still for more.
    const auto destroy = [](const char* package) {
        auto registry = std::make_unique<TemplateManager>();
        for (int i = 0; i < 20000; ++i)
            Register(*registry, std::string(package).append(".T").append(std::to_string(i)).c_str());
        EXPECT_NE(registry->GetTemplateAt(0), nullptr);
        const auto start = Testing::ProcessorClock::now();
        registry.reset();
        return std::chrono::duration<double>(Testing::ProcessorClock::now() - start).count();
    };
    const double before = std::min(destroy("A"), destroy("A"));
    const double after = std::min(destroy("z"), destroy("z"));
    EXPECT_LT(before, 3 * after) << "keys before the root's: " << before << " s, after it: " << after << " s";
}

TEST(RegistryTest, ViewsAndBindingSetsAreFoundThroughParents)
{
    TemplateManager registry;
    Template* base = Register(registry, "Q");
    Template* left = Register(registry, "P1");
    Template* right = Register(registry, "P2");
    Template* type = Register(registry, "T");
    left->AddParent(base);
    right->AddParent(base);
    type->AddParent(left);
    type->AddParent(right);

    View orphan("Main", nullptr);
    EXPECT_FALSE(registry.AddView(&orphan));
    auto* view = new View("Main", base);
    ASSERT_TRUE(registry.AddView(view));
    View twin("Main", base);
    EXPECT_FALSE(registry.AddView(&twin));

    EXPECT_EQ(registry.GetView(type, "Main", true), view);
    EXPECT_EQ(registry.GetView(type, "Main", false), nullptr);
    EXPECT_EQ(registry.GetViewAt(type, 0), nullptr);
    EXPECT_EQ(registry.GetViewAt(base, 0), view);
    EXPECT_EQ(registry.GetViewAt(base, 1), nullptr);
    EXPECT_EQ(registry.GetViewCount(base), 1u);

    Vector<View*> views;
    EXPECT_EQ(registry.GetViews(type, views, true), 2u); // once through each parent
    EXPECT_EQ(views.GetCount(), 2u);

    auto* bindings = new BindingSet("Keys", right);
    ASSERT_TRUE(registry.AddBindingSet(bindings));
    EXPECT_EQ(registry.GetBindingSet(type, "Keys", true), bindings);
    Vector<BindingSet*> sets;
    EXPECT_EQ(registry.GetBindingSets(type, sets, true), 1u);
    EXPECT_EQ(registry.GetBindingSetAt(right, 0), bindings);
    EXPECT_EQ(registry.GetBindingSetAt(right, 1), nullptr);

    ASSERT_TRUE(registry.RemoveView(view));
    delete view;
    EXPECT_EQ(registry.GetViewCount(base), 0u);
    EXPECT_EQ(registry.GetViewAt(base, 0), nullptr);
    EXPECT_FALSE(registry.RemoveView(&twin));
}

TEST(RegistryTest, ViewsAndBindingSetsAreFoundThroughAnyDepthAndWidthOfParents)
{
    // A line of parents as long as a generated file may make.
    TemplateManager registry;
    Template* top = Register(registry, "T0");
    auto* view = new View("Main", top);
    ASSERT_TRUE(registry.AddView(view));
    auto* keys = new BindingSet("Keys", top);
    ASSERT_TRUE(registry.AddBindingSet(keys));
    Template* below = top;
    for (int i = 1; i < 200000; ++i)
    {
        std::string name = "T";
        name += std::to_string(i);
        auto* next = new Template(name.c_str(), 1);
        next->AddParent(below);
        ASSERT_TRUE(registry.AddTemplate(next));
        below = next;
    }
    EXPECT_EQ(registry.GetView(below, "Main", true), view);
    EXPECT_EQ(registry.GetBindingSet(below, "Keys", true), keys);
    EXPECT_EQ(registry.GetView(below, "Other", true), nullptr);
    Vector<View*> views;
    EXPECT_EQ(registry.GetViews(below, views, true), 1u);
    Vector<BindingSet*> sets;
    EXPECT_EQ(registry.GetBindingSets(below, sets, true), 1u);

    // A ladder of diamonds: a view filed below them is reached once per path, and where no view is
    // filed the paths, which double at each step, are not walked one by one.
    for (const int steps : {10, 60})
    {
        TemplateManager ladder;
        Template* bottom = Register(ladder, "Q");
        if (steps == 10)
        {
            ASSERT_TRUE(ladder.AddView(new View("Main", bottom)));
        }
        for (int i = 0; i < steps; ++i)
        {
            const std::string step = std::to_string(i);
            Template* left = Register(ladder, std::string("L").append(step).c_str());
            Template* right = Register(ladder, std::string("R").append(step).c_str());
            left->AddParent(bottom);
            right->AddParent(bottom);
            auto* joined = new Template(std::string("J").append(step).c_str(), 1);
            joined->AddParent(left);
            joined->AddParent(right);
            ASSERT_TRUE(ladder.AddTemplate(joined));
            bottom = joined;
        }
        Vector<View*> found;
        const auto start = Testing::ProcessorClock::now();
        EXPECT_EQ(ladder.GetViews(bottom, found, true), steps == 10 ? 1024u : 0u);
        EXPECT_EQ(found.GetCount(), steps == 10 ? 1024u : 0u);
        EXPECT_EQ(ladder.GetView(bottom, "Main", true),
                  steps == 10 ? ladder.GetViewAt(ladder.GetTemplate("Q"), 0) : nullptr);
        EXPECT_LT(Testing::ProcessorClock::now() - start, std::chrono::seconds(1)) << steps;
    }
}

#ifndef _WIN32
// A registered type's file is spelled as the disk spells it, also after the folder changed; what the
// registry read of a folder serves for the next names in it while the folder stays as it was, so that
// naming the files of many types costs no reading of a large folder each time.
TEST(RegistryTest, FileNamesOfTypesFollowTheDiskWithoutReadingTheFolderEachTime)
{
    namespace fs = std::filesystem;
    // What the registry read of a folder is kept only once the folder has not changed for a while: its
    // times are set back, to the same time each time, which still changes its status.
    const auto settle = [](const std::string& folder) {
        fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    const auto settleAt = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const Testing::FileTree tree;
    const std::string folder = tree.MakeFolder("models");
    TemplateManager registry;
    auto* type = new Enumeration("E", registry.GetType("INT32"), 4);
    ASSERT_TRUE(registry.AddEnumeration(type));
    const auto spelled = [&](const char* name) {
        type->SetFileName((folder + "/" + name).c_str());
        const std::string file = type->GetFileName();
        return file.substr(file.rfind('/') + 1);
    };
    fs::last_write_time(folder, settleAt);
    EXPECT_EQ(spelled("model.template"), "model.template");
    tree.Write("models/MODEL.template");
    EXPECT_EQ(spelled("model.template"), "MODEL.template");
    fs::last_write_time(folder, settleAt);
    EXPECT_EQ(spelled("model.template"), "MODEL.template");
    fs::rename(folder + "/MODEL.template", folder + "/Model.template");
    fs::last_write_time(folder, settleAt);
    EXPECT_EQ(spelled("model.template"), "Model.template") << "the same times, but a later change";
    fs::remove(folder + "/Model.template");
    EXPECT_EQ(spelled("model.template"), "model.template");

    const auto cost = [&settle](int count) {
        const Testing::FileTree many;
        for (int i = 0; i < count; ++i)
            many.Write(std::to_string(i).append(".asset"));
        settle(many.Path());
        const std::string file = many.Path("model.template");
        TemplateManager registry;
        const auto start = Testing::ProcessorClock::now();
        for (int i = 0; i < count; ++i)
        {
            const std::string name = std::string(1, 'E').append(std::to_string(i));
            auto* named = new Enumeration(name.c_str(), registry.GetType("INT32"), 4);
            EXPECT_TRUE(registry.AddEnumeration(named));
            named->SetFileName(file.c_str());
        }
        const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
        return seconds.count();
    };
    Testing::ExpectTenTimesTheItemsToCostInProportion(cost, 300);
}
#endif

// A type that names a registry without being held by it (given the registry by hand, or a custom type
// that loading made for a name that nothing defines) names none once that registry is gone, and renaming
// or refiling it asks nothing of it.
TEST(RegistryTest, ATypeNamesNoRegistryOnceThatIsGone)
{
    Alias byHand("ByHand", nullptr, 4), beforeAssignment("Assigned", nullptr, 4);
    std::unique_ptr<Template> kept;
    {
        const Testing::FileTree tree;
        ErrorManager errors;
        TemplateManager registry;
        registry.SetErrorManager(&errors);
        const std::string file =
            tree.Write("t.template", "<?xml version='1.0' encoding='UTF-8'?><templates><template name='T'>"
                                     "<attribute name='a' type='Missing'/></template></templates>");
        errors.SetVerbose(false);
        EXPECT_TRUE(registry.LoadTemplateFile(file.c_str()));
        ASSERT_EQ(errors.GetErrorItemCount(0xF), 1u);
        EXPECT_STREQ(errors.GetErrorItemAt(0)->GetErrorMessage(),
                     "Unknown type 'Missing', creating custom type dynamically");
        kept.reset(registry.GetTemplate("T"));
        ASSERT_TRUE(registry.RemoveTemplate(kept.get()));
        byHand.SetTemplateManager(&registry);
        beforeAssignment.SetTemplateManager(&registry);
        registry = TemplateManager();
        EXPECT_EQ(beforeAssignment.GetTemplateManager(), &registry) << "still the same registry";
    }
    const auto* attribute = dynamic_cast<const AttributeProperty*>(kept->GetProperty("a", false));
    ASSERT_NE(attribute, nullptr);
    ASSERT_NE(attribute->GetType(), nullptr);
    for (Type* type :
         {static_cast<Type*>(&byHand), static_cast<Type*>(&beforeAssignment), attribute->GetType()})
    {
        EXPECT_EQ(type->GetTemplateManager(), nullptr);
        EXPECT_TRUE(type->SetName("geo.Renamed"));
        type->SetFileName("renamed.template");
        EXPECT_STREQ(type->GetFullName(), "geo.Renamed");
    }
}

// A registered view or binding set given another template is filed under that one from then on: found,
// removed and deleted with it. One that cannot be filed there keeps the template it has.
template <class T>
struct FiledKind
{
    static bool Add(TemplateManager& registry, T* item)
    {
        if constexpr (std::is_same_v<T, View>)
            return registry.AddView(item);
        else
            return registry.AddBindingSet(item);
    }
    static bool Remove(TemplateManager& registry, T* item)
    {
        if constexpr (std::is_same_v<T, View>)
            return registry.RemoveView(item);
        else
            return registry.RemoveBindingSet(item);
    }
    static T* Get(TemplateManager& registry, const Template* type, const char* name)
    {
        if constexpr (std::is_same_v<T, View>)
            return registry.GetView(type, name, false);
        else
            return registry.GetBindingSet(type, name, false);
    }
};

template <class T>
class FiledUnderItsTemplate : public testing::Test
{
};
using FiledKinds = testing::Types<View, BindingSet>;
TYPED_TEST_SUITE(FiledUnderItsTemplate, FiledKinds);

TYPED_TEST(FiledUnderItsTemplate, MovesWithTheTemplateItIsGiven)
{
    using Kind = FiledKind<TypeParam>;
    static int deleted = 0;
    struct Counted : TypeParam
    {
        using TypeParam::TypeParam;
        ~Counted() override { ++deleted; }
    };
    deleted = 0;
    TemplateManager registry;
    Template* first = Register(registry, "First");
    Template* second = Register(registry, "Second");
    Template* taken = Register(registry, "Taken");
    auto* item = new Counted("Main", first);
    ASSERT_TRUE(Kind::Add(registry, item));
    ASSERT_TRUE(Kind::Add(registry, new Counted("Main", taken)));

    item->SetTemplate(second);
    EXPECT_EQ(item->GetTemplate(), second);
    EXPECT_EQ(Kind::Get(registry, second, "Main"), item);
    EXPECT_EQ(Kind::Get(registry, first, "Main"), nullptr);
    // Refused: nowhere to file it, or another of its name filed there.
    item->SetTemplate(nullptr);
    item->SetTemplate(taken);
    EXPECT_EQ(item->GetTemplate(), second);
    EXPECT_EQ(Kind::Get(registry, second, "Main"), item);

    // The former template takes nothing with it; the new one does.
    ASSERT_TRUE(registry.RemoveTemplate(first));
    delete first;
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(Kind::Get(registry, second, "Main"), item);
    ASSERT_TRUE(Kind::Remove(registry, item));
    ASSERT_TRUE(Kind::Add(registry, item)) << "removed from where it was filed, it can be filed again";
    ASSERT_TRUE(registry.RemoveTemplate(second));
    EXPECT_EQ(deleted, 1);
    delete second;

    // One that no registry holds just takes the template.
    TypeParam loose("Loose", taken);
    loose.SetTemplate(nullptr);
    EXPECT_EQ(loose.GetTemplate(), nullptr);
}

TEST(RegistryTest, DeletesTheViewsAndBindingSetsOfTemplatesItDoesNotHold)
{
    // Counts the deletions of views and binding sets.
    static int deleted = 0;
    struct CountedView : View
    {
        using View::View;
        ~CountedView() override { ++deleted; }
    };
    struct CountedSet : BindingSet
    {
        using BindingSet::BindingSet;
        ~CountedSet() override { ++deleted; }
    };

    Template loose("Loose", 1);
    {
        TemplateManager registry;
        ASSERT_TRUE(registry.AddView(new CountedView("Main", &loose)));
        ASSERT_TRUE(registry.AddBindingSet(new CountedSet("Keys", &loose)));
        Template* held = Register(registry, "Held");
        ASSERT_TRUE(registry.AddView(new CountedView("Main", held)));
    }
    EXPECT_EQ(deleted, 3);
}

TEST(RegistryTest, WhatWasFiledUnderADeletedTemplateIsNotTheNextOneAtItsAddress)
{
    for (const bool registerNext : {false, true})
    {
        // Both made in the same storage, as an allocator may well do.
        alignas(Template) unsigned char storage[sizeof(Template)];
        TemplateManager registry;
        auto* gone = ::new (storage) Template("Gone", 1);
        ASSERT_TRUE(registry.AddView(new View("Main", gone)));
        ASSERT_TRUE(registry.AddBindingSet(new BindingSet("Keys", gone)));
        gone->~Template();

        auto* next = ::new (storage) Template("Next", 1);
        if (registerNext)
        {
            ASSERT_TRUE(registry.AddTemplate(next));
        }
        EXPECT_EQ(registry.GetViewCount(next), 0u);
        EXPECT_EQ(registry.GetView(next, "Main", true), nullptr);
        EXPECT_EQ(registry.GetBindingSetCount(next), 0u);
        EXPECT_EQ(registry.GetBindingSet(next, "Keys", true), nullptr);
        auto* own = new View("Main", next);
        EXPECT_TRUE(registry.AddView(own));
        EXPECT_EQ(registry.GetView(next, "Main", false), own);
        if (registerNext)
        {
            ASSERT_TRUE(registry.RemoveTemplate(next)); // and `own` with it
        }
        else
        {
            ASSERT_TRUE(registry.RemoveView(own));
            delete own;
        }
        next->~Template();
    }
}

TEST(RegistryTest, LevelsOfDetailAreKeptByName)
{
    TemplateManager registry;
    auto* high = new LOD("High");
    ASSERT_TRUE(registry.AddLOD(high));
    LOD twin("High");
    EXPECT_FALSE(registry.AddLOD(&twin));
    EXPECT_FALSE(registry.AddLOD(nullptr));
    EXPECT_EQ(registry.GetLOD("High"), high);
    EXPECT_EQ(registry.GetLODAt(0), high);
    EXPECT_FALSE(registry.RemoveLOD(&twin));
    ASSERT_TRUE(registry.RemoveLOD(high));
    delete high;
    EXPECT_EQ(registry.GetLODCount(), 0u);
}

TEST(RegistryTest, AnnotationsAreRemovedOneByOneInProportion)
{
    // Levels of detail, views and binding sets, each taken out by the registry at a cost of its own, not
    // at that of a search of all the others; one renamed since it was added is still found.
    const auto cost = [](int count) {
        TemplateManager registry;
        Template* top = registry.CreateTemplate("Top");
        for (int i = 0; i < count; ++i)
        {
            std::string name = "x";
            name += std::to_string(i);
            EXPECT_TRUE(registry.AddLOD(new LOD(name.c_str())));
            EXPECT_TRUE(registry.AddView(new View(name.c_str(), top)));
            EXPECT_TRUE(registry.AddBindingSet(new BindingSet(name.c_str(), top)));
        }
        registry.GetLODAt(0)->SetName("renamed");
        registry.GetViewAt(top, 0)->SetName("renamed");
        // What is taken out is deleted after the clock stops: the cost of freeing memory is not the
        // registry's.
        std::vector<std::unique_ptr<LOD>> lods;
        std::vector<std::unique_ptr<View>> views;
        std::vector<std::unique_ptr<BindingSet>> sets;
        lods.reserve(static_cast<std::size_t>(count));
        views.reserve(static_cast<std::size_t>(count));
        sets.reserve(static_cast<std::size_t>(count));
        const auto start = Testing::ProcessorClock::now();
        for (std::size_t left = registry.GetLODCount(); left-- > 0;)
        {
            lods.emplace_back(registry.GetLODAt(left));
            views.emplace_back(registry.GetViewAt(top, left));
            sets.emplace_back(registry.GetBindingSetAt(top, left));
            EXPECT_TRUE(registry.RemoveLOD(lods.back().get()));
            EXPECT_TRUE(registry.RemoveView(views.back().get()));
            EXPECT_TRUE(registry.RemoveBindingSet(sets.back().get()));
        }
        const std::chrono::duration<double> used = Testing::ProcessorClock::now() - start;
        EXPECT_EQ(registry.GetLODCount() + registry.GetViewCount(top) + registry.GetBindingSetCount(top), 0u);
        // Each is found by a binary search of the names, so the removals cost n log n: what is judged is
        // the time over the logarithm, which a search of all the others would make grow a hundredfold.
        return used.count() / std::log2(count);
    };
    Testing::ExpectTenTimesTheItemsToCostInProportion(cost, 4000);
}

TEST(RegistryTest, WalksStopAtTheFirstRefusal)
{
    struct Counter : ITypeVisitor
    {
        bool VisitType(Type*) override { return ++mVisits < 3; }
        int mVisits = 0;
    } counter;

    TemplateManager registry;
    EXPECT_FALSE(registry.VisitTypes(&counter));
    EXPECT_EQ(counter.mVisits, 3);
    EXPECT_TRUE(registry.VisitEnumerations(&counter));
    counter.mVisits = 0;
    EXPECT_TRUE(registry.VisitTemplates(&counter));
}

TEST(RegistryTest, UsesTypeIgnoresTheItemsOfTheExaminedFile)
{
    TemplateManager registry;
    Template* point = Register(registry, "Point", "a.template");
    Template* shape = Register(registry, "Shape", "a.template");
    auto* origin = new AttributeProperty("origin", 1);
    origin->SetType(point);
    ASSERT_TRUE(shape->AddProperty(origin, -1));

    EXPECT_TRUE(registry.UsesType(point, nullptr));
    EXPECT_FALSE(registry.UsesType(point, "A.template"));
    shape->SetFileName("b.template");
    EXPECT_TRUE(registry.UsesType(point, "a.template"));
}

TEST(RegistryTest, SearchPathsGoToThePackageManager)
{
    TemplateManager registry;
    EXPECT_TRUE(registry.AddSearchPath("/tmp", true));
    EXPECT_FALSE(registry.AddSearchPath("/tmp", false));
    EXPECT_EQ(registry.GetSearchPathCount(), 1u);
    Vector<String> files;
    EXPECT_EQ(registry.EnumerateFilesInPackage("no.such.package", files, "template"), 0u);
    EXPECT_TRUE(registry.RemoveSearchPath("/tmp", false));
    EXPECT_EQ(registry.GetSearchPathCount(), 0u);
}

TEST(RegistryTest, RemovingAnEnumerationDeletesTheItemsTheAssetManagerHeld)
{
    TemplateManager registry;
    auto* kind = new Enumeration("Kind", registry.GetType("INT32"), 4);
    ASSERT_TRUE(registry.AddEnumeration(kind));
    auto* held = new Asset("Kind.Held");
    ASSERT_TRUE(kind->AddItem(held));
    ASSERT_TRUE(registry.GetAssetManager()->AddAsset(held));
    auto* own = new Asset("Kind.Own");
    ASSERT_TRUE(kind->AddItem(own));

    ASSERT_TRUE(registry.RemoveEnumeration(kind));
    std::unique_ptr<Enumeration> removed(kind);
    EXPECT_EQ(registry.GetAssetManager()->GetAsset("Kind.Held"), nullptr);
    ASSERT_EQ(kind->GetItemCount(), 1u); // the caller's item stays listed, and the caller's
    EXPECT_EQ(kind->GetItemAt(0), own);
    kind->RemoveItem(own);
    delete own;
}
