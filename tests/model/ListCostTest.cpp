#include "support/ProcessorClock.h"
#include "support/Proportion.h"

#include <QuorAssets/foundation/PacMan.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/packages/SearchPath.h>
#include <QuorAssets/model/packages/SearchPathManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// Where in its list each element lands as it comes, and where each is taken from as it goes.
enum class Where
{
    Front,
    Middle,
    Back,
};

/// The order in which elements numbered 0 to `count` - 1, kept in the order of their numbers, come so
/// that each lands at `where` among those before it; taking them out in the opposite order takes each
/// from the same place.
std::vector<std::size_t> Arrivals(std::size_t count, Where where)
{
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t low = 0, high = count; low < high;)
        switch (where)
        {
        case Where::Back:
            order.push_back(low++);
            break;
        case Where::Front:
            order.push_back(--high);
            break;
        case Where::Middle:
            // The lowest and the highest that are left, by turns: each next one goes between them.
            order.push_back(order.size() % 2 == 0 ? low++ : --high);
            break;
        }
    return order;
}

/// Names whose byte order is the order of their numbers.
std::vector<std::string> Keys(std::size_t count)
{
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i)
    {
        char key[32];
        std::snprintf(key, sizeof key, "k%08zu", i);
        keys.emplace_back(key);
    }
    return keys;
}

/// Adds `objects` (given in the list's order) in the order of `arrivals` and takes them out in the
/// opposite one; returns the processor seconds of that alone. The objects are made and deleted by the
/// caller, off the clock.
template <class T, class Add, class Remove>
double TimeAddsAndRemovals(const std::vector<T*>& objects, const std::vector<std::size_t>& arrivals, Add add,
                           Remove remove)
{
    const auto start = Testing::ProcessorClock::now();
    for (const std::size_t at : arrivals)
        EXPECT_TRUE(add(objects[at]));
    for (auto at = arrivals.rbegin(); at != arrivals.rend(); ++at)
        EXPECT_TRUE(remove(objects[*at]));
    return std::chrono::duration<double>(Testing::ProcessorClock::now() - start).count();
}

/// `count` objects made from the keys, and pointers to them.
template <class T, class Make>
std::pair<std::vector<std::unique_ptr<T>>, std::vector<T*>> Made(std::size_t count, Make make)
{
    std::pair<std::vector<std::unique_ptr<T>>, std::vector<T*>> made;
    for (const std::string& key : Keys(count))
    {
        made.first.emplace_back(make(key.c_str()));
        made.second.push_back(made.first.back().get());
    }
    return made;
}

struct ListCase
{
    const char* mList;
    /// The seconds that `count` elements take to come and go in the order of `Arrivals(count, where)`.
    double (*mCost)(std::size_t count, Where where);
    /// The smaller number of elements timed.
    int mCount = 2000;
};

const ListCase kLists[] = {
    {"levels of detail",
     [](std::size_t count, Where where) {
         TemplateManager registry;
         const auto lods = Made<LOD>(count, [](const char* key) { return new LOD(key); });
         return TimeAddsAndRemovals(
             lods.second, Arrivals(count, where), [&](LOD* lod) { return registry.AddLOD(lod); },
             [&](LOD* lod) { return registry.RemoveLOD(lod); });
     }},
    {"views",
     [](std::size_t count, Where where) {
         TemplateManager registry;
         Template* top = registry.CreateTemplate("Top");
         const auto views = Made<View>(count, [top](const char* key) { return new View(key, top); });
         return TimeAddsAndRemovals(
             views.second, Arrivals(count, where), [&](View* view) { return registry.AddView(view); },
             [&](View* view) { return registry.RemoveView(view); });
     }},
    {"binding sets",
     [](std::size_t count, Where where) {
         TemplateManager registry;
         Template* top = registry.CreateTemplate("Top");
         const auto sets =
             Made<BindingSet>(count, [top](const char* key) { return new BindingSet(key, top); });
         return TimeAddsAndRemovals(
             sets.second, Arrivals(count, where),
             [&](BindingSet* set) { return registry.AddBindingSet(set); },
             [&](BindingSet* set) { return registry.RemoveBindingSet(set); });
     }},
    {"items of an enumeration",
     [](std::size_t count, Where where) {
         Enumeration type("E", nullptr, 4);
         const auto items = Made<Asset>(count, [](const char* key) { return new Asset(key); });
         return TimeAddsAndRemovals(
             items.second, Arrivals(count, where), [&](Asset* item) { return type.AddItem(item); },
             [&](Asset* item) { return type.RemoveItem(item); });
     }},
    {"items of an enumeration, deleted while listed",
     [](std::size_t count, Where where) {
         Enumeration type("E", nullptr, 4);
         auto items = Made<Asset>(count, [](const char* key) { return new Asset(key); });
         // Each item is deleted on the clock, which costs the same for each.
         for (auto& owned : items.first)
             static_cast<void>(owned.release());
         return TimeAddsAndRemovals(
             items.second, Arrivals(count, where), [&](Asset* item) { return type.AddItem(item); },
             [&](Asset* item) {
                 const std::size_t listed = type.GetItemCount();
                 delete item;
                 return type.GetItemCount() + 1 == listed;
             });
     }},
    {"properties of a template, by name and in order of declaration",
     [](std::size_t count, Where where) {
         TemplateManager registry;
         Template* top = registry.CreateTemplate("Top");
         const auto properties =
             Made<Property>(count, [](const char* key) { return new AttributeProperty(key, 1); });
         // Each is declared where its name goes, so that both lists take it at the same place.
         const auto declared = [top, where] {
             const std::size_t count = top->GetPropertyCount();
             return where == Where::Front ? 0 : where == Where::Middle ? static_cast<int>(count / 2) : -1;
         };
         const double seconds = TimeAddsAndRemovals(
             properties.second, Arrivals(count, where),
             [&](Property* property) { return top->AddProperty(property, declared()); },
             [&](Property* property) { return top->RemoveProperty(property); });
         EXPECT_EQ(top->GetPropertyCount(), 0u);
         return seconds;
     }},
    {"search paths of a package manager",
     [](std::size_t count, Where where) {
         PacMan packages;
         const auto paths = Made<std::string>(
             count, [](const char* key) { return new std::string("/quor-assets-none/" + std::string(key)); });
         return TimeAddsAndRemovals(
             paths.second, Arrivals(count, where),
             [&](const std::string* path) { return packages.AddSearchPath(path->c_str()); },
             [&](const std::string* path) { return packages.RemoveSearchPath(path->c_str()); });
     },
     // Each path is made a full file name, which costs far more than its place in the list.
     500},
    {"search paths of a search path manager",
     [](std::size_t count, Where where) {
         SearchPathManager manager;
         const auto paths = Made<SearchPath>(count, [](const char* key) { return new SearchPath(key); });
         return TimeAddsAndRemovals(
             paths.second, Arrivals(count, where),
             [&](SearchPath* path) { return manager.AddSearchPath(path); },
             [&](SearchPath* path) { return manager.RemoveSearchPath(path); });
     }},
    {"items of a copy of an enumeration, which owns them",
     [](std::size_t count, Where where) {
         Enumeration source("E", nullptr, 4);
         for (const std::string& key : Keys(count))
             source.CreateItem(key.c_str());
         std::vector<std::unique_ptr<IAsset>> removed;
         removed.reserve(2 * count);
         const auto arrivals = Arrivals(count, where);
         // The copy and its emptying are timed: each item goes to the caller, who deletes it off the clock.
         const auto start = Testing::ProcessorClock::now();
         Enumeration copy(source);
         for (auto at = arrivals.rbegin(); at != arrivals.rend(); ++at)
         {
             IAsset* item = copy.GetItem(source.GetItemAt(*at)->GetName());
             EXPECT_TRUE(copy.RemoveItem(item));
             removed.emplace_back(item);
         }
         const double seconds = std::chrono::duration<double>(Testing::ProcessorClock::now() - start).count();
         EXPECT_EQ(copy.GetItemCount(), 0u);
         for (std::size_t i = 0; i < source.GetItemCount(); ++i)
             removed.emplace_back(source.GetItemAt(i));
         return seconds;
     }},
};

} // namespace

TEST(ListCostTest, ElementsComeAndGoAnywhereInTheirListsInProportion)
{
    // Each list is filled and emptied at its front, in its middle and at its back. Each element costs
    // the logarithm of a binary search of its list, so what is judged is the time over that logarithm:
    // a list that moved the elements after the place of each would take a hundred times as long for ten
    // times as many.
    for (const ListCase& list : kLists)
        for (const auto& order : {std::pair{Where::Front, "front"}, std::pair{Where::Middle, "middle"},
                                  std::pair{Where::Back, "back"}})
        {
            const Where where = order.first;
            SCOPED_TRACE(std::string(list.mList) + ", at the " + order.second);
            Testing::ExpectTenTimesTheItemsToCostInProportion(
                [&, where = where](int count) {
                    // The least of two runs: one list's cost is a few milliseconds, which a busy machine
                    // easily stretches.
                    const std::size_t elements = static_cast<std::size_t>(count);
                    return std::min(list.mCost(elements, where), list.mCost(elements, where)) /
                           std::log2(count);
                },
                list.mCount);
        }
}

} // namespace QuorAssets2009
