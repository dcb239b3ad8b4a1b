/*
 * Checks how the platform layer reads and replaces text files and corrects the spelling of paths,
 * using real files. Each test works in its own temporary folder, which is removed when the test
 * ends. Text buffers are filled beforehand or reused between reads, so that leftovers would show.
 */
#include "platform/Platform.h"

#include "support/FileTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace QuorAssets2009
{
namespace
{

using Testing::FileTree;

TEST(ReadTextFile, TurnsLineEndsIntoLineFeeds)
{
    FileTree tree;
    Platform::TextBuffer text;
    text.Assign("left over");
    ASSERT_TRUE(Platform::ReadTextFile(tree.Write("small.xml", "a\r\nb\rc\n\r\n\r").c_str(), text));
    // Just the pair \r\n becomes \n; a lone \r stays, even as the last character.
    EXPECT_EQ(text.View(), "a\nb\rc\n\n\r");
    EXPECT_EQ(text.Data()[text.Size()], '\0');

    // Longer than one block, so that line ends also meet at the edges of blocks.
    std::string large;
    for (int line = 0; line < 100000; ++line)
        large += "<e/>\r\n";
    ASSERT_TRUE(Platform::ReadTextFile(tree.Write("large.xml", large).c_str(), text));
    // Each of the 100000 lines shrinks from 6 bytes to 5.
    EXPECT_EQ(text.Size(), 500000u);
    EXPECT_EQ(text.View().find('\r'), std::string::npos);
    EXPECT_EQ(text.Data()[text.Size()], '\0');

    ASSERT_TRUE(Platform::ReadTextFile(tree.Write("empty.xml").c_str(), text));
    EXPECT_EQ(text.View(), "");
    EXPECT_EQ(text.Data()[0], '\0');
}

TEST(ReadTextFile, LeavesNothingWhenItCannotRead)
{
    FileTree tree;
    Platform::TextBuffer text;
    text.Assign("left over");
    EXPECT_FALSE(Platform::ReadTextFile(tree.Path("missing.xml").c_str(), text));
    EXPECT_EQ(text.View(), "");

    // Filled again, since the failed read above has emptied the buffer.
    text.Assign("left over");
    EXPECT_FALSE(Platform::ReadTextFile(tree.MakeFolder("folder").c_str(), text));
    EXPECT_EQ(text.View(), "");
}

TEST(ReplaceTextFile, WritesAFileWhoseNameIsAsLongAsTheSystemAllows)
{
    FileTree tree;
    // 246 letters and the 9 characters of the ending make 255, so a temporary name formed by
    // lengthening this one would not fit.
    const std::string path = tree.Path(std::string(255 - 9, 'n') + ".template");
    Platform::TextBuffer text;
    for (const char* content : {"new", "newer"}) // once made, once replaced
    {
        ASSERT_TRUE(Platform::ReplaceTextFile(path.c_str(), content));
        ASSERT_TRUE(Platform::ReadTextFile(path.c_str(), text));
        EXPECT_EQ(text.View(), content);
    }
    // The file is the sole entry, so replacing it left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Path()), {}), 1);
}

TEST(LongPathName, KeepsWhatItCannotFindAsWritten)
{
    FileTree tree;
    tree.Write("Geo/Point.template");
    EXPECT_EQ(Platform::LongPathName(tree.Path("GEO//POINT.TEMPLATE")), tree.Path("Geo//Point.template"));
    // Parts that exist take their spelling on disk, and ".." is kept. From Nothing on, which does
    // not exist, the rest stays as written.
    EXPECT_EQ(Platform::LongPathName(tree.Path("GEO/../geo/Nothing/POINT")),
              tree.Path("Geo/../Geo/Nothing/POINT"));
    EXPECT_EQ(Platform::LongPathName(""), "");

    // Declared after the tree, so the former current folder is restored before the tree is
    // removed.
    Testing::ScopedCurrentFolder current(tree.Path());
    EXPECT_EQ(Platform::LongPathName("geo/point.template"), "Geo/Point.template");
}

} // namespace
} // namespace QuorAssets2009
