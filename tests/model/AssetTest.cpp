/*
 * Checks that a named value has one owner at a time and that a manager of such assets finds,
 * lists, loads and gives up the right object. Tests mostly create assets with a bare new and pass
 * them on: once an add returns true the receiver deletes them, while a refused or removed asset
 * stays the test's own. Assets on the stack are therefore offered only where a refusal is
 * expected. The helpers make and read integer values and turn library strings into standard ones
 * for comparison. A manager subclass replaces file reading by a table in memory, so the tests of
 * missing names can count loads without parsing anything.
 */
#include "support/FileTree.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/packages/Package.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ScalarValues.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

// The caller owns the result; in these tests it goes into an asset, which deletes it along with
// itself.
IValue* NewNumber(int number)
{
    auto* value = new NumericValue<int>(nullptr);
    value->SetValue(number);
    return value;
}

// Gives -1 for null as well as for a value of another kind, since dynamic_cast of null is null; a
// missing value thus fails a comparison instead of crashing the test.
int NumberOf(const IValue* value)
{
    const auto* number = dynamic_cast<const INumericValue<int>*>(value);
    return number ? number->GetValue() : -1;
}

std::string TextOf(const PropertyPath& path)
{
    return path.GetPath().Data();
}

// GetAssets appends to the list it is given, so the fresh one here makes the result exactly the
// manager's names, in the manager's order.
std::vector<std::string> NamesOf(const AssetManager& manager)
{
    Vector<String> names;
    manager.GetAssets(names);
    return {names.begin(), names.end()};
}

/// Stands in for the asset reader: each load is recorded by the file's base name, and adds the assets
/// that the test has put in that file.
class RecordingAssetManager : public AssetManager
{
public:
    RecordingAssetManager() : AssetManager(nullptr) {}

    bool LoadFile(const char* fileName) override
    {
        // The folder and the extension are dropped: "a/b/lamps.asset" becomes "lamps", so files of
        // one base name in different folders share an entry.
        const std::string file = std::filesystem::path(fileName).stem().string();
        mLoads.push_back(file);
        // A file with no entry gets an empty one from operator[], so loading it is recorded but
        // adds nothing.
        for (const auto& [name, number] : mContents[file])
        {
            // Ownership passes only when the manager accepts the asset. On a second load of the
            // same file its names are held already, the add is refused, and the unique_ptr frees
            // the duplicate.
            auto asset = std::make_unique<Asset>(name.c_str(), NewNumber(number));
            if (AddAsset(asset.get()))
                static_cast<void>(asset.release());
        }
        return true;
    }

    std::map<std::string, std::map<std::string, int>> mContents; ///< file base name to assets
    // In order of loading, with repeats kept; tests clear it to count from a given point.
    std::vector<std::string> mLoads;
};

TEST(AssetTest, OwnsItsValueAndCopiesIt)
{
    IValue* value = NewNumber(7);
    Asset asset("lights.red", value);
    EXPECT_STREQ(asset.GetName(), "lights.red");
    EXPECT_EQ(asset.GetValue(), value);
    EXPECT_EQ(asset.GetPackage(), nullptr);

    // The copy is deep: an equal number in another object. With a shared value, both assets would
    // delete it.
    const std::unique_ptr<IAsset> clone(asset.Clone());
    EXPECT_STREQ(clone->GetName(), "lights.red");
    EXPECT_NE(clone->GetValue(), value);
    EXPECT_EQ(NumberOf(clone->GetValue()), 7);

    Asset assigned("other");
    assigned = asset;
    EXPECT_STREQ(assigned.GetName(), "lights.red");
    EXPECT_NE(assigned.GetValue(), value);
    EXPECT_EQ(NumberOf(assigned.GetValue()), 7);
    // Assignment to itself, through a reference. Freeing the old value before cloning the source's
    // would read freed memory here.
    const Asset& same = assigned;
    assigned = same;
    EXPECT_EQ(NumberOf(assigned.GetValue()), 7);

    // An asset may have no value, and its clone then has none either.
    const Asset empty("none");
    EXPECT_EQ(std::unique_ptr<IAsset>(empty.Clone())->GetValue(), nullptr);
}

TEST(AssetTest, SetValueHandsTheOldValueBack)
{
    Asset asset("a.b", NewNumber(1));
    // SetValue does not delete the value it replaces, so the test takes charge of it here;
    // otherwise it would leak.
    const std::unique_ptr<IValue> old(asset.GetValue());
    IValue* replacement = NewNumber(2);
    asset.SetValue(replacement);
    EXPECT_EQ(asset.GetValue(), replacement);
    // Setting the value already held must not free it: the read below would then touch freed
    // memory.
    asset.SetValue(replacement);
    EXPECT_EQ(NumberOf(asset.GetValue()), 2);
}

TEST(AssetTest, ResolvesInsideItsValue)
{
    // The empty path stands for the asset's value itself, which is null for an asset without one.
    // Any further element is passed to the value, and a text has no member "x".
    Asset empty("a.none");
    EXPECT_EQ(empty.Resolve(PropertyPath()), nullptr);

    auto* text = new StringValue(nullptr);
    const Asset asset("a.text", text);
    EXPECT_EQ(asset.Resolve(PropertyPath()), text);
    EXPECT_EQ(asset.Resolve(PropertyPath("x")), nullptr);
}

TEST(AssetTest, NameRulesAndOrder)
{
    Asset asset("a.b");
    const IAsset& side = asset;
    EXPECT_TRUE(side < "a.c");
    EXPECT_TRUE(side > "a.a");
    // The constructor took a dotted name, but SetName refuses one and leaves the old name in
    // place; the undotted "d" is accepted.
    EXPECT_FALSE(asset.SetName("c.d"));
    EXPECT_STREQ(asset.GetName(), "a.b");
    EXPECT_TRUE(asset.SetName("d"));
    EXPECT_STREQ(side.GetName(), "d");
}

TEST(AssetTest, VisitsAsAnAsset)
{
    struct Visitor : IValueIterator
    {
        bool VisitAsset(IAsset* asset) override
        {
            mVisited = asset;
            // False shows that Visit passes on the visitor's answer rather than a fixed true.
            return false;
        }
        IAsset* mVisited = nullptr;
    } visitor;
    Asset asset("a.b");
    EXPECT_FALSE(asset.Visit(&visitor));
    EXPECT_EQ(visitor.mVisited, static_cast<IAsset*>(&asset));
    EXPECT_FALSE(asset.Visit(nullptr));
}

TEST(AssetTest, PackageCopyHoldsClonesOfItsAssets)
{
    Package package("a");
    // The package owns the asset from here on. The pointer stays usable for the comparisons below
    // because the package outlives them.
    auto* asset = new Asset("a.x", NewNumber(4));
    ASSERT_TRUE(package.AddPackageItem(asset, nullptr));

    const Package copy(package);
    ASSERT_EQ(copy.GetPackageItemCount(), 1u);
    // Items come back as a more general type, hence the cast. Both the asset and its value must be
    // new objects, or the two packages would delete the same ones.
    const auto* cloned = dynamic_cast<const Asset*>(copy.GetPackageItemAt(0));
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, asset);
    EXPECT_EQ(NumberOf(cloned->GetValue()), 4);
    EXPECT_NE(cloned->GetValue(), asset->GetValue());
}

TEST(AssetManagerTest, KeepsOneAssetPerNameInByteOrder)
{
    AssetManager manager(nullptr);
    auto* first = new Asset("b.x");
    ASSERT_TRUE(manager.AddAsset(first));
    // The first byte, 0xC3, is 195 and sorts after every ASCII letter when bytes compare as
    // unsigned. Read as a signed char it would be -61 and put this name first.
    ASSERT_TRUE(manager.AddAsset(new Asset("\xC3\xA9t\xC3\xA9")));
    ASSERT_TRUE(manager.AddAsset(new Asset("a.y")));
    // On the stack, so a manager that kept it despite the refusal would later delete memory that
    // did not come from new.
    Asset second("b.x");
    EXPECT_FALSE(manager.AddAsset(&second));
    EXPECT_FALSE(manager.AddAsset(nullptr));

    EXPECT_EQ(manager.GetAsset("b.x"), first);
    EXPECT_EQ(NamesOf(manager), (std::vector<std::string>{"a.y", "b.x", "\xC3\xA9t\xC3\xA9"}));

    // The list is appended to, not replaced: the one name already there plus three assets make
    // four.
    Vector<String> names;
    names.Add("kept");
    manager.GetAssets(names);
    EXPECT_EQ(names.GetCount(), 4u);
    EXPECT_STREQ(names[0], "kept");
}

TEST(AssetManagerTest, RemovedAssetIsTheCallers)
{
    auto manager = std::make_unique<AssetManager>(nullptr);
    auto* asset = new Asset("a.b", NewNumber(3));
    ASSERT_TRUE(manager->AddAsset(asset));
    ASSERT_TRUE(manager->RemoveAsset(asset));
    EXPECT_FALSE(manager->RemoveAsset(asset));
    // The manager goes first. Had it kept the removed asset, it would delete it here and the next
    // line would free it again.
    manager.reset();
    delete asset;
}

TEST(AssetManagerTest, RemovesOnlyTheAssetItIsGiven)
{
    AssetManager manager(nullptr);
    auto* renamed = new Asset("a.b");
    auto* other = new Asset("c");
    ASSERT_TRUE(manager.AddAsset(renamed));
    ASSERT_TRUE(manager.AddAsset(other));
    // Removal goes by the object, not by its name: this one shares a name with a registered asset
    // but was never added.
    Asset stranger("c");
    EXPECT_FALSE(manager.RemoveAsset(&stranger)) << "another asset of a registered name";

    // Now two held assets are called "c". A removal that looked the asset up by its present name
    // could take out the wrong one, or leave an entry behind under "a.b".
    ASSERT_TRUE(renamed->SetName("c"));
    ASSERT_TRUE(manager.RemoveAsset(renamed));
    delete renamed;
    EXPECT_EQ(manager.GetAsset("c"), other);
    EXPECT_EQ(NamesOf(manager), std::vector<std::string>{"c"});
}

// Enough assets that the index grows several times and names share runs of places; removing every
// third one in a scattered order must leave each of the others findable, and the removed ones gone.
TEST(AssetManagerTest, FindsEveryAssetLeftAfterManyComeAndGo)
{
    AssetManager manager(nullptr);
    constexpr int kCount = 3000;
    const auto nameOf = [](int index) { return std::string("a").append(std::to_string(index)); };
    std::vector<Asset*> assets;
    for (int index = 0; index < kCount; ++index)
    {
        assets.push_back(new Asset(nameOf(index).c_str(), NewNumber(index)));
        ASSERT_TRUE(manager.AddAsset(assets.back()));
    }
    // 7 and 3000 share no factor, so step * 7 % 3000 reaches every index once, in jumps: 0, 7, 14
    // and so on. Of these the multiples of 3 are removed, 1000 in all.
    for (int step = 0; step < kCount; ++step)
        if (const int index = step * 7 % kCount; index % 3 == 0)
        {
            ASSERT_TRUE(manager.RemoveAsset(assets[index]));
            delete assets[index];
            // Null is also what a lookup of a removed name must give, so one comparison below
            // serves both the kept and the removed assets.
            assets[index] = nullptr;
        }
    for (int index = 0; index < kCount; ++index)
    {
        const std::string name = nameOf(index);
        EXPECT_EQ(manager.GetAsset(name.c_str()), assets[index]) << name;
    }
    EXPECT_EQ(NamesOf(manager).size(), std::size_t(kCount - kCount / 3));
    // A name whose asset was removed is free to be taken again.
    ASSERT_TRUE(manager.AddAsset(new Asset("a0", NewNumber(-1))));
    EXPECT_EQ(NumberOf(manager.GetAsset("a0")->GetValue()), -1);
}

TEST(AssetManagerTest, AnAssetHasOneOwner)
{
    AssetManager manager(nullptr);
    AssetManager another(nullptr);
    Package package("a");
    auto* held = new Asset("a.held");
    auto* packaged = new Asset("a.packaged");
    ASSERT_TRUE(manager.AddAsset(held));
    ASSERT_TRUE(package.AddPackageItem(packaged, nullptr));

    // What one manager holds is refused by another manager and by a package, and what a package
    // holds is refused by a manager, even though none of them has that name yet.
    EXPECT_FALSE(another.AddAsset(held));
    EXPECT_FALSE(package.AddPackageItem(held, nullptr));
    EXPECT_FALSE(manager.AddAsset(packaged));

    // A held asset may be deleted directly: it withdraws from its manager, which would otherwise
    // keep a dangling pointer and delete it again at the end of the test.
    delete held;
    EXPECT_EQ(manager.GetAsset("a.held"), nullptr) << "a deleted asset leaves its manager";
    EXPECT_TRUE(NamesOf(manager).empty());
}

TEST(AssetManagerTest, MissLoadsThePackageOfTheName)
{
    const Testing::FileTree folder;
    // The package part "a.b" of "a.b.red" leads to the folder a/b, where lamps.asset is the one
    // asset file. The text file beside it and the asset file one folder up must not appear among
    // the loads.
    folder.Write("a/b/lamps.asset");
    folder.Write("a/b/notes.txt");
    folder.Write("a/other.asset");
    folder.Write("top.asset");
    RecordingAssetManager manager;
    manager.mContents["lamps"] = {{"a.b.red", 1}};
    ASSERT_TRUE(manager.AddSearchPath((folder.Path() + "/").c_str()));

    IAsset* red = manager.GetAsset("a.b.red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(NumberOf(red->GetValue()), 1);
    EXPECT_EQ(manager.mLoads, std::vector<std::string>{"lamps"});
    EXPECT_EQ(manager.GetAsset("a.b.red"), red);
    EXPECT_EQ(manager.mLoads.size(), 1u) << "a hit reads nothing";

    manager.mLoads.clear();
    // Misses are not remembered: each of the two calls reads the folder anew, and each time the
    // file's "a.b.red" is refused as held already.
    EXPECT_EQ(manager.GetAsset("a.b.blue"), nullptr);
    EXPECT_EQ(manager.GetAsset("a.b.blue"), nullptr);
    EXPECT_EQ(manager.mLoads, (std::vector<std::string>{"lamps", "lamps"})) << "every miss reads again";

    manager.mLoads.clear();
    EXPECT_EQ(manager.GetAsset("loose"), nullptr);
    EXPECT_EQ(manager.mLoads, std::vector<std::string>{"top"}) << "no package: the search path itself";
}

TEST(AssetManagerTest, TopMostAssetPathIsTheShortestNamingPrefix)
{
    RecordingAssetManager manager;
    // "a" names no asset, "a.b" and "a.b.c" both do, and the shorter wins. A path in which no
    // prefix names an asset comes back whole.
    ASSERT_TRUE(manager.AddAsset(new Asset("a.b", NewNumber(5))));
    ASSERT_TRUE(manager.AddAsset(new Asset("a.b.c", NewNumber(6))));

    EXPECT_EQ(TextOf(manager.GetTopMostAssetPath(PropertyPath("a.b.c.d"))), "a.b");
    EXPECT_EQ(TextOf(manager.GetTopMostAssetPath(PropertyPath("x.y[2].z"))), "x.y[2].z");
    EXPECT_EQ(manager.GetTopMostAssetPath(PropertyPath()).GetElementCount(), 0u);
}

TEST(AssetManagerTest, ResolvesValuesInsideAssets)
{
    AssetManager manager(nullptr);
    // The asset will own it; the pointer is kept to check that resolving gives this very object
    // and not a copy.
    IValue* number = NewNumber(5);
    ASSERT_TRUE(manager.AddAsset(new Asset("a.b", number)));
    ASSERT_TRUE(manager.AddAsset(new Asset("a.empty")));

    EXPECT_EQ(manager.ResolveValue(PropertyPath("a.b")), number);
    EXPECT_EQ(manager.ResolveValue(PropertyPath("a.empty")), nullptr);
    // The asset "a.b" is found and the rest, "c", is passed to its number, which has no members.
    EXPECT_EQ(manager.ResolveValue(PropertyPath("a.b.c")), nullptr) << "the number refuses the path";
    EXPECT_EQ(manager.ResolveValue(PropertyPath("q.r")), nullptr);
    EXPECT_EQ(manager.ResolveValue(PropertyPath()), nullptr);
}

TEST(AssetManagerTest, AReferenceSeesEveryChangeToTheAssetsHeldAndToItsPath)
{
    // Declared before the values made from its type, so that it is destroyed after them.
    TemplateManager registry;
    auto* pointer = new ReferenceType("INT32*", registry.GetType("INT32"));
    ASSERT_TRUE(registry.AddType(pointer));
    AssetManager& assets = *registry.GetAssetManager();
    const std::unique_ptr<IValue> value(pointer->NewValue());
    auto& reference = dynamic_cast<IReferenceValue&>(*value);

    auto* first = new Asset("p.a", NewNumber(1));
    ASSERT_TRUE(assets.AddAsset(first));
    reference.SetName("p.a");
    EXPECT_EQ(NumberOf(reference.GetValue()), 1);
    // A second read with nothing changed must agree with the first; the steps below then change
    // the assets or the path and expect the answer to follow.
    EXPECT_EQ(NumberOf(reference.GetValue()), 1) << "once more";
    // Taken while the path still leads to an asset, so the copy too must notice the removal that
    // follows.
    const std::unique_ptr<IValue> copy(value->Clone());

    ASSERT_TRUE(assets.RemoveAsset(first));
    // Keeps the removed asset alive to the end of the test, so the null below comes from its
    // removal and not from its deletion.
    const std::unique_ptr<IAsset> removed(first);
    EXPECT_EQ(reference.GetValue(), nullptr) << "removed";
    EXPECT_EQ(dynamic_cast<IReferenceValue&>(*copy).GetValue(), nullptr) << "removed, seen by a copy";
    ASSERT_TRUE(assets.AddAsset(new Asset("p.a", NewNumber(2))));
    EXPECT_EQ(NumberOf(reference.GetValue()), 2) << "another under the name";

    auto* doomed = new Asset("p.b", NewNumber(3));
    ASSERT_TRUE(assets.AddAsset(doomed));
    reference.SetName("p.b");
    EXPECT_EQ(NumberOf(reference.GetValue()), 3) << "a new path";
    delete doomed;
    EXPECT_EQ(reference.GetValue(), nullptr) << "deleted";

    ASSERT_TRUE(assets.AddAsset(new Asset("q.r.s", NewNumber(4))));
    reference.SetName("q.r.s");
    EXPECT_EQ(NumberOf(reference.GetValue()), 4);
    // Adding an asset can also take an answer away: the shortest prefix that names an asset is
    // used, so "q.r.s" now leads to "q.r" with "s" left over.
    ASSERT_TRUE(assets.AddAsset(new Asset("q.r", NewNumber(5))));
    EXPECT_EQ(reference.GetValue(), nullptr)
        << "a shorter part names an asset now, whose number refuses \"s\"";
}

TEST(AssetManagerTest, ForwardsSearchPaths)
{
    const Testing::FileTree folder;
    AssetManager manager(nullptr);
    // The same path is accepted once, and removing it takes the same text. An index past the last
    // path gives null.
    ASSERT_TRUE(manager.AddSearchPath((folder.Path() + "/").c_str()));
    EXPECT_FALSE(manager.AddSearchPath((folder.Path() + "/").c_str()));
    ASSERT_NE(manager.GetSearchPathAt(0), nullptr);
    EXPECT_EQ(manager.GetSearchPathAt(1), nullptr);
    EXPECT_TRUE(manager.RemoveSearchPath((folder.Path() + "/").c_str()));
    EXPECT_EQ(manager.GetSearchPathAt(0), nullptr);
}

TEST(AssetManagerTest, ErrorManagerOwnership)
{
    AssetManager manager(nullptr);
    EXPECT_EQ(manager.GetErrorManager(), nullptr);
    // There is no error manager until a failing load needs one; the manager then creates it and
    // owns it.
    EXPECT_FALSE(manager.LoadFile("missing.asset"));
    ErrorManager* created = manager.GetErrorManager();
    ASSERT_NE(created, nullptr);
    // Handing back the pointer it holds must not delete it, as replacing an owned one by another
    // does.
    manager.SetErrorManager(created);
    EXPECT_EQ(manager.GetErrorManager(), created) << "setting the one held changes nothing";
    EXPECT_FALSE(manager.LoadFile("missing.asset"));
    EXPECT_EQ(manager.GetErrorManager(), created) << "later loads keep it";

    ErrorManager client;
    client.SetVerbose(false);
    {
        // One set from outside is borrowed: loads use it instead of creating another, and the
        // destructor at the end of this block leaves it alone.
        AssetManager borrowing(nullptr);
        borrowing.SetErrorManager(&client);
        EXPECT_FALSE(borrowing.LoadFile("missing.asset"));
        EXPECT_EQ(borrowing.GetErrorManager(), &client);
    }
    manager.SetErrorManager(&client); // deletes the created one
    EXPECT_EQ(manager.GetErrorManager(), &client);
    // Lets go of the borrowed one without deleting it, as the call on it below shows. It is
    // destroyed before the manager, being declared later, and by then the manager no longer points
    // to it.
    manager.SetErrorManager(nullptr);
    EXPECT_EQ(manager.GetErrorManager(), nullptr);
    client.OnError(kError, "", -1, "still alive");
}

} // namespace
} // namespace QuorAssets2009
