/*
 * Tests views, which are trees of groups, items and property entries that describe how a template
 * is shown. A group owns the items added to it, while templates and properties are only linked.
 * The tests follow that ownership through adding, removing, deleting, cloning and assigning, and
 * compare the names left in a group after each step. One test builds a tree 200,000 levels deep to
 * show that no operation recurses or slows down with depth. The last one checks how visitors fall
 * back from special nodes to general ones.
 */
#include "support/ProcessorClock.h"

#include <QuorAssets/model/annotations/IViewVisitor.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace QuorAssets2009
{
namespace
{

/// The names of a group's items, in order.
std::string NamesIn(const Group& group)
{
    // The separator goes in front of each name but the first, so an empty group gives an empty
    // text.
    std::string names;
    for (std::size_t i = 0; i < group.GetViewItemCount(); ++i)
        names += std::string(names.empty() ? "" : " ") + group.GetViewItemAt(i)->GetName();
    return names;
}

TEST(Group, InsertsBeforeTheIndexAndAppendsForANegativeOne)
{
    Group group("g");
    group.AddViewItemAt(new ViewItem("a"), -1);
    group.AddViewItemAt(new ViewItem("b"), -1);
    // From "a b", index 0 gives "first a b", and index 2 then puts middle before b. Index 99 lies
    // beyond the end and appends, just as -1 does.
    group.AddViewItemAt(new ViewItem("first"), 0);
    group.AddViewItemAt(new ViewItem("middle"), 2);
    group.AddViewItemAt(new ViewItem("last"), 99);
    EXPECT_EQ(NamesIn(group), "first a middle b last");
    EXPECT_EQ(group.GetViewItemCount(), 5u);
    // The index equal to the count is already out of range and gives null.
    EXPECT_EQ(group.GetViewItemAt(5), nullptr);
}

TEST(Group, RemovedItemIsTheCallersAgain)
{
    // Declared outside the inner block so that it outlives the group; reading its name afterwards
    // shows that the group did not delete it.
    std::unique_ptr<ViewItem> removed;
    {
        Group group("g");
        group.AddViewItemAt(new ViewItem("a"), -1);
        group.AddViewItemAt(new ViewItem("b"), -1);
        // The pointer is fetched first because it can no longer be reached through the group once
        // it is removed. Until the next line both the group and the smart pointer hold the item,
        // so nothing may come between the two.
        removed.reset(group.GetViewItemAt(0));
        group.RemoveViewItemAt(0);
        // Indices beyond the end and negative ones remove nothing; unlike in AddViewItemAt, -1
        // does not mean the end.
        group.RemoveViewItemAt(5);
        group.RemoveViewItemAt(-1);
        EXPECT_EQ(NamesIn(group), "b");

        // Free again, it may join a group once more.
        group.AddViewItemAt(removed.release(), -1);
        // Appended after b, the item now has index 1.
        removed.reset(group.GetViewItemAt(1));
        group.RemoveViewItemAt(1);
    }
    EXPECT_STREQ(removed->GetName(), "a");
}

TEST(Group, EachItemHasOneOwnerAndATreeNoCycle)
{
    Group outer("outer");
    auto* inner = new Group("inner");
    auto* leaf = new ViewItem("leaf");
    outer.AddViewItemAt(inner, -1);
    inner->AddViewItemAt(leaf, -1);

    // Each of the following calls is refused and leaves both trees as they were. Accepting one
    // would give an item two owners that both delete it, or a group that contains itself.
    inner->AddViewItemAt(leaf, -1);   // twice into one group
    outer.AddViewItemAt(leaf, -1);    // into a second group
    inner->AddViewItemAt(inner, -1);  // into itself
    inner->AddViewItemAt(&outer, -1); // into its own descendant
    outer.AddViewItemAt(nullptr, -1);
    EXPECT_EQ(NamesIn(outer), "inner");
    EXPECT_EQ(NamesIn(*inner), "leaf");

    Group other("other");
    // inner still belongs to outer, so it must be removed there before another group can take it.
    other.AddViewItemAt(inner, -1);
    EXPECT_EQ(other.GetViewItemCount(), 0u);
}

TEST(Group, ATreeOfAnyDepthIsBuiltCopiedAndDeletedInTimeProportionalToItsSize)
{
    const auto start = Testing::ProcessorClock::now();
    auto top = std::make_unique<Group>("top");
    Group* deepest = top.get();
    for (int i = 0; i < 200000; ++i)
    {
        auto* inner = new Group("inner");
        deepest->AddViewItemAt(inner, -1);
        // Adding gives no result to test, so the child is read back; a refused group would
        // otherwise be leaked and the descent would go on in a loose one.
        ASSERT_EQ(deepest->GetViewItemAt(0), inner);
        deepest = inner;
    }
    deepest->AddViewItemAt(new ViewItem("leaf"), -1);
    // Still no cycle, however deep: the top cannot go below its own leaf.
    deepest->AddViewItemAt(top.get(), -1);
    EXPECT_EQ(deepest->GetViewItemCount(), 1u);

    // A copy is as deep, with a copy of every node: copying by a call per level overflowed the stack.
    deepest->SetComment("deepest");
    std::unique_ptr<Group> copy(top->Clone());
    const Group* copied = copy.get();
    int depth = 0;
    // Goes down through the first items until one is not a group, which is the leaf. The loop
    // counts the groups below the top, and copied is then the deepest of them.
    while (const auto* inner = dynamic_cast<const Group*>(copied->GetViewItemAt(0)))
    {
        copied = inner;
        ++depth;
    }
    EXPECT_EQ(depth, 200000);
    EXPECT_NE(copied, deepest);
    EXPECT_STREQ(copied->GetComment(), "deepest");
    ASSERT_EQ(copied->GetViewItemCount(), 1u);
    EXPECT_STREQ(copied->GetViewItemAt(0)->GetName(), "leaf");
    // Both trees are deleted here and not at the end of the scope, so that the time limit covers
    // deletion as well. Deleting by a call per level could overflow the stack.
    copy.reset();
    top.reset();
    // A walk to the top at each level would take minutes here.
    EXPECT_LT(Testing::ProcessorClock::now() - start, std::chrono::seconds(20));
}

TEST(Group, DeletingAnItemTakesItOutOfItsGroup)
{
    Group group("g");
    auto* doomed = new ViewItem("doomed");
    group.AddViewItemAt(new ViewItem("a"), -1);
    group.AddViewItemAt(doomed, -1);
    group.AddViewItemAt(new ViewItem("b"), -1);
    // The item must leave its group when it is deleted, or the group would keep a dangling pointer
    // and delete it a second time.
    delete doomed;
    EXPECT_EQ(NamesIn(group), "a b");
}

TEST(View, CloneCopiesTheWholeTree)
{
    Template point("geo.Point", 1);
    // The properties and the template are locals declared before the view, so they outlive the
    // entries that link to them.
    AttributeProperty x("x", 1);
    AttributeProperty y("y", 1);
    View view("main", &point);
    view.SetLabel("en", "Main");
    auto* group = new Group("position");
    group->SetComment("where it is");
    group->AddViewItemAt(new ViewProperty("x", &x), -1);
    group->AddViewItemAt(new ViewProperty("y", &y), -1);
    view.AddViewItemAt(group, -1);

    const std::unique_ptr<View> clone(view.Clone());
    EXPECT_STREQ(clone->GetName(), "main");
    EXPECT_STREQ(clone->GetLabel("en"), "Main");
    // The template is the same object in both views: cloning copies the nodes but not what they
    // link to.
    EXPECT_EQ(clone->GetTemplate(), &point);
    ASSERT_EQ(clone->GetViewItemCount(), 1u);
    auto* clonedGroup = dynamic_cast<Group*>(clone->GetViewItemAt(0));
    ASSERT_NE(clonedGroup, nullptr);
    EXPECT_NE(clonedGroup, group);
    EXPECT_STREQ(clonedGroup->GetComment(), "where it is");
    EXPECT_EQ(NamesIn(*clonedGroup), "x y");
    const Property* properties[] = {&x, &y};
    for (std::size_t i = 0; i < 2; ++i)
    {
        auto* entry = dynamic_cast<ViewProperty*>(clonedGroup->GetViewItemAt(i));
        ASSERT_NE(entry, nullptr);
        // Each entry is a new object but shows the same property as its source.
        EXPECT_NE(entry, group->GetViewItemAt(i));
        EXPECT_EQ(entry->GetProperty(), properties[i]);
    }

    // The clone's nodes are its own: deleting one leaves the source as it was.
    delete clonedGroup->GetViewItemAt(0);
    EXPECT_EQ(NamesIn(*clonedGroup), "y");
    EXPECT_EQ(NamesIn(*group), "x y");
}

TEST(View, TemplateAndPropertyAreLinkedNotOwned)
{
    // Created on the heap so that each can be deleted while the view still exists. Only y belongs
    // to the template; x stands alone.
    auto* point = new Template("Point", 1);
    auto* x = new AttributeProperty("x", 1);
    auto* y = new AttributeProperty("y", 1);
    ASSERT_TRUE(point->AddProperty(y, -1));
    View view("main", point);
    view.AddViewItemAt(new ViewProperty("x", x), -1);
    view.AddViewItemAt(new ViewProperty("y", y), -1);

    delete x;
    // Deleting a property clears the entry's link, so the entry stays in the view with nothing to
    // show.
    EXPECT_EQ(static_cast<ViewProperty*>(view.GetViewItemAt(0))->GetProperty(), nullptr);
    // The template lets its property go, but the entry still shows it.
    delete point;
    EXPECT_EQ(view.GetTemplate(), nullptr);
    // y outlives its template because the entry still holds it, whereas the view's own link to the
    // template did not keep that alive.
    ASSERT_EQ(static_cast<ViewProperty*>(view.GetViewItemAt(1))->GetProperty(), y);
    EXPECT_STREQ(y->GetName(), "y");
}

TEST(View, AssignmentTakesTheTemplateAndAnEntryKeepsItsProperty)
{
    Template a("A", 1);
    Template b("B", 1);
    View source("source", &a);
    View target("target", &b);
    // For a view, assignment replaces the template link together with the name. For an entry,
    // tested below, it takes the name but leaves the property alone.
    target = source;
    EXPECT_STREQ(target.GetName(), "source");
    EXPECT_EQ(target.GetTemplate(), &a);

    AttributeProperty p("p", 1);
    AttributeProperty q("q", 1);
    ViewProperty shown("shown", &p);
    ViewProperty other("other", &q);
    other = shown;
    EXPECT_STREQ(other.GetName(), "shown");
    EXPECT_EQ(other.GetProperty(), &q);
}

TEST(ViewItem, CopyIsUnlockedAndAssignmentKeepsWhatIsNotANamePart)
{
    ViewItem locked("locked");
    // Set to a state other than unlocked, so that a copy which took it over would be noticed.
    locked.SetLockState(static_cast<LockState>(3));
    EXPECT_EQ(ViewItem(locked).GetLockState(), kUnlocked);
    const std::unique_ptr<ViewItem> clone(locked.Clone());
    EXPECT_EQ(clone->GetLockState(), kUnlocked);

    ViewItem target("target");
    // The lock is not assigned: the target was unlocked before and stays so. The receiver below
    // keeps its state 1 for the same reason.
    target = locked;
    EXPECT_STREQ(target.GetName(), "locked");
    EXPECT_EQ(target.GetLockState(), kUnlocked);

    Group source("source");
    source.AddViewItemAt(new ViewItem("s"), -1);
    Group receiver("receiver");
    receiver.AddViewItemAt(new ViewItem("r"), -1);
    receiver.SetLockState(static_cast<LockState>(1));
    // Only the name comes across. The receiver keeps its own item r, and s stays with its owner,
    // the source.
    receiver = source;
    EXPECT_STREQ(receiver.GetName(), "source");
    EXPECT_EQ(NamesIn(receiver), "r");
    EXPECT_EQ(receiver.GetLockState(), 1);
}

/// Records which function a visit reached.
struct RecordingVisitor : IViewVisitor
{
    // Writes its step and answers false, which differs from the true that the plain visitor gives,
    // so the test can tell that this override was reached.
    bool VisitViewItem(ViewItem*) override
    {
        reached += "item ";
        return false;
    }
    std::string reached;
};

// Adds a group operation to the item operation it inherits, so each node goes to the closer of the
// two.
struct GroupVisitor : RecordingVisitor
{
    bool VisitGroup(Group*) override
    {
        reached += "group ";
        return true;
    }
};

TEST(IViewVisitor, DefaultsPassEachKindToAMoreGeneralOne)
{
    ViewItem item("i");
    // An entry without a property and a view without a template are accepted.
    ViewProperty property("p", nullptr);
    Group group("g");
    View view("v", nullptr);
    // The order is item, entry, group, view, and the texts expected below have one word for each
    // in that order.
    ViewItem* const nodes[] = {&item, &property, &group, &view};

    IViewVisitor plain;
    for (ViewItem* node : nodes)
        EXPECT_TRUE(node->Visit(&plain)) << node->GetName();

    RecordingVisitor items;
    for (ViewItem* node : nodes)
        EXPECT_FALSE(node->Visit(&items)) << node->GetName();
    EXPECT_EQ(items.reached, "item item item item ");

    GroupVisitor groups;
    for (ViewItem* node : nodes)
        node->Visit(&groups);
    // The entry falls back to the item operation, and the view falls back to the group operation
    // before it would reach the item one.
    EXPECT_EQ(groups.reached, "item item group group ");

    // A null visitor gives false for each kind of node.
    for (ViewItem* node : nodes)
        EXPECT_FALSE(node->Visit(nullptr));
}

} // namespace
} // namespace QuorAssets2009
