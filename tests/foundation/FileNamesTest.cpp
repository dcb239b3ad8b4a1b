/*
 * Checks the path helpers in two groups: those that work on the text of a path, and those that
 * consult or change the disk. The text cases use names under a root that is assumed not to exist,
 * so the disk cannot influence the spelling. The disk cases build a small file tree first and
 * compare results with paths from that tree or with what the standard filesystem library reports.
 * Lists of paths are turned into standard strings before they are matched.
 */
#include "support/FileTree.h"

#include <QuorAssets/foundation/FileNames.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using ::testing::ElementsAre;
using Testing::FileTree;
using ::testing::UnorderedElementsAreArray;

// Copies the library's list into standard strings, which the container matchers can compare with
// the tree's paths and print on failure.
std::vector<std::string> Texts(const Vector<String>& list)
{
    std::vector<std::string> texts;
    for (const String& text : list)
        texts.emplace_back(text.View());
    return texts;
}

TEST(MakeFileName, WritesEachNameOneWay)
{
    // Nothing here exists, so only the lexical rules apply.
    const std::pair<const char*, const char*> cases[] = {
        {"/qa-nowhere/a/b/", "/qa-nowhere/a/b"},
        {"/qa-nowhere/a/b\\", "/qa-nowhere/a/b"},
        {"/qa-nowhere/a//", "/qa-nowhere/a"},
        {"/qa-nowhere/a/x/../b", "/qa-nowhere/a/b"},
        {"/qa-nowhere/./a/./b/.", "/qa-nowhere/a/b"},
        {"./qa-nowhere", "qa-nowhere"},
        {"qa-nowhere/..", "."},
        {"../qa-nowhere/x/..", "../qa-nowhere"},
        {"", ""},
        {"/", "/"},
    };
    // Each ".." removes the element before it, so "a/x/../b" becomes "a/b". When nothing is left
    // of a relative path the result is ".", while a leading ".." has nothing to remove and stays.
    // A trailing backslash is dropped like a slash.
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(MakeFileName(path), expected) << path;
}

TEST(MakeFileName, SpellsTheExistingPartAsOnDisk)
{
    FileTree tree;
    tree.Write("Geo/Point.template");
    tree.MakeFolder("dup");
    // Two folders that differ in case only can coexist only where the file system distinguishes
    // case, which the exact-match checks below depend on.
    tree.MakeFolder("DUP");

    EXPECT_EQ(MakeFileName(tree.Path("GEO/point.template").c_str()).View(), tree.Path("Geo/Point.template"));
    // Respelling stops at the first element that is not on disk: "geo" becomes "Geo", and
    // "Missing/file.X" keeps the case it was given.
    EXPECT_EQ(MakeFileName(tree.Path("geo/Missing/file.X").c_str()).View(), tree.Path("Geo/Missing/file.X"));
    // The folder "x" does not exist, so "x/.." has to be removed from the text rather than
    // resolved on disk.
    EXPECT_EQ(MakeFileName(tree.Path("geo//x/../point.template").c_str()).View(),
              tree.Path("Geo/Point.template"));
    // An exact match wins over one that differs in case only.
    EXPECT_EQ(MakeFileName(tree.Path("DUP").c_str()).View(), tree.Path("DUP"));
    EXPECT_EQ(MakeFileName(tree.Path("dup").c_str()).View(), tree.Path("dup"));

    const std::string expected = tree.Path("Geo/Point.template");
    // Both sides are lowered as a whole because the tree's own root may contain capitals.
    EXPECT_EQ(MakeFileNameToLower(tree.Path("GEO/POINT.template/").c_str()), ToLowerCase(expected.c_str()));
}

TEST(MakeFileName, AppendsAFileToTheNormalisedFolder)
{
    // Normalising covers the folder argument alone; the file part is appended as given, so its
    // ".." survives.
    EXPECT_EQ(MakeFileName("/qa-nowhere/a/./", "b/../c"), "/qa-nowhere/a/b/../c");

    // The caller supplies the buffer, which must hold the result and its terminating zero; the
    // longest here takes 16 characters.
    char buffer[64];
    MakeFileName("/qa-nowhere/a/x/..", "c", buffer);
    EXPECT_STREQ(buffer, "/qa-nowhere/a/c");
    // A null file name leaves just the normalised folder, without a trailing separator.
    MakeFileName("/qa-nowhere/a/", nullptr, buffer);
    EXPECT_STREQ(buffer, "/qa-nowhere/a");
}

TEST(AppendElementToPath, PutsOneSeparatorBetween)
{
    const char* cases[][3] = {
        {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"},
        {"a", "", "a"},    {"", "b", "b"},     {"a/./", "b", "a/./b"},
    };
    // Joining does not normalise, so "a/./" keeps its dot. A separator already present on either
    // side is not doubled, and an empty side adds none.
    for (const auto& [path, element, expected] : cases)
        EXPECT_EQ(AppendElementToPath(path, element), expected) << path << " + " << element;
}

TEST(FileNameParts, BaseNameAndExtension)
{
    EXPECT_EQ(BaseFileName("/qa-nowhere/x/a.b.c"), "a.b");
    // A dot in a folder name does not start an extension, so "file" stays whole.
    EXPECT_EQ(BaseFileName("/qa-nowhere/a.d/file"), "file");
    EXPECT_EQ(BaseFileName("/qa-nowhere/Point.template/"), "Point");
    // The name ".." is returned as it is instead of being cut at its last dot.
    EXPECT_EQ(BaseFileName(".."), "..");

    const std::pair<const char*, int> positions[] = {
        {"abc", 0}, {".abc", 0}, {"a.b", 2}, {"a.b.c", 4}, {"d.d/f", 2}};
    // The position is the index just after the last dot, 4 for "a.b.c", and 0 when there is no dot
    // or only a leading one. Separators are not considered: "d.d/f" gives 2, inside the folder
    // name.
    for (const auto& [name, expected] : positions)
        EXPECT_EQ(GetFileExtensionPos(name), expected) << name;

    const std::tuple<const char*, const char*, bool> extensions[] = {
        {"a/b.template", "template", true},  {"a/b.template", ".template", true},
        {"a/b.Template", "template", false}, {"a.d/b", "d", false},
        {"a/b", "template", false},          {"a/b.c.template", "c.template", false},
    };
    // The extension may be given with or without its dot, but case counts. It is compared with the
    // part after the last dot of the file name, so "c.template" does not match "b.c.template".
    for (const auto& [path, extension, expected] : extensions)
        EXPECT_EQ(FileHasExtension(path, extension), expected) << path << " " << extension;
}

TEST(SplitFilename, GivesTheElementsWithoutTheRoot)
{
    Vector<String> elements;
    // The result tells whether the list has elements, so an empty path with an empty list gives
    // false.
    EXPECT_FALSE(SplitFilename("", &elements));
    EXPECT_TRUE(SplitFilename("/a/b/file.x", &elements));
    EXPECT_THAT(Texts(elements), ElementsAre("a", "b", "file.x"));
    // What the list held before counts.
    EXPECT_TRUE(SplitFilename("", &elements));
#if defined(_WIN32)
    Vector<String> drive;
    SplitFilename("C:\\a\\b\\file.x", &drive);
    EXPECT_THAT(Texts(drive), ElementsAre("C:", "a", "b", "file.x"));
#endif
}

TEST(FileSystem, ExistenceIdentityAndRemoval)
{
    FileTree tree;
    const std::string file = tree.Write("a/f.txt", "x");
    // Same content as the first file on purpose: equivalence must follow the identity of the file,
    // not its bytes.
    const std::string other = tree.Write("a/g.txt", "x");

    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_TRUE(FileExists(tree.Path("a").c_str()));
    EXPECT_FALSE(FileExists(tree.Path("a/none").c_str()));

    EXPECT_TRUE(EquivalentFiles(file.c_str(), tree.Path("a/../a/./f.txt").c_str()));
    EXPECT_FALSE(EquivalentFiles(file.c_str(), other.c_str()));
    EXPECT_FALSE(EquivalentFiles(file.c_str(), tree.Path("a/none").c_str()));

    EXPECT_FALSE(DeletesFile(tree.Path("a").c_str())); // not empty
    EXPECT_TRUE(DeletesFile(file.c_str()));
    // Deleting a file that is already gone reports failure.
    EXPECT_FALSE(DeletesFile(file.c_str()));
    EXPECT_FALSE(FileExists(file.c_str()));

    EXPECT_EQ(CurrentDirectory().View(), std::filesystem::current_path().string());
}

TEST(MakeFolder, CreatesEveryMissingFolder)
{
    FileTree tree;
    const std::string file = tree.Write("file");

    EXPECT_TRUE(MakeFolder(tree.Path("x/y/z").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(tree.Path("x/y/z")));
    EXPECT_TRUE(MakeFolder(tree.Path("x/y").c_str()));
    // A plain file stands where a parent folder would be needed, so creation fails.
    EXPECT_FALSE(MakeFolder(tree.Path("file/sub").c_str()));

    // Creates the folders leading to the last element but not that element itself, which is taken
    // as a file name.
    EXPECT_TRUE(ValidatePath(tree.Path("out/h/Point.h").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(tree.Path("out/h")));
    EXPECT_FALSE(FileExists(tree.Path("out/h/Point.h").c_str()));
    EXPECT_TRUE(ValidatePath(tree.Path("out").c_str()));

    // A relative path is resolved against the current folder, so the tree becomes current to keep
    // the new folders inside it.
    Testing::ScopedCurrentFolder current(tree.Path());
    EXPECT_TRUE(MakeFolder("relative/r"));
    EXPECT_TRUE(std::filesystem::is_directory(tree.Path("relative/r")));
}

TEST(ReadFolder, ListsWhatTheTypesSelect)
{
    FileTree tree;
    tree.Write("a/b/deep.txt");
    tree.Write("a/f.txt");
    tree.Write("g.txt");
    tree.MakeFolder("c");

    Vector<String> files;
    EXPECT_TRUE(ReadFolder(tree.Path().c_str(), false, &files, kFiles));
    // Without recursion "a/f.txt" is left out, and with files alone selected so are the folders
    // "a" and "c".
    EXPECT_THAT(Texts(files), ElementsAre(tree.Path("g.txt")));

    Vector<String> everything;
    EXPECT_TRUE(ReadFolder(tree.Path().c_str(), false, &everything, kFilesAndFolders));
    EXPECT_THAT(Texts(everything),
                UnorderedElementsAreArray({tree.Path("a"), tree.Path("c"), tree.Path("g.txt")}));

    Vector<String> folders;
    EXPECT_TRUE(ReadFolder(tree.Path().c_str(), true, &folders, kFolders));
    const std::vector<std::string> listed = Texts(folders);
    EXPECT_THAT(listed, UnorderedElementsAreArray({tree.Path("a"), tree.Path("a/b"), tree.Path("c")}));
    // Siblings may come in either order, but a folder's contents follow it directly: in a, a/b, c
    // the positions are 0 and 1, in c, a, a/b they are 1 and 2.
    EXPECT_EQ(std::find(listed.begin(), listed.end(), tree.Path("a/b")) - listed.begin(),
              std::find(listed.begin(), listed.end(), tree.Path("a")) - listed.begin() + 1);

    Vector<String> none;
    EXPECT_FALSE(ReadFolder(tree.Path("missing").c_str(), true, &none, kFilesAndFolders));
    EXPECT_FALSE(ReadFolder(tree.Path("g.txt").c_str(), true, &none, kFilesAndFolders));
    // A missing path and a path to a file both fail without adding anything to the list.
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST(ReadFolder, EntersNoLinkedFolderTwice)
{
    FileTree tree;
    tree.MakeFolder("a");
    // This link points back to the root being read, so following it without a check would never
    // end.
    std::filesystem::create_directory_symlink(tree.Path(), tree.Path("a/up"));
    std::filesystem::create_directory_symlink(tree.Path("a"), tree.Path("l"));

    Vector<String> folders;
    EXPECT_TRUE(ReadFolder(tree.Path().c_str(), true, &folders, kFolders));
    // Links to folders are listed as folders. "l" is entered although it leads to the same place
    // as "a", which is why "l/up" appears, but neither "up" is entered, since both lead back to
    // the root.
    EXPECT_THAT(Texts(folders), UnorderedElementsAreArray(
                                    {tree.Path("a"), tree.Path("a/up"), tree.Path("l"), tree.Path("l/up")}));
}

TEST(ToLowerCase, LowersAsciiLettersOnly)
{
    String text("Geo/\xC3\x84Point.TEMPLATE");
    // The two bytes after the slash are a capital A with diaeresis in UTF-8 and stay as they are,
    // while the ASCII letters around them are lowered.
    EXPECT_EQ(ToLowerCase(text), "geo/\xC3\x84point.template");
    EXPECT_EQ(text, "Geo/\xC3\x84Point.TEMPLATE");

    String out;
    ToLowerCase(text, &out);
    EXPECT_EQ(out, "geo/\xC3\x84point.template");
    // With a null output the text is lowered in place, which is why it is compared with the
    // earlier result only after this call.
    ToLowerCase(text, nullptr);
    EXPECT_EQ(text, out);
}

} // namespace
} // namespace QuorAssets2009
