/*
 * Checks how PacMan turns dotted package and item names into files below its search paths and
 * hands them to the loader registered for their extension. Most tests use a fixture that makes two
 * search paths in a file tree of its own and registers a loader that records each file it is
 * offered. A test writes files, asks the manager for a package or an item, and compares the result
 * and the recorded names. Others cover path normalisation, unreadable folders, kept folder
 * listings, names that could lead outside, and the conversion between names.
 */
#include "support/FileTree.h"

#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/foundation/PacMan.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using ::testing::ElementsAre;
using Testing::FileTree;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

/// Notes each file it is given; those named in `mFailing` fail to load.
class RecordingLoader : public IFileLoader
{
public:
    // The name is noted before the outcome is decided, so a file that fails to load still counts
    // as offered.
    bool LoadFile(const char* fileName) override
    {
        mFiles.emplace_back(fileName);
        return std::find(mFailing.begin(), mFailing.end(), fileName) == mFailing.end();
    }

    // Holds one entry per call, in call order, repeats included; tests that call the manager
    // several times clear it in between.
    std::vector<std::string> mFiles;
    // Compared with the whole name the loader receives, so entries must be spelled as on disk.
    std::vector<std::string> mFailing;
};

Vector<String> Names(std::initializer_list<const char*> names)
{
    Vector<String> list;
    for (const char* name : names)
        list.Add(name);
    return list;
}

std::vector<std::string> Texts(const Vector<String>& list)
{
    std::vector<std::string> texts;
    for (const String& text : list)
        texts.emplace_back(text.View());
    return texts;
}

/// Two search paths, P1 and P2, with a loader for "template".
class PacManTest : public ::testing::Test
{
protected:
    // P1 is added before P2, and the tests on which file is tried first rely on that order. The
    // manager is given the address of the fixture's loader, so a test can change the loader's
    // failures and read its records at any time.
    PacManTest()
    {
        mTree.MakeFolder("P1");
        mTree.MakeFolder("P2");
        mManager.AddSearchPath(mTree.Path("P1").c_str());
        mManager.AddSearchPath(mTree.Path("P2").c_str());
        mManager.RegisterFileLoader("template", &mLoader);
    }

    FileTree mTree;
    PacMan mManager;
    RecordingLoader mLoader;
};

TEST(PacManSearchPaths, AreNormalisedAndKeptOnceWithoutRegardToCase)
{
    FileTree tree;
    tree.MakeFolder("Data");
    PacMan manager;
    // Stored as "Data/": the ".." cancels the "x", which is never made, and a closing slash is
    // added. "DATA/" then counts as the same path.
    EXPECT_TRUE(manager.AddSearchPath(tree.Path("Data/x/..").c_str()));
    EXPECT_FALSE(manager.AddSearchPath(tree.Path("DATA/").c_str()));
    // Nothing here makes this folder, yet it is accepted and later removed under another spelling.
    EXPECT_TRUE(manager.AddSearchPath("/qa-nowhere/Assets"));
    EXPECT_FALSE(manager.AddSearchPath("/QA-NOWHERE/assets/"));
    ASSERT_EQ(manager.GetSearchPathCount(), 2u);
    EXPECT_EQ(std::string(manager.GetSearchPathAt(0)), tree.Path("Data/"));
    EXPECT_EQ(std::string(manager.GetSearchPathAt(1)), "/qa-nowhere/Assets/");

    EXPECT_TRUE(manager.RemoveSearchPath("/qa-nowhere/ASSETS"));
    EXPECT_FALSE(manager.RemoveSearchPath("/qa-nowhere/ASSETS"));
    ASSERT_EQ(manager.GetSearchPathCount(), 1u);
    EXPECT_EQ(std::string(manager.GetSearchPathAt(0)), tree.Path("Data/"));
}

TEST(PacManLoaders, AreChosenByTheExactExtension)
{
    PacMan manager;
    RecordingLoader first;
    RecordingLoader second;
    // The first loader for an extension stays: a second one is refused, not swapped in, and so is
    // a null one.
    EXPECT_TRUE(manager.RegisterFileLoader("template", &first));
    EXPECT_FALSE(manager.RegisterFileLoader("template", &second));
    EXPECT_FALSE(manager.RegisterFileLoader("asset", nullptr));

    // The extension is what follows the last dot, so the dot in the folder "x.y" plays no part.
    // Its case must match, unlike that of search paths and folders.
    EXPECT_TRUE(manager.LoadFile("x.y/Point.template"));
    EXPECT_FALSE(manager.LoadFile("x.y/Point.TEMPLATE"));
    EXPECT_FALSE(manager.LoadFile("x/Point.asset"));
    EXPECT_FALSE(manager.LoadFile(""));
    EXPECT_THAT(first.mFiles, ElementsAre("x.y/Point.template"));
    EXPECT_THAT(second.mFiles, IsEmpty());

    // A name without a dot past its start is its own extension.
    EXPECT_TRUE(manager.RegisterFileLoader("asset", &second));
    EXPECT_TRUE(manager.RegisterFileLoader(".hidden", &second));
    EXPECT_TRUE(manager.LoadFile(".hidden"));
    EXPECT_THAT(second.mFiles, ElementsAre(".hidden"));

    EXPECT_TRUE(manager.UnregisterFileLoader("template"));
    EXPECT_FALSE(manager.UnregisterFileLoader("template"));
    EXPECT_FALSE(manager.LoadFile("Point.template"));
}

TEST_F(PacManTest, LoadPackageLoadsTheFilesOfItsFolderBelowEachSearchPath)
{
    // Write gives back the path of the file it makes, in the form the loader is expected to
    // receive. Only two of the four files match: "b" has another extension and "c" lies in a
    // subfolder, which the package does not include.
    const std::string a = mTree.Write("P1/geo/shapes/a.template");
    mTree.Write("P1/geo/shapes/b.asset");
    mTree.Write("P1/geo/shapes/inner/c.template");
    const std::string d = mTree.Write("P2/geo/shapes/d.template");

    EXPECT_TRUE(mManager.LoadPackage("geo.shapes", "template"));
    EXPECT_THAT(mLoader.mFiles, UnorderedElementsAre(a, d));
}

TEST_F(PacManTest, LoadPackageSucceedsWhenFoundBelowSomeSearchPathAndAllLoaded)
{
    const std::string a = mTree.Write("P1/geo/a.template");
    EXPECT_TRUE(mManager.LoadPackage("geo", "template")); // not below P2
    // Folders match without regard to case; the loader gets the spelling on disk.
    EXPECT_TRUE(mManager.LoadPackage("GEO", "template"));
    EXPECT_THAT(mLoader.mFiles, ElementsAre(a, a));

    // A package missing below one search path is no failure, but missing below both of them is.
    EXPECT_FALSE(mManager.LoadPackage("nowhere", "template"));

    const std::string broken = mTree.Write("P2/geo/broken.template");
    // One failing file makes the whole call fail, yet the other file is still offered.
    mLoader.mFailing = {broken};
    mLoader.mFiles.clear();
    EXPECT_FALSE(mManager.LoadPackage("geo", "template"));
    EXPECT_THAT(mLoader.mFiles, UnorderedElementsAre(a, broken));

    // With no search path there is none below which the package could be missing, so the call
    // succeeds without loading anything. EnumerateFilesInPackage gives false in the same state.
    PacMan withoutSearchPaths;
    EXPECT_TRUE(withoutSearchPaths.LoadPackage("geo", "template"));
}

TEST_F(PacManTest, LoadPackageFailsWhereAFolderOfThePackageCannotBeRead)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string a = mTree.Write("P1/geo/a.template");
    mTree.Write("P2/geo/b.template");
    namespace fs = std::filesystem;
    const fs::path locked = mTree.Path("P2/geo");
    fs::permissions(locked, fs::perms::none);
    // Gives the permissions back however the test ends. As a local it is destroyed before the
    // fixture's members, so the folder is open again by the time the file tree goes.
    struct Unlock
    {
        ~Unlock() { fs::permissions(mFolder, fs::perms::owner_all); }
        fs::path mFolder;
    } unlock{locked};

    // The unreadable folder below P2 makes the call fail, but the file below P1 has been loaded
    // all the same.
    EXPECT_FALSE(mManager.LoadPackage("geo", "template"));
    EXPECT_THAT(mLoader.mFiles, ElementsAre(a));
    Vector<String> listed;
    EXPECT_FALSE(ReadFolder(locked.string().c_str(), false, &listed, kFilesAndFolders));
    EXPECT_EQ(listed.GetCount(), 0u);
}

TEST_F(PacManTest, LoadPackagedItemTakesTheFirstFileThatLoads)
{
    // Both search paths hold X, and the one below P1 is enough: the second file is never offered.
    const std::string first = mTree.Write("P1/a/b/X.template");
    mTree.Write("P2/a/b/X.template");
    EXPECT_TRUE(mManager.LoadPackagedItem("a.b.X", "template", nullptr));
    EXPECT_THAT(mLoader.mFiles, ElementsAre(first));

    const std::string broken = mTree.Write("P1/a/Y.template");
    const std::string good = mTree.Write("P2/a/Y.template");
    // When the file below P1 fails, the search goes on to P2, and success there makes the whole
    // call succeed.
    mLoader.mFailing = {broken};
    mLoader.mFiles.clear();
    EXPECT_TRUE(mManager.LoadPackagedItem("a.Y", "template", nullptr));
    EXPECT_THAT(mLoader.mFiles, ElementsAre(broken, good));
}

TEST_F(PacManTest, LoadPackagedItemLooksBelowTheUsingPackages)
{
    const std::string file = mTree.Write("P2/u/v/a/X.template");
    // Each entry is a package to look in for the item: "u.v" with "a.X" gives "u/v/a/X.template".
    // The empty entry and the missing "w" must not end the search.
    const Vector<String> usings = Names({"", "w", "u.v"});
    EXPECT_TRUE(mManager.LoadPackagedItem("a.X", "template", &usings));
    EXPECT_THAT(mLoader.mFiles, ElementsAre(file));
    EXPECT_FALSE(mManager.LoadPackagedItem("a.X", "template", nullptr));
}

TEST_F(PacManTest, LoadPackagedItemOffersEachFileOnce)
{
    const std::string broken = mTree.Write("P1/u/a/broken.template");
    // A file that fails keeps the search going through all candidates, so a second offer of the
    // same file would show. "u" and "U" name the same folder, since folders match without regard
    // to case.
    mLoader.mFailing = {broken};
    // Few candidates, and more than a search keeps in a list before it hashes them.
    for (const Vector<String>& usings : {Names({"u", "U", "u"}), Names({"x1", "x2", "x3", "x4", "x5", "x6",
                                                                        "x7", "x8", "u", "U", "x1", "u"})})
    {
        mLoader.mFiles.clear();
        EXPECT_FALSE(mManager.LoadPackagedItem("a.broken", "template", &usings));
        EXPECT_THAT(mLoader.mFiles, ElementsAre(broken));
    }
}

TEST_F(PacManTest, LoadPackagedItemGivesTheNameOnDisk)
{
    // The file is found for "a.X" and "ext" despite the different case, but its loader is chosen
    // by the extension on disk, "EXT". The loader for "ext" is therefore never called.
    const std::string file = mTree.Write("P1/A/x.EXT");
    RecordingLoader lower;
    mManager.RegisterFileLoader("ext", &lower);
    EXPECT_FALSE(mManager.LoadPackagedItem("a.X", "ext", nullptr));
    EXPECT_THAT(lower.mFiles, IsEmpty());

    RecordingLoader upper;
    mManager.RegisterFileLoader("EXT", &upper);
    EXPECT_TRUE(mManager.LoadPackagedItem("a.X", "ext", nullptr));
    EXPECT_THAT(upper.mFiles, ElementsAre(file));
}

TEST_F(PacManTest, KeptFolderListingsFindWhatTheDiskHolds)
{
    mTree.Write("P1/a/b/X.template");
    // Two files that differ only in case: whichever one "a.qr" and "a.qR" give, the choice must be
    // the same with and without kept listings.
    mTree.Write("P2/A/Qr.template");
    mTree.Write("P2/A/qR.template");
    mTree.Write("P1/u/v/c/Z.template");
    mTree.Write("P1/link/L.template");
    // A link without a target shows up in a folder listing but is no file to load, so a search
    // that trusted the listing alone would give a different answer.
    std::filesystem::create_symlink("nowhere.template", mTree.Path("P1/link/Dangling.template"));
    // A folder that can be searched but not listed is asked about each name.
    mTree.Write("P2/closed/C.template");
    std::filesystem::permissions(mTree.Path("P2/closed"), std::filesystem::perms::owner_exec);
    const Vector<String> usings = Names({"w", "u.v"});
    // Returns the results together with the files offered, so that one comparison covers both what
    // was found and which spelling or search path it came from.
    const auto lookUp = [&] {
        mLoader.mFiles.clear();
        std::vector<bool> found;
        for (const char* item : {"a.b.X", "A.B.x", "a.qr", "a.qR", "c.Z", "c.Y", "missing.X", "link.L",
                                 "link.Dangling", "closed.C", "closed.D"})
            found.push_back(mManager.LoadPackagedItem(item, "template", &usings));
        return std::pair(found, mLoader.mFiles);
    };

    const auto asked = lookUp();
    EXPECT_THAT(asked.first,
                ElementsAre(true, true, true, true, true, false, false, true, false, true, false));
    mManager.KeepFolderListings(true);
    // Asked twice, so that the answers are compared both while the listings are first read and
    // once they are kept.
    EXPECT_EQ(lookUp(), asked);
    EXPECT_EQ(lookUp(), asked);

    // What comes to a listed folder meanwhile is found once the listings are dropped.
    const std::string later = mTree.Write("P1/a/b/Later.template");
    // The listing of this folder dates from before the file was written, so the file stays unseen
    // until the listings are dropped.
    EXPECT_FALSE(mManager.LoadPackagedItem("a.b.Later", "template", nullptr));
    mManager.KeepFolderListings(false);
    EXPECT_TRUE(mManager.LoadPackagedItem("a.b.Later", "template", nullptr));
    EXPECT_EQ(mLoader.mFiles.back(), later);
    // Opens the folder again before the fixture's file tree goes.
    std::filesystem::permissions(mTree.Path("P2/closed"), std::filesystem::perms::owner_all);
}

TEST(PacManWithoutSearchPaths, LoadsItemsBelowTheCurrentFolder)
{
    FileTree tree;
    tree.Write("Geo/Point.template");
    PacMan manager;
    RecordingLoader loader;
    manager.RegisterFileLoader("template", &loader);
    // Without search paths the names are relative to the current folder, which is why the loader
    // gets "Geo/Point.template" and no absolute path. Declared after the tree, this object is
    // destroyed before it.
    Testing::ScopedCurrentFolder current(tree.Path());
    // The same with the folders' listings kept.
    for (const bool keep : {false, true})
    {
        manager.KeepFolderListings(keep);
        loader.mFiles.clear();
        EXPECT_TRUE(manager.LoadPackagedItem("geo.point", "template", nullptr));
        EXPECT_FALSE(manager.LoadPackagedItem("geo.line", "template", nullptr));
        EXPECT_THAT(loader.mFiles, ElementsAre("Geo/Point.template"));
    }
}

TEST_F(PacManTest, NamesThatCouldLeadOutsideLoadNothing)
{
    // These files do exist, so a name that got through would find something to load instead of
    // failing for lack of a file.
    mTree.Write("P1/a/b.template");
    mTree.Write("P1/a/b/c.template");
    mTree.Write("P1/c:a/b.template");
    mTree.Write("secret.template");
    Vector<String> files;
    // Dots turn into slashes, so ".a.b" would become the absolute "/a/b". Slashes, backslashes and
    // colons are refused as they stand, even though a folder "c:a" is there.
    for (const char* name : {".a.b", "a/b", "a\\b", "c:a.b"})
    {
        EXPECT_FALSE(mManager.LoadPackagedItem(name, "template", nullptr)) << name;
        EXPECT_FALSE(mManager.LoadPackage(name, "template")) << name;
        EXPECT_FALSE(mManager.EnumerateFilesInPackage(name, files, nullptr)) << name;
    }

    // The using packages are held to the same rule: "c:a" with the item "b" would otherwise give
    // the existing "c:a/b.template".
    const Vector<String> usings = Names({"c:a", "/a"});
    EXPECT_FALSE(mManager.LoadPackagedItem("b", "template", &usings));

    // With no search path in front, an absolute name would be used as it is and reach the file.
    PacMan withoutSearchPaths;
    withoutSearchPaths.RegisterFileLoader("template", &mLoader);
    EXPECT_FALSE(withoutSearchPaths.LoadPackagedItem(mTree.Path("secret").c_str(), "template", nullptr));

    EXPECT_THAT(mLoader.mFiles, IsEmpty());
    EXPECT_EQ(files.GetCount(), 0u);
}

TEST_F(PacManTest, EnumerateFilesInPackageListsEverySearchPath)
{
    const std::string a = mTree.Write("P1/geo/a.template");
    const std::string b = mTree.Write("P1/geo/b.asset");

    Vector<String> files;
    EXPECT_TRUE(mManager.EnumerateFilesInPackage("Geo", files, "template")); // not below P2
    EXPECT_THAT(Texts(files), ElementsAre(a));

    // A null extension lists every file, also one that has no extension.
    const std::string c = mTree.Write("P2/geo/c");
    Vector<String> all;
    EXPECT_TRUE(mManager.EnumerateFilesInPackage("geo", all, nullptr));
    EXPECT_THAT(Texts(all), UnorderedElementsAre(a, b, c));

    EXPECT_FALSE(mManager.EnumerateFilesInPackage("nowhere", files, nullptr));
    EXPECT_FALSE(PacMan().EnumerateFilesInPackage("geo", files, nullptr));
}

TEST_F(PacManTest, EnumeratePackagesNamesEveryFolderBeforeThoseInside)
{
    mTree.MakeFolder("P1/a/b");
    mTree.MakeFolder("P1/c");
    mTree.MakeFolder("P2/d");

    Vector<String> packages;
    EXPECT_EQ(mManager.EnumeratePackages(false, packages), 4u);
    const std::vector<std::string> names = Texts(packages);
    EXPECT_THAT(names, UnorderedElementsAre("a", "a.b", "c", "d"));
    // "a.b" comes right after "a", so a folder's contents follow it before the next sibling. The
    // order of "a" and "c" is left open, while "d" is last because P2 comes after P1.
    EXPECT_EQ(std::find(names.begin(), names.end(), "a.b"), std::find(names.begin(), names.end(), "a") + 1);
    EXPECT_EQ(names.back(), "d");

    Vector<String> loaded;
    EXPECT_EQ(mManager.EnumeratePackages(true, loaded), 0u);
    EXPECT_EQ(loaded.GetCount(), 0u);
}

TEST_F(PacManTest, ItemAndFileNamesConvert)
{
    // The file name is appended to what the string holds, and a failure leaves the string alone.
    // GetItemName below replaces the old text instead and empties it on failure.
    String name("x/");
    EXPECT_TRUE(mManager.GetRelativeFileName("a.b.c", "asset", name));
    EXPECT_EQ(name, "x/a/b/c.asset");
    EXPECT_FALSE(mManager.GetRelativeFileName("", "asset", name));
    EXPECT_EQ(name, "x/a/b/c.asset");

    String item("old");
    EXPECT_TRUE(mManager.GetItemName("a/b/c.asset", item));
    EXPECT_EQ(item, "a.b.c.asset");
    EXPECT_FALSE(mManager.GetItemName("", item));
    EXPECT_EQ(item, "");

    // The first search path is put in front without looking for the file, which does not exist
    // here. Without a search path there is nothing to put in front, so the call fails.
    String absolute;
    EXPECT_TRUE(mManager.GetAbsoluteFileName("a.b.c", "asset", absolute));
    EXPECT_EQ(absolute.View(), mTree.Path("P1/a/b/c.asset"));
    EXPECT_FALSE(PacMan().GetAbsoluteFileName("a.b.c", "asset", absolute));
    EXPECT_FALSE(mManager.GetAbsoluteFileName("", "asset", absolute));
}

} // namespace
} // namespace QuorAssets2009
