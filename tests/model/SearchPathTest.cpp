/*
 * Checks how a search path turns the folders on disk into a tree of packages, and how a manager
 * keeps search paths and file loaders. The tree tests build real folders with a FileTree, fill a
 * root package through EnumeratePackages and compare the TreeOf text with the one expected. The
 * manager tests need no disk: they work on the addresses of objects made by the test itself.
 */
#include "support/FileTree.h"

#include <QuorAssets/foundation/IFileLoader.h>
#include <QuorAssets/model/packages/Package.h>
#include <QuorAssets/model/packages/SearchPath.h>
#include <QuorAssets/model/packages/SearchPathManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// Reaches the package tree of a search path.
class TreeSearchPath : public SearchPath
{
public:
    using SearchPath::EnumeratePackages;
    using SearchPath::SearchPath;
};

/// The tree below `package` as "name(child,child)".
std::string TreeOf(const Package& package)
{
    std::string tree = package.GetName();
    if (package.GetPackageItemCount() == 0)
        return tree;
    std::vector<std::string> children;
    for (std::size_t index = 0; index < package.GetPackageItemCount(); ++index)
        children.push_back(TreeOf(dynamic_cast<const Package&>(*package.GetPackageItemAt(index))));
    // Folders are listed in no fixed order, so the children are sorted to give one text for one
    // tree.
    std::sort(children.begin(), children.end());
    tree += '(';
    for (const std::string& child : children)
        tree += (&child == &children.front() ? "" : ",") + child;
    return tree + ')';
}

struct NoLoader : IFileLoader
{
    bool LoadFile(const char*) override { return false; }
};

TEST(SearchPathTest, BuildsOnePackagePerFolderDepthFirst)
{
    const Testing::FileTree folder;
    folder.MakeFolder("a/b/c");
    folder.MakeFolder("d");
    folder.Write("a/file.asset");
    const TreeSearchPath path((folder.Path() + "/").c_str());

    Package root("");
    // The return value is 0 even though packages were added. The names are dotted paths from the
    // root, so folder a/b/c becomes a.b.c, and the file in a adds nothing.
    EXPECT_EQ(path.EnumeratePackages("", &root), 0u);
    EXPECT_EQ(TreeOf(root), "(a(a.b(a.b.c)),d)");

    Package below("a");
    path.EnumeratePackages("a", &below);
    EXPECT_EQ(TreeOf(below), "a(a.b(a.b.c))");

    EXPECT_EQ(path.EnumeratePackages("", nullptr), 0u);
    Package nothing("");
    // A folder that does not exist leaves the package without items and raises no error.
    path.EnumeratePackages("missing", &nothing);
    EXPECT_EQ(nothing.GetPackageItemCount(), 0u);
}

#if !defined(_WIN32)
TEST(SearchPathTest, ALinkedFolderThatLeadsBackIsAPackageButIsNotWalkedAgain)
{
    // Two links back to the root would otherwise make the walk double at every level.
    const Testing::FileTree folder;
    folder.MakeFolder("a/b");
    // The links are relative to their own folder: x and y lead to the root, up leads to a. Each
    // appears as a leaf in the expected tree.
    std::filesystem::create_directory_symlink("..", folder.Path() + "/a/x");
    std::filesystem::create_directory_symlink("..", folder.Path() + "/a/y");
    std::filesystem::create_directory_symlink("..", folder.Path() + "/a/b/up");
    const TreeSearchPath path((folder.Path() + "/").c_str());

    Package root("");
    path.EnumeratePackages("", &root);
    EXPECT_EQ(TreeOf(root), "(a(a.b(a.b.up),a.x,a.y))");
}
#endif

TEST(SearchPathTest, RootWithoutSeparatorGivesNamesWithALeadingDot)
{
    const Testing::FileTree folder;
    folder.MakeFolder("a/b");
    std::string root = (folder.Path() + "/");
    // Without the trailing separator the part after the root is /a, and its separator becomes the
    // leading dot of .a.
    root.pop_back();
    const TreeSearchPath path(root.c_str());

    Package tree("");
    path.EnumeratePackages("", &tree);
    EXPECT_EQ(TreeOf(tree), "(.a(.a.b))");
}

TEST(SearchPathTest, CopiesAreIndependent)
{
    const Testing::FileTree folder;
    folder.MakeFolder("a");
    TreeSearchPath path((folder.Path() + "/").c_str());
    const std::unique_ptr<ISearchPath> clone(path.Clone());
    EXPECT_TRUE(clone->ReadPackage(nullptr));

    TreeSearchPath other("elsewhere/");
    other = path;
    // The source gets another root after the copy; other must still walk the first folder.
    path = TreeSearchPath("nowhere/");
    Package tree("");
    other.EnumeratePackages("", &tree);
    EXPECT_EQ(TreeOf(tree), "(a)");
}

TEST(SearchPathManagerTest, KeepsSearchPathsInOrderWithRepeats)
{
    SearchPath first("one/");
    SearchPath second("two/");
    SearchPathManager manager;
    EXPECT_TRUE(manager.AddSearchPath(&first));
    EXPECT_TRUE(manager.AddSearchPath(&second));
    EXPECT_TRUE(manager.AddSearchPath(&first));
    EXPECT_FALSE(manager.AddSearchPath(nullptr));
    EXPECT_EQ(manager.GetSearchPathCount(), 3u);

    // Only the earliest of the repeated entries goes: first, second, first becomes second, first.
    EXPECT_TRUE(manager.RemoveSearchPath(&first));
    ASSERT_EQ(manager.GetSearchPathCount(), 2u);
    EXPECT_EQ(manager.GetSearchPathAt(0), &second);
    EXPECT_EQ(manager.GetSearchPathAt(1), &first);
    EXPECT_EQ(manager.GetSearchPathAt(2), nullptr);

    SearchPath stranger("three/");
    EXPECT_FALSE(manager.RemoveSearchPath(&stranger));
}

TEST(SearchPathManagerTest, OneLoaderPerExtension)
{
    NoLoader first;
    NoLoader second;
    SearchPathManager manager;
    EXPECT_TRUE(manager.RegisterFileLoader("asset", &first));
    // A taken extension keeps its loader until it is unregistered; the second loader gets in only
    // after that.
    EXPECT_FALSE(manager.RegisterFileLoader("asset", &second));
    EXPECT_FALSE(manager.RegisterFileLoader("template", nullptr));
    EXPECT_TRUE(manager.RegisterFileLoader("Asset", &second)) << "letter case counts";

    EXPECT_TRUE(manager.UnregisterFileLoader("asset"));
    EXPECT_FALSE(manager.UnregisterFileLoader("asset"));
    EXPECT_TRUE(manager.RegisterFileLoader("asset", &second));
}

} // namespace
} // namespace QuorAssets2009
