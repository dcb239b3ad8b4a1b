/*
 * Checks who owns what among packages, files and the items they list. A package owns its items: it
 * keeps each one once, sorted by address, clones them when it is copied, and refuses an item that
 * it or another package would then delete a second time. A file lists items in the order given and
 * leaves them to their owners. The two derived classes open up the protected setter of the link to
 * a package, so that the tests can set that link by itself and see how copying, assignment and
 * deletion treat it.
 */
#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/packages/File.h>
#include <QuorAssets/model/packages/Package.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// Reaches the protected package links.
class LinkedPackage : public Package
{
public:
    using Package::Package;
    using Package::SetPackage;
};

// Opens the same setter for a file, which keeps its link to a package apart from the items it
// lists.
class LinkedFile : public File
{
public:
    using File::File;
    using File::SetPackage;
};

// Reads the items by index and leaves them unsorted, so that comparing the result with a sorted
// list checks the package's own order.
std::vector<const PackageItem*> ItemsOf(const Package& package)
{
    std::vector<const PackageItem*> items;
    for (std::size_t index = 0; index < package.GetPackageItemCount(); ++index)
        items.push_back(package.GetPackageItemAt(index));
    return items;
}

TEST(PackageTest, HoldsEachItemOnceInAddressOrder)
{
    Package package("a");
    auto* first = new Package("a.x");
    auto* second = new Package("a.y");
    // Starts at a value that no position in this package can have, so the 0 below shows that the
    // call wrote it.
    std::size_t index = 99;
    ASSERT_TRUE(package.AddPackageItem(second, &index));
    EXPECT_EQ(index, 0u);
    ASSERT_TRUE(package.AddPackageItem(first, &index));

    // A refused duplicate still reports where the item already is. Without that, `index` would
    // keep the position of `first`, and the next line would find the wrong item.
    EXPECT_FALSE(package.AddPackageItem(second, &index));
    EXPECT_EQ(package.GetPackageItemAt(index), second);
    std::vector<const PackageItem*> expected{first, second};
    // Which of the two allocations has the lower address is not fixed, so the expected order is
    // worked out here.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ItemsOf(package), expected);
    EXPECT_THROW(package.GetPackageItemAt(2), IndexOutOfRangeException);
}

TEST(PackageTest, ResolvesItemsByPositionOnly)
{
    Package package("a");
    auto* inner = new Package("a.b");
    auto* deepest = new Package("a.b.c");
    ASSERT_TRUE(package.AddPackageItem(inner, nullptr));
    ASSERT_TRUE(inner->AddPackageItem(deepest, nullptr));
    const Package& constant = package;

    EXPECT_EQ(package.Resolve(PropertyPath()), &package);
    EXPECT_EQ(package.Resolve(PropertyPath("[0]")), inner);
    EXPECT_EQ(constant.Resolve(PropertyPath("[0][0]")), deepest);
    // The name of an item leads nowhere, although `a.b` is at position 0.
    EXPECT_EQ(package.Resolve(PropertyPath("b")), nullptr);
    EXPECT_EQ(package.Resolve(PropertyPath("[1]")), nullptr);
    // The first step reaches `a.b`, which holds one item, so the second step fails and with it the
    // whole path.
    EXPECT_EQ(package.Resolve(PropertyPath("[0][5]")), nullptr);
}

TEST(PackageTest, RemovedItemOutlivesThePackage)
{
    auto package = std::make_unique<Package>("a");
    auto* item = new Package("a.b");
    ASSERT_TRUE(package->AddPackageItem(item, nullptr));
    ASSERT_TRUE(package->RemovePackageItem(item));
    EXPECT_FALSE(package->RemovePackageItem(item));
    package.reset();

    // Removal gives the item back to the caller, who has to delete it from here on.
    const std::unique_ptr<Package> survivor(item);
    EXPECT_STREQ(survivor->GetName(), "a.b");
}

TEST(PackageTest, RefusesItemsThatWouldBeDeletedTwice)
{
    Package root("a");
    auto* child = new Package("a.b");
    ASSERT_TRUE(root.AddPackageItem(child, nullptr));

    Package other("c");
    EXPECT_FALSE(other.AddPackageItem(child, nullptr)) << "owned by another package";
    // `root` lives on the stack, so any package that took it would end up deleting an object that
    // was never allocated.
    EXPECT_FALSE(root.AddPackageItem(&root, nullptr)) << "the package itself";
    EXPECT_FALSE(child->AddPackageItem(&root, nullptr)) << "a package that holds it";
    EXPECT_EQ(child->GetPackageItemCount(), 0u);

    ASSERT_TRUE(root.RemovePackageItem(child));
    // The refusal above came from the owner that the item had, not from the item itself. From here
    // `other` deletes it.
    EXPECT_TRUE(other.AddPackageItem(child, nullptr)) << "free again once removed";
}

TEST(PackageTest, ItemDeletedByHandLeavesItsPackage)
{
    Package package("a");
    auto* item = new Package("a.b");
    ASSERT_TRUE(package.AddPackageItem(item, nullptr));
    // The item takes itself off the list as it goes; otherwise the package would delete it again
    // at the end of the test.
    delete item;
    EXPECT_EQ(package.GetPackageItemCount(), 0u);
}

TEST(PackageTest, CopiesOwnClonesOfTheItems)
{
    LinkedPackage parent("p");
    LinkedPackage original("a");
    // Gives the original a link that its copy has to drop.
    original.SetPackage(&parent);
    original.SetComment("kept");
    auto* item = new Package("a.b");
    ASSERT_TRUE(item->AddPackageItem(new Package("a.b.c"), nullptr));
    ASSERT_TRUE(original.AddPackageItem(item, nullptr));

    const Package copy(original);
    EXPECT_EQ(copy.GetPackage(), nullptr);
    EXPECT_STREQ(copy.GetComment(), "kept");
    ASSERT_EQ(copy.GetPackageItemCount(), 1u);
    // The list hands out the base type, so the cast also shows that the clone is still a package.
    const auto* cloned = dynamic_cast<const Package*>(copy.GetPackageItemAt(0));
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, item);
    EXPECT_STREQ(cloned->GetName(), "a.b");
    // The cloning goes all the way down: `a.b.c` comes along inside the cloned `a.b`.
    EXPECT_EQ(cloned->GetPackageItemCount(), 1u);

    const std::unique_ptr<Package> clone(original.Clone());
    EXPECT_EQ(clone->GetPackageItemCount(), 1u);
    EXPECT_NE(clone->GetPackageItemAt(0), item);
}

TEST(PackageTest, AssignmentKeepsTheReceiversItems)
{
    LinkedPackage parent("p");
    LinkedPackage source("a");
    source.SetPackage(&parent);
    ASSERT_TRUE(source.AddPackageItem(new Package("a.x"), nullptr));
    Package target("b");
    auto* own = new Package("b.y");
    ASSERT_TRUE(target.AddPackageItem(own, nullptr));

    // Assignment differs from copying: it takes over the name and the link to the parent, but
    // neither clones the source's items nor drops the target's own.
    target = source;
    EXPECT_STREQ(target.GetName(), "a");
    EXPECT_EQ(target.GetPackage(), &parent);
    ASSERT_EQ(target.GetPackageItemCount(), 1u);
    EXPECT_EQ(target.GetPackageItemAt(0), own);
}

TEST(PackageTest, PackageLinkReadsNullOnceThePackageIsGone)
{
    auto parent = std::make_unique<Package>("p");
    LinkedPackage item("a");
    LinkedFile file("a", "asset");
    EXPECT_EQ(item.GetPackage(), nullptr);
    EXPECT_EQ(file.GetPackage(), nullptr);

    item.SetPackage(parent.get());
    file.SetPackage(parent.get());
    EXPECT_EQ(item.GetPackage(), parent.get());
    EXPECT_EQ(file.GetPackage(), parent.get());
    // Nobody resets the two links by hand; they have to notice the deletion themselves.
    parent.reset();
    EXPECT_EQ(item.GetPackage(), nullptr);
    EXPECT_EQ(file.GetPackage(), nullptr);
}

TEST(FileTest, ListsItemsInTheOrderGivenWithoutOwningThem)
{
    // The items are on the stack, so a file that deleted what it lists would fail here.
    Package a("a");
    Package b("b");
    Package c("c");
    File file("things", "asset");
    EXPECT_STREQ(file.GetName(), "things");
    EXPECT_STREQ(file.GetExtension(), "asset");

    EXPECT_TRUE(file.AddPackageItemAt(&a, 0));
    EXPECT_TRUE(file.AddPackageItemAt(&c, 1));
    // With two items listed, an item can go in at 0, 1 or 2; position 3 would leave a gap.
    EXPECT_THROW(file.AddPackageItemAt(&b, 3), IndexOutOfRangeException);
    // Inserting at 1 moves `c` on to 2.
    EXPECT_TRUE(file.AddPackageItemAt(&b, 1));
    EXPECT_EQ(file.GetPackageItemCount(), 3u);
    EXPECT_EQ(file.GetPackageItemAt(0), &a);
    EXPECT_EQ(file.GetPackageItemAt(1), &b);
    EXPECT_EQ(file.GetPackageItemAt(2), &c);
    EXPECT_THROW(file.GetPackageItemAt(3), IndexOutOfRangeException);

    // Removal is more lenient than reading: 7 takes out `c`, the last, where `GetPackageItemAt(3)`
    // throws. Then 0 takes out `a` and leaves `b`.
    EXPECT_TRUE(file.RemovePackageItemAt(7)) << "past the end removes the last";
    EXPECT_TRUE(file.RemovePackageItemAt(0));
    ASSERT_EQ(file.GetPackageItemCount(), 1u);
    EXPECT_EQ(file.GetPackageItemAt(0), &b);
    EXPECT_TRUE(file.RemovePackageItemAt(0));
    EXPECT_FALSE(file.RemovePackageItemAt(0)) << "nothing left to remove";
}

TEST(FileTest, CopiesShareTheItemsButNotThePackage)
{
    Package parent("p");
    Package item("a");
    LinkedFile file("things", "asset");
    file.SetPackage(&parent);
    ASSERT_TRUE(file.AddPackageItemAt(&item, 0));

    const std::unique_ptr<File> clone(file.Clone());
    EXPECT_STREQ(clone->GetName(), "things");
    EXPECT_EQ(clone->GetPackage(), nullptr);
    ASSERT_EQ(clone->GetPackageItemCount(), 1u);
    // The clone lists the very same object, not a clone of it as a package's copy would.
    EXPECT_EQ(clone->GetPackageItemAt(0), &item);

    File assigned("other", "template");
    assigned = file;
    EXPECT_STREQ(assigned.GetExtension(), "asset");
    // Assignment takes the link over, while the clone above starts without one.
    EXPECT_EQ(assigned.GetPackage(), &parent);
    EXPECT_EQ(assigned.GetPackageItemCount(), 1u);
}

TEST(FileTest, DeletedItemReadsNull)
{
    auto item = std::make_unique<Package>("a");
    File file("things", "asset");
    ASSERT_TRUE(file.AddPackageItemAt(item.get(), 0));
    item.reset();
    // The entry keeps its place and reads null. Had it left the list, as it would leave a
    // package's, position 0 would be past the end and this call would throw.
    EXPECT_EQ(file.GetPackageItemAt(0), nullptr);
}

} // namespace
} // namespace QuorAssets2009
